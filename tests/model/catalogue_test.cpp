// SPDX-License-Identifier: GPL-3.0-or-later
// The element catalogue: texts exactly as stored, their forms, and the lookup failures.
#include "catalogue.h"
#include "design_elements.h"
#include "runtime_error_matchers.h"

#include <gtest/gtest.h>

#include <locale>
#include <regex>
#include <set>
#include <sstream>
#include <string>

using model::ElementName;
using model::ElementSymbol;
using model::MassText;
using platform::ErrorNumber;

namespace {

// Characters, not bytes: š and ž take two bytes each in UTF-8.
std::size_t codePoints(const std::string& text)
{
    std::size_t count = 0;
    for (const unsigned char c : text) {
        count += (c & 0xC0) != 0x80;
    }
    return count;
}

// Every element, against the design's table: a swapped pair of names, symbols or masses shows.
class DesignedElement : public testing::TestWithParam<periodni_test::DesignElement> {};

TEST_P(DesignedElement, HasTheDesignedTexts)
{
    const periodni_test::DesignElement& e = GetParam();
    EXPECT_EQ(ElementSymbol(e.z), e.symbol);
    EXPECT_EQ(ElementName(e.z), e.name);
    EXPECT_EQ(MassText(e.z), e.mass);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, DesignedElement,
                         testing::ValuesIn(periodni_test::kDesignElements), [](const auto& info) {
                             return std::string(info.param.symbol) + std::to_string(info.param.z);
                         });

TEST(Catalogue, NonAsciiLettersAreTheCroatianOnes)
{
    // š is U+0161 and ž is U+017E, stored as UTF-8.
    EXPECT_EQ(ElementName(7), "du\xC5\xA1ik");
    EXPECT_EQ(ElementName(26), "\xC5\xBE"
                               "eljezo");
    EXPECT_EQ(ElementName(80), "\xC5\xBEiva");
    EXPECT_EQ(ElementName(99), "ajn\xC5\xA1tajnij");
}

TEST(Catalogue, EveryNameIsSmallLettersOfThreeToElevenCharacters)
{
    const std::regex smallLetters("^([a-z]|\xC5\xA1|\xC5\xBE)+$");
    std::set<std::string> names;
    for (int z = model::kFirstElement; z <= model::kLastElement; ++z) {
        const std::string name = ElementName(z);
        EXPECT_TRUE(std::regex_match(name, smallLetters)) << z << " " << name;
        EXPECT_GE(codePoints(name), 3u) << name;
        EXPECT_LE(codePoints(name), 11u) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 103u);
}

TEST(Catalogue, EverySymbolIsACapitalWithAnOptionalSmallLetter)
{
    const std::regex symbol("^[A-Z][a-z]?$");
    std::set<std::string_view> symbols;
    for (int z = model::kFirstElement; z <= model::kLastElement; ++z) {
        EXPECT_TRUE(std::regex_match(std::string(ElementSymbol(z)), symbol)) << z;
        symbols.insert(ElementSymbol(z));
    }
    EXPECT_EQ(symbols.size(), 103u);
}

TEST(Catalogue, EveryMassTextHasOneOfTheTwoForms)
{
    // Four digits with a decimal comma, the comma's place set by the size of the mass; or a whole
    // number in parentheses for the elements without a stable isotope.
    const std::set<int> parenthesised = {43, 61, 84, 85, 86, 87, 88,  89,  91,  93,
                                         94, 95, 96, 97, 98, 99, 100, 101, 102, 103};
    const std::regex decimal1("^[0-9],[0-9]{3}$");
    const std::regex decimal2("^[0-9]{2},[0-9]{2}$");
    const std::regex decimal3("^[0-9]{3},[0-9]$");
    const std::regex whole("^\\([0-9]{2,3}\\)$");
    for (int z = model::kFirstElement; z <= model::kLastElement; ++z) {
        const std::string mass = MassText(z);
        const std::regex& form = parenthesised.count(z) ? whole
                                 : z <= 4               ? decimal1
                                 : z <= 42              ? decimal2
                                                        : decimal3;
        EXPECT_TRUE(std::regex_match(mass, form)) << z << " " << mass;
    }
}

// Numbers written as Croatian users write them: decimal comma, thousands point.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(Catalogue, MassTextIgnoresTheLocale)
{
    // Nothing reads or formats a mass as a number: under a locale with a decimal comma and a
    // thousands point, which any such conversion would bring in, every text stays as stored.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    std::ostringstream probe;
    probe << 1234.5;
    ASSERT_EQ(probe.str(), "1.234,5");
    for (const periodni_test::DesignElement& e : periodni_test::kDesignElements) {
        EXPECT_EQ(MassText(e.z), e.mass) << e.z;
    }
    std::locale::global(previous);
}

TEST(Catalogue, LookupsOutsideTheElementsFail)
{
    EXPECT_EQ(raisedError([] { ElementSymbol(0); }), ErrorNumber::SubscriptOutOfRange);
    EXPECT_EQ(raisedError([] { ElementSymbol(104); }), ErrorNumber::SubscriptOutOfRange);
    EXPECT_EQ(raisedError([] { ElementName(0); }), ErrorNumber::ResourceNotFound);
    EXPECT_EQ(raisedError([] { ElementName(104); }), ErrorNumber::ResourceNotFound);
    EXPECT_EQ(raisedError([] { MassText(104); }), ErrorNumber::ResourceNotFound);
    EXPECT_EQ(raisedError([] { MassText(0); }), ErrorNumber::ResourceNotFound);
    // The id sum is checked 16-bit arithmetic: it overflows before any lookup.
    EXPECT_EQ(raisedError([] { MassText(32700); }), ErrorNumber::Overflow);
    EXPECT_EQ(raisedError([] { MassText(32658); }), ErrorNumber::ResourceNotFound);
}

} // namespace
