// SPDX-License-Identifier: GPL-3.0-or-later
#include "colours.h"

#include <QRgba64>

#include <algorithm>
#include <array>
#include <cmath>

namespace ui {
namespace {

// sRGB's transfer from a channel (0 to 1) to linear light.
double linearFromPow(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The same transfer for the 256 channel values of 8-bit colours, which are all the program's own
// and every usual scheme's, worked out while compiling: at start-up no power function runs, and
// the pages of the maths library that holds it are never read in. Its exponent, 2.4 as a double,
// is 12/5 less a tiny d, so the value is the fifth root of the twelfth power, found by Newton's
// method in double-double arithmetic (about 106 bits), times x^-d = 1 - d ln x, rounded once to
// the nearest double: what the correctly rounded power gives, which the colour tests compare it
// with.
struct Wide {
    double hi = 0;
    double lo = 0;
};

constexpr Wide quickSum(double a, double b)
{
    const double s = a + b;
    return {s, b - (s - a)};
}

constexpr Wide sum(double a, double b)
{
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

constexpr Wide product(double a, double b)
{
    // Dekker's exact product, by halves of 26 bits.
    constexpr double kSplit = 134217729.0; // 2^27 + 1
    const double p = a * b;
    const double ta = kSplit * a;
    const double ah = ta - (ta - a);
    const double al = a - ah;
    const double tb = kSplit * b;
    const double bh = tb - (tb - b);
    const double bl = b - bh;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

constexpr Wide operator+(Wide a, Wide b)
{
    const Wide s = sum(a.hi, b.hi);
    return quickSum(s.hi, s.lo + a.lo + b.lo);
}

constexpr Wide operator-(Wide a, Wide b)
{
    return a + Wide{-b.hi, -b.lo};
}

constexpr Wide operator*(Wide a, Wide b)
{
    const Wide p = product(a.hi, b.hi);
    return quickSum(p.hi, p.lo + a.hi * b.lo + a.lo * b.hi);
}

constexpr Wide operator/(Wide a, Wide b)
{
    const double q1 = a.hi / b.hi;
    const Wide r1 = a - b * Wide{q1};
    const double q2 = r1.hi / b.hi;
    const Wide r2 = r1 - b * Wide{q2};
    const double q3 = r2.hi / b.hi;
    return Wide{q1} + Wide{q2} + Wide{q3};
}

constexpr Wide fifthPower(Wide r)
{
    const Wide r2 = r * r;
    return r2 * r2 * r;
}

// ln x for 0 < x <= 1 to a double's precision, as 2 atanh((x - 1) / (x + 1)).
constexpr double logarithm(double x)
{
    const double z = (x - 1) / (x + 1);
    double term = z;
    double total = 0;
    for (int k = 1; k < 400; k += 2) {
        total += term / k;
        term *= z * z;
    }
    return 2 * total;
}

constexpr double power24(double x)
{
    const Wide x2 = Wide{x} * Wide{x};
    const Wide x4 = x2 * x2;
    const Wide x12 = x4 * x4 * x4;
    // Newton's steps on r^5 = x^12 from x^2, above the root for 0 < x <= 1: in doubles while
    // they converge, then in double-double.
    double guess = x * x;
    for (int i = 0; i < 60; ++i) {
        const double g4 = guess * guess * guess * guess;
        guess = (4 * guess + x12.hi / g4) / 5;
    }
    Wide r{guess};
    for (int i = 0; i < 3; ++i) {
        const Wide r4 = (r * r) * (r * r);
        r = r - (fifthPower(r) - x12) / (Wide{5} * r4);
    }
    // The exponent as a double is 12/5 - d; x^-d = 1 - d ln x to far below a double's precision.
    const Wide d = Wide{12} / Wide{5} - Wide{2.4};
    r = r - Wide{r.hi * (d.hi * logarithm(x))};
    return r.hi + r.lo;
}

constexpr double linearFromTable(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : power24((channel + 0.055) / 1.055);
}

constexpr std::array<double, 256> kLinear = [] {
    std::array<double, 256> table{};
    for (int value = 0; value < 256; ++value) {
        // As QColor gives an 8-bit channel (redF() and the others): widened to 16 bits, over
        // 65535 in single precision.
        table[value] = linearFromTable(static_cast<float>(value * 257) / 65535.0F);
    }
    return table;
}();

// `channel` is `fraction` (0 to 1) in 16 bits; an 8-bit channel widened to 16 bits is a multiple
// of 257.
double linear(quint16 channel, float fraction)
{
    return channel % 257 == 0 ? kLinear[channel / 257] : linearFromPow(fraction);
}

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    const QRgba64 wide = rgb.rgba64();
    return 0.2126 * linear(wide.red(), rgb.redF()) + 0.7152 * linear(wide.green(), rgb.greenF()) +
           0.0722 * linear(wide.blue(), rgb.blueF());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor legibleTextColour(const QColor& background, const QColor& preferred)
{
    if (contrastRatio(preferred, background) >= kMinimumTextContrast) {
        return preferred;
    }
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

} // namespace ui
