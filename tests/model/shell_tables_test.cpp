// SPDX-License-Identifier: GPL-3.0-or-later
// The shell tables after the filling sequence, and FillPeriod's bounds.
#include "module1.h"
#include "runtime_error_matchers.h"

#include <gtest/gtest.h>

using platform::ErrorNumber;

namespace {

// The period of every atomic number 1..109 as the table is filled: each noble gas belongs to the
// period it closes; 104..109 have no button but period 7.
void expectTheDesignedPeriods()
{
    const int lastOfPeriod[] = {2, 10, 18, 36, 54, 86, 109};
    int period = 1;
    for (int z = 1; z <= 109; ++z) {
        EXPECT_EQ(Module1::PeriodOf(z), period) << "Z " << z;
        if (z == lastOfPeriod[period - 1]) {
            ++period;
        }
    }
}

// Checks the tables in Module1 through its PeriodOf and SubshellOrder readers, and the writes of
// FillPeriod through the error they raise and the values left behind. The tables are static state
// shared by the tests in this process, so both suites fill them before their first test. A test
// that writes must therefore leave the values as the filling sequence set them, or later tests
// read wrong periods.
class ShellTables : public testing::Test {
protected:
    static void SetUpTestSuite() { Module1::FillShellTables(); }
};

TEST_F(ShellTables, NobleGasesAscending)
{
    const int expected[] = {2, 10, 18, 36, 54, 86};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(Module1::NobleGasZ(i), expected[i - 1]) << i;
    }
}

TEST_F(ShellTables, PeriodOfEveryAtomicNumber)
{
    expectTheDesignedPeriods();
}

TEST_F(ShellTables, SubshellOrders)
{
    const char* expected[] = {"1s2s2p3s", "2s2p3s3p", "3s3p4s3d", "4s3d4p5s",
                              "5s4d5p6s", "6s4f5d6p", "7s5f6d7p"};
    for (int p = 1; p <= 7; ++p) {
        const std::string& order = Module1::SubshellOrder(p);
        EXPECT_EQ(order, expected[p - 1]);
        // Stops here on a wrong length, because the loop below reads up to index 7.
        ASSERT_EQ(order.size(), 8u);
        // The text is four pairs of shell digit and subshell letter, so the letters sit at indices
        // 1, 3, 5 and 7.
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_NE(std::string_view("spdf").find(order[2 * k + 1]), std::string_view::npos);
        }
    }
}

TEST_F(ShellTables, FillingTwiceGivesTheSameTables)
{
    Module1::FillShellTables();
    EXPECT_EQ(Module1::PeriodOf(57), 6);
    EXPECT_EQ(Module1::SubshellOrder(4), "4s3d4p5s");
}

TEST_F(ShellTables, FillPeriodWithEmptyRangeWritesNothing)
{
    // The value 3 differs from the 2 already stored at 4 and 5, so a stray write would show.
    Module1::FillPeriod(5, 4, 3);
    EXPECT_EQ(Module1::PeriodOf(4), 2);
    EXPECT_EQ(Module1::PeriodOf(5), 2);
}

TEST_F(ShellTables, FillPeriodOutsideTheTableIsAnError)
{
    // The range is written in ascending order until the first index outside 1..109.
    EXPECT_EQ(raisedError([] { Module1::FillPeriod(108, 110, 7); }),
              ErrorNumber::SubscriptOutOfRange);
    // Elements 108 and 109 were written before 110 failed. They already held 7, so the shared
    // table is unchanged.
    EXPECT_EQ(Module1::PeriodOf(109), 7);
    EXPECT_EQ(raisedError([] { Module1::FillPeriod(0, 1, 1); }), ErrorNumber::SubscriptOutOfRange);
    EXPECT_EQ(Module1::PeriodOf(1), 1);
}

struct OutsideRange {
    const char* name;
    int first, last;
};

class FillPeriodOutside : public testing::TestWithParam<OutsideRange> {
protected:
    static void SetUpTestSuite() { Module1::FillShellTables(); }
};

TEST_P(FillPeriodOutside, FailsAtItsFirstIndexAndWritesNothing)
{
    // A range that starts outside 1..109 fails on its first index, before any write; the loop
    // counter never comes near the 16-bit limits, whatever the range's end.
    const OutsideRange& range = GetParam();
    EXPECT_EQ(raisedError([&] { Module1::FillPeriod(range.first, range.last, 5); }),
              ErrorNumber::SubscriptOutOfRange);
    // Nothing written: every period is still the designed one.
    expectTheDesignedPeriods();
}

INSTANTIATE_TEST_SUITE_P(ShellTables, FillPeriodOutside,
                         testing::Values(OutsideRange{"Zero", 0, 1},
                                         OutsideRange{"JustPastTheTable", 110, 112},
                                         OutsideRange{"AtTheLargestInteger", 32767, 32767},
                                         OutsideRange{"Negative", -5, -1},
                                         OutsideRange{"FromTheSmallestInteger", -32768, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
