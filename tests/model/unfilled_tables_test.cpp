// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration builder before the shell tables are filled. A process of its own, so that
// the tables are as the program starts: zeros and empty texts.
#include "configuration.h"
#include "module1.h"
#include "runtime_error_matchers.h"

#include <gtest/gtest.h>

namespace {

TEST(UnfilledTables, StartZeroed)
{
    EXPECT_EQ(Module1::CoreZ, 0);
    for (int z = 1; z <= 109; ++z) {
        EXPECT_EQ(Module1::PeriodOf(z), 0);
    }
    for (int p = 1; p <= 7; ++p) {
        EXPECT_TRUE(Module1::SubshellOrder(p).empty());
    }
}

TEST(UnfilledTables, BuilderIsRejected)
{
    // Period 0 is outside SubshellOrder's bounds.
    for (const int z : {1, 26, 103}) {
        EXPECT_EQ(raisedError([&] { model::BuildConfiguration(z); }),
                  platform::ErrorNumber::SubscriptOutOfRange)
            << z;
    }
}

} // namespace
