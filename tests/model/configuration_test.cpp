// SPDX-License-Identifier: GPL-3.0-or-later
// BuildConfiguration for every atomic number of the shell tables, and its failures.
#include "configuration.h"
#include "module1.h"
#include "runtime_error_matchers.h"

#include <gtest/gtest.h>

#include <string>

using model::BuildConfiguration;
using model::ElectronConfiguration;
using platform::ErrorNumber;

namespace {

// "4s 2, 3d 6": slots in filling order, as the panel reads them left to right.
std::string describe(const ElectronConfiguration& configuration)
{
    std::string text;
    // The walk goes over used() and not over Slots, whose four places include default ones past
    // SlotCount. Those would add text of their own and break the comparison for an atomic number
    // with fewer than four slots.
    for (const model::ConfigurationSlot& slot : configuration.used()) {
        if (!text.empty()) {
            text += ", ";
        }
        text += std::string(slot.subshell()) + " " + std::to_string(slot.Count.value());
    }
    return text;
}

// One row of the table below: an atomic number and the exact text describe() must give for it,
// separators included.
struct Expected {
    int z;
    const char* configuration;
};

// Only the electrons beyond the noble gas core are listed: Z 26 keeps 26 - 18 = 8, which is 4s 2
// and 3d 6. Subshells fill strictly one after another, without the irregular cases known from
// measurement, so Z 24 is 4s 2, 3d 4 and not 4s 1, 3d 5.
constexpr Expected kExpected[] = {
    {1, "1s 1"},
    {2, "1s 2"},
    {3, "2s 1"},
    {4, "2s 2"},
    {5, "2s 2, 2p 1"},
    {6, "2s 2, 2p 2"},
    {7, "2s 2, 2p 3"},
    {8, "2s 2, 2p 4"},
    {9, "2s 2, 2p 5"},
    {10, "2s 2, 2p 6"},
    {11, "3s 1"},
    {12, "3s 2"},
    {13, "3s 2, 3p 1"},
    {14, "3s 2, 3p 2"},
    {15, "3s 2, 3p 3"},
    {16, "3s 2, 3p 4"},
    {17, "3s 2, 3p 5"},
    {18, "3s 2, 3p 6"},
    {19, "4s 1"},
    {20, "4s 2"},
    {21, "4s 2, 3d 1"},
    {22, "4s 2, 3d 2"},
    {23, "4s 2, 3d 3"},
    {24, "4s 2, 3d 4"},
    {25, "4s 2, 3d 5"},
    {26, "4s 2, 3d 6"},
    {27, "4s 2, 3d 7"},
    {28, "4s 2, 3d 8"},
    {29, "4s 2, 3d 9"},
    {30, "4s 2, 3d 10"},
    {31, "4s 2, 3d 10, 4p 1"},
    {32, "4s 2, 3d 10, 4p 2"},
    {33, "4s 2, 3d 10, 4p 3"},
    {34, "4s 2, 3d 10, 4p 4"},
    {35, "4s 2, 3d 10, 4p 5"},
    {36, "4s 2, 3d 10, 4p 6"},
    {37, "5s 1"},
    {38, "5s 2"},
    {39, "5s 2, 4d 1"},
    {40, "5s 2, 4d 2"},
    {41, "5s 2, 4d 3"},
    {42, "5s 2, 4d 4"},
    {43, "5s 2, 4d 5"},
    {44, "5s 2, 4d 6"},
    {45, "5s 2, 4d 7"},
    {46, "5s 2, 4d 8"},
    {47, "5s 2, 4d 9"},
    {48, "5s 2, 4d 10"},
    {49, "5s 2, 4d 10, 5p 1"},
    {50, "5s 2, 4d 10, 5p 2"},
    {51, "5s 2, 4d 10, 5p 3"},
    {52, "5s 2, 4d 10, 5p 4"},
    {53, "5s 2, 4d 10, 5p 5"},
    {54, "5s 2, 4d 10, 5p 6"},
    {55, "6s 1"},
    {56, "6s 2"},
    {57, "6s 2, 4f 1"},
    {58, "6s 2, 4f 2"},
    {59, "6s 2, 4f 3"},
    {60, "6s 2, 4f 4"},
    {61, "6s 2, 4f 5"},
    {62, "6s 2, 4f 6"},
    {63, "6s 2, 4f 7"},
    {64, "6s 2, 4f 8"},
    {65, "6s 2, 4f 9"},
    {66, "6s 2, 4f 10"},
    {67, "6s 2, 4f 11"},
    {68, "6s 2, 4f 12"},
    {69, "6s 2, 4f 13"},
    {70, "6s 2, 4f 14"},
    {71, "6s 2, 4f 14, 5d 1"},
    {72, "6s 2, 4f 14, 5d 2"},
    {73, "6s 2, 4f 14, 5d 3"},
    {74, "6s 2, 4f 14, 5d 4"},
    {75, "6s 2, 4f 14, 5d 5"},
    {76, "6s 2, 4f 14, 5d 6"},
    {77, "6s 2, 4f 14, 5d 7"},
    {78, "6s 2, 4f 14, 5d 8"},
    {79, "6s 2, 4f 14, 5d 9"},
    {80, "6s 2, 4f 14, 5d 10"},
    {81, "6s 2, 4f 14, 5d 10, 6p 1"},
    {82, "6s 2, 4f 14, 5d 10, 6p 2"},
    {83, "6s 2, 4f 14, 5d 10, 6p 3"},
    {84, "6s 2, 4f 14, 5d 10, 6p 4"},
    {85, "6s 2, 4f 14, 5d 10, 6p 5"},
    {86, "6s 2, 4f 14, 5d 10, 6p 6"},
    {87, "7s 1"},
    {88, "7s 2"},
    {89, "7s 2, 5f 1"},
    {90, "7s 2, 5f 2"},
    {91, "7s 2, 5f 3"},
    {92, "7s 2, 5f 4"},
    {93, "7s 2, 5f 5"},
    {94, "7s 2, 5f 6"},
    {95, "7s 2, 5f 7"},
    {96, "7s 2, 5f 8"},
    {97, "7s 2, 5f 9"},
    {98, "7s 2, 5f 10"},
    {99, "7s 2, 5f 11"},
    {100, "7s 2, 5f 12"},
    {101, "7s 2, 5f 13"},
    {102, "7s 2, 5f 14"},
    {103, "7s 2, 5f 14, 6d 1"},
    {104, "7s 2, 5f 14, 6d 2"},
    {105, "7s 2, 5f 14, 6d 3"},
    {106, "7s 2, 5f 14, 6d 4"},
    {107, "7s 2, 5f 14, 6d 5"},
    {108, "7s 2, 5f 14, 6d 6"},
    {109, "7s 2, 5f 14, 6d 7"},
};

// The shell tables and CoreZ are static state of Module1, so the tests of this suite share them,
// and each call of BuildConfiguration that succeeds leaves its own core in CoreZ.
class Configuration : public testing::Test {
protected:
    // Runs once, before the first test of the suite. A test that builds configurations belongs on
    // this fixture, or it would depend on something else having filled the tables.
    static void SetUpTestSuite() { Module1::FillShellTables(); }
};

TEST_F(Configuration, EveryAtomicNumberOfTheTables)
{
    for (const Expected& row : kExpected) {
        EXPECT_EQ(describe(BuildConfiguration(row.z)), row.configuration) << "Z " << row.z;
    }
}

TEST_F(Configuration, SlotInvariants)
{
    for (int z = 1; z <= 109; ++z) {
        const ElectronConfiguration c = BuildConfiguration(z);
        // ASSERT and not EXPECT: a count outside 1 to 4 ends the test here, before the loops below
        // use it to index Slots.
        ASSERT_GE(c.SlotCount, 1);
        ASSERT_LE(c.SlotCount, 4);
        int total = 0;
        for (int k = 0; k < c.SlotCount; ++k) {
            const auto& slot = c.Slots[static_cast<std::size_t>(k)];
            // The letter alone decides the capacity: 4s loses its shell digit, and the remaining s
            // gives 2.
            const int capacity = model::SubshellCapacity(slot.subshell().substr(1)).value();
            EXPECT_GE(slot.Count.value(), 1) << z;
            // A new subshell opens only when the previous one is full, so just the last slot may
            // be partly filled. Z 71 has 4f 14 before its 5d 1.
            if (k + 1 < c.SlotCount) {
                EXPECT_EQ(slot.Count.value(), capacity) << "inner slot not full, Z " << z;
            } else {
                EXPECT_LE(slot.Count.value(), capacity) << z;
            }
            total += slot.Count.value();
        }
        // CoreZ still belongs to this z, set by the call at the top of the loop. For Z 31 the
        // slots add up to 2 + 10 + 1 = 13, which is 31 - 18.
        EXPECT_EQ(total, z - Module1::CoreZ.value()) << z;
        // Places past SlotCount must equal a default slot, so a short configuration carries no
        // remains of a longer one.
        for (int k = c.SlotCount; k < 4; ++k) {
            EXPECT_EQ(c.Slots[static_cast<std::size_t>(k)], model::ConfigurationSlot{});
        }
    }
}

TEST_F(Configuration, CoreIsTheLargestNobleGasStrictlyBelow)
{
    // The pairs sit around the noble gases. Such a gas takes the one before it as its core: Z 18
    // gives 10, and only Z 19 gives 18. Otherwise Z 18 would have no electrons left to show.
    const std::pair<int, int> cases[] = {{1, 0},   {2, 0},   {3, 2},    {10, 2},  {11, 10},
                                         {18, 10}, {19, 18}, {36, 18},  {37, 36}, {55, 54},
                                         {86, 54}, {87, 86}, {103, 86}, {109, 86}};
    for (const auto& [z, core] : cases) {
        // Called for its effect on CoreZ; the returned configuration is not needed.
        BuildConfiguration(z);
        EXPECT_EQ(Module1::CoreZ, core) << "Z " << z;
    }
}

TEST_F(Configuration, ResultDoesNotDependOnThePreviousCall)
{
    const ElectronConfiguration iron = BuildConfiguration(26);
    // Z 86 fills all four slots and Z 1 just one, with a core of 0, so leftovers of either would
    // show when iron is built again.
    BuildConfiguration(86);
    BuildConfiguration(1);
    EXPECT_EQ(BuildConfiguration(26), iron);
    EXPECT_EQ(Module1::CoreZ, 18);
}

TEST_F(Configuration, AtomicNumberOutsideTheTablesIsRejected)
{
    // 0 and 110 lie just outside the tables. -32768 and 32767 are the ends of the 16-bit range, so
    // they fit an Integer and must fail as a subscript, not as an overflow.
    for (const int z : {0, 110, -1, -32768, 32767}) {
        EXPECT_EQ(raisedError([&] { BuildConfiguration(z); }), ErrorNumber::SubscriptOutOfRange)
            << z;
    }
}

TEST(SubshellCapacity, ByLetterCaseSensitive)
{
    // A capital S, an empty text and an unknown letter all give 14, the same as f, and raise no
    // error.
    const std::pair<const char*, int> cases[] = {{"s", 2},  {"p", 6}, {"d", 10}, {"f", 14},
                                                 {"S", 14}, {"", 14}, {"x", 14}};
    for (const auto& [letter, capacity] : cases) {
        EXPECT_EQ(model::SubshellCapacity(letter), capacity) << '"' << letter << '"';
    }
}

} // namespace
