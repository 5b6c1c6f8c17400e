// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer: checked 16-bit arithmetic, bounded arrays, the string table lookup and the
// error reports.
#include "bounded_array.h"
#include "integer.h"
#include "load_res_string.h"
#include "runtime_error.h"
#include "runtime_error_matchers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

using platform::BoundedArray;
using platform::ErrorNumber;
using platform::Integer;

namespace {

// The computation is kept as a callable, so its error is raised inside the test body, where
// raisedError can catch it, and not while the list of cases is being built.
struct OverflowCase {
    const char* name;
    std::function<Integer()> compute;
};

class IntegerOverflow : public testing::TestWithParam<OverflowCase> {};

TEST_P(IntegerOverflow, RaisesOverflow)
{
    EXPECT_EQ(raisedError(GetParam().compute), ErrorNumber::Overflow);
}

// The values are chosen so that cutting them would hide the overflow: 4294967297 and -4294967295
// both become 1 in 32 bits, 4294967295U becomes -1, and 65536 becomes 0 in 16 bits. The product is
// 40000, above 32767 though both factors are small. The case names become part of the test names,
// so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Platform, IntegerOverflow,
    testing::Values(
        OverflowCase{"SumAboveMax", [] { return Integer(32767) + 1; }},
        OverflowCase{"DifferenceBelowMin", [] { return Integer(-32768) - 1; }},
        OverflowCase{"Product", [] { return Integer(200) * 200; }},
        OverflowCase{"ConstructAboveMax", [] { return Integer(32768); }},
        OverflowCase{"ConstructBelowMin", [] { return Integer(-32769); }},
        // Wider arguments are checked as they are, not after cutting them to int.
        OverflowCase{"ConstructFromLongLongAboveIntRange", [] { return Integer(4294967297LL); }},
        OverflowCase{"ConstructFromLongLongBelowIntRange", [] { return Integer(-4294967295LL); }},
        OverflowCase{"ConstructFromUnsignedAboveIntMax", [] { return Integer(4294967295U); }},
        OverflowCase{"ConstructFromSizeAboveMax", [] { return Integer(std::size_t{65536}); }},
        OverflowCase{"CompoundAdd",
                     [] {
                         Integer i = 32000;
                         // 32000 + 1000 = 33000 passes the maximum, so the error comes from this
                         // line and the return is not reached.
                         i += 1000;
                         return i;
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Integer, ArithmeticAtTheLimitsStaysExact)
{
    EXPECT_EQ((Integer(32766) + 1).value(), 32767);
    EXPECT_EQ((Integer(-32767) - 1).value(), -32768);
    // -32761 is only 7 above the minimum, so a product close to the limit must still come through
    // unchanged.
    EXPECT_EQ((Integer(-181) * 181).value(), -32761);
    EXPECT_LT(Integer(-1), Integer(0));
}

TEST(Integer, WiderArgumentsInRangeKeepTheirValue)
{
    EXPECT_EQ(Integer(32767LL).value(), 32767);
    EXPECT_EQ(Integer(-32768LL).value(), -32768);
    EXPECT_EQ(Integer(std::uint64_t{103}).value(), 103);
    EXPECT_EQ(Integer(std::int8_t{-5}).value(), -5);
}

// A fraction has no 16-bit value to round to: building one from floating point does not compile.
static_assert(!std::is_constructible_v<Integer, double>);
static_assert(!std::is_constructible_v<Integer, float>);
static_assert(!std::is_convertible_v<double, Integer>);
// The check has to depend on a template parameter: an invalid Integer(value) then makes the
// concept false, where in ordinary code it would stop the compilation.
template <typename T>
concept BuildsAnInteger = requires(T value)
{
    Integer(value);
};
static_assert(!BuildsAnInteger<double>);
static_assert(!BuildsAnInteger<long double>);
// The counterpart that must hold; without it, a concept that was false for every type would pass
// the two checks above.
static_assert(BuildsAnInteger<long long>);

TEST(BoundedArray, IndexOutsideDeclaredBoundsIsAnError)
{
    // Both bounds are inclusive and the first index is 1, so the array holds six elements.
    BoundedArray<Integer, 1, 6> array;
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(array(i), 0) << "starts zeroed at " << i;
        // The call returns a reference, so it can be assigned through. Each element gets a
        // different value, which lets the reads of 1 and 6 below notice a shifted index.
        array(i) = i * 10;
    }
    EXPECT_EQ(array(1), 10);
    EXPECT_EQ(array(6), 60);
    for (const int outside : {0, 7, -1, 32767, -32768}) {
        EXPECT_EQ(raisedError([&] { return array(outside); }), ErrorNumber::SubscriptOutOfRange)
            << outside;
    }
}

TEST(BoundedArray, FailedWriteChangesNothing)
{
    BoundedArray<Integer, 1, 2> array;
    // The index is refused before there is an element to assign to, so the 5 lands nowhere and
    // both neighbours keep their zero.
    EXPECT_EQ(raisedError([&] { array(3) = 5; }), ErrorNumber::SubscriptOutOfRange);
    EXPECT_EQ(array(1), 0);
    EXPECT_EQ(array(2), 0);
}

TEST(LoadResString, ReturnsStoredTexts)
{
    // Names are stored under the atomic number and masses under the atomic number plus 109: 110 is
    // the mass of element 1, and 212 that of element 103.
    EXPECT_EQ(platform::LoadResString(1), "vodik");
    EXPECT_EQ(platform::LoadResString(103), "lorensij");
    EXPECT_EQ(platform::LoadResString(110), "1,008");
    EXPECT_EQ(platform::LoadResString(212), "(260)");
}

TEST(LoadResString, EveryEmptySlotIsResourceNotFound)
{
    // The table has two gaps, 104 to 109 between names and masses and 213 to 223 after the masses.
    // The ids listed here lie outside both, with 0 and 224 right at the edges.
    std::vector<int> empty = {0, -1, 224, 32767, -32768};
    for (int id = 104; id <= 109; ++id) {
        empty.push_back(id);
    }
    for (int id = 213; id <= 223; ++id) {
        empty.push_back(id);
    }
    for (const int id : empty) {
        EXPECT_EQ(raisedError([&] { platform::LoadResString(id); }), ErrorNumber::ResourceNotFound)
            << id;
    }
}

TEST(LoadResString, EveryUsedSlotHasAText)
{
    for (int id = 1; id <= 212; ++id) {
        // The gap between names and masses is left out here, as the test above expects an error
        // for those ids.
        if (id >= 104 && id <= 109) {
            continue;
        }
        EXPECT_FALSE(platform::LoadResString(id).empty()) << id;
    }
}

// The detail is the text set into the message, as 104 is in the resource case; the other two
// messages have no place for one and pass it empty.
struct ReportCase {
    const char* name;
    ErrorNumber number;
    const char* detail;
    const char* report;
};

class ErrorReport : public testing::TestWithParam<ReportCase> {};

TEST_P(ErrorReport, NamesNumberAndCroatianMessage)
{
    const ReportCase& c = GetParam();
    const platform::RuntimeError error(c.number, c.detail);
    EXPECT_EQ(error.number(), c.number);
    EXPECT_EQ(error.report(), c.report);
}

INSTANTIATE_TEST_SUITE_P(
    Platform, ErrorReport,
    testing::Values(
        ReportCase{"Overflow", ErrorNumber::Overflow, "", "Pogreška u izvođenju '6':\n\nPreljev"},
        ReportCase{"Subscript", ErrorNumber::SubscriptOutOfRange, "",
                   "Pogreška u izvođenju '9':\n\nIndeks izvan raspona"},
        ReportCase{"Resource", ErrorNumber::ResourceNotFound, "104",
                   "Pogreška u izvođenju '326':\n\nResurs s identifikatorom '104' nije pronađen"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorReport, MissingResourceNamesTheId)
{
    try {
        platform::LoadResString(213);
        // FAIL records the failure and returns from the test, so a lookup that wrongly succeeds
        // does not pass silently.
        FAIL() << "no error raised";
    } catch (const platform::RuntimeError& error) {
        // what() holds the message alone, while report() puts the line with the error number and a
        // blank line before it.
        EXPECT_STREQ(error.what(), "Resurs s identifikatorom '213' nije pronađen");
    }
}

} // namespace
