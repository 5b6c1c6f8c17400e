// SPDX-License-Identifier: GPL-3.0-or-later
#include "module1.h"

namespace Module1 {

BoundedArray<Integer, 1, 6> NobleGasZ;
Integer CoreZ;
BoundedArray<Integer, 1, 109> PeriodOf;
BoundedArray<std::string, 1, 7> SubshellOrder;

// An index outside 1..109 raises the subscript error at the assignment; entries written before it
// keep their new value.
void FillPeriod(Integer first, Integer last, Integer period)
{
    // The counter is a checked 16-bit integer like every other, bounds included.
    for (Integer i = first; i <= last; i += 1) {
        PeriodOf(i) = period;
    }
}

void FillShellTables()
{
    constexpr int nobleGases[] = {2, 10, 18, 36, 54, 86};
    Integer i = 1;
    for (const int z : nobleGases) {
        NobleGasZ(i) = z;
        i += 1;
    }

    struct PeriodRange {
        int first, last, period;
    };
    // The ranges join without gaps from 1 to 109, so every entry of PeriodOf gets a value.
    constexpr PeriodRange periods[] = {
        {1, 2, 1}, {3, 10, 2}, {11, 18, 3}, {19, 36, 4}, {37, 54, 5}, {55, 86, 6}, {87, 109, 7},
    };
    for (const PeriodRange& range : periods) {
        FillPeriod(range.first, range.last, range.period);
    }

    // BuildConfiguration reads these two characters at a time, so labels need exactly that width.
    // For iron, period 4 with 8 electrons beyond argon, "4s3d4p5s" gives 4s 2, 3d 6.
    constexpr const char* orders[] = {
        "1s2s2p3s", "2s2p3s3p", "3s3p4s3d", "4s3d4p5s", "5s4d5p6s", "6s4f5d6p", "7s5f6d7p",
    };
    Integer p = 1;
    for (const char* order : orders) {
        SubshellOrder(p) = order;
        p += 1;
    }
}

} // namespace Module1
