// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_font.h"

#include "catalogue.h"
#include "form1_layout.h"
#include "form2_layout.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionButton>

namespace ui {
namespace {

inline constexpr double kDesignPointSize = 8.0;
inline constexpr double kSmallestPointSize = 5.0;
inline constexpr double kStep = 0.25;

bool fitsLine(const QFontMetricsF& metrics, const QString& text, int width, int height)
{
    return metrics.horizontalAdvance(text.trimmed()) <= width && metrics.height() <= height;
}

// The part of a panel label's width that is seen: a label stacked above it covers the rest
// (the mass value covers the end of "Relativna atomska masa").
int visibleWidth(std::size_t index)
{
    const TwipRect& own = form1::kPanelLabels[index].place;
    int right = own.left + own.width;
    for (std::size_t above = 0; above < index; ++above) {
        const TwipRect& other = form1::kPanelLabels[above].place;
        const bool sameLine =
            other.top < own.top + own.height && own.top < other.top + other.height;
        if (sameLine && other.left > own.left && other.left < right) {
            right = other.left;
        }
    }
    return toPixels(right - own.left);
}

int buttonTextWidth(const QFont& font, const QSize& size, const QString& text)
{
    QStyleOptionButton option;
    option.rect = QRect(QPoint(0, 0), size);
    option.fontMetrics = QFontMetrics(font);
    option.text = text;
    return QApplication::style()->subElementRect(QStyle::SE_PushButtonContents, &option).width();
}

} // namespace

bool designTextsFit(const QFont& font)
{
    const QFontMetricsF metrics(font);
    // The panel's headings.
    for (std::size_t i = 0; i < form1::kPanelLabels.size(); ++i) {
        const form1::PanelLabel& label = form1::kPanelLabels[i];
        if (label.green && !fitsLine(metrics, QString::fromLatin1(label.caption), visibleWidth(i),
                                     toPixels(label.place.height))) {
            return false;
        }
    }
    // The values: every element's name, number and mass text, and every subshell and count.
    const QRect value = toPixels(form1::kPanelLabels[0].place); // Label10, as wide as 8 and 9
    const QRect subshell = toPixels(form1::subshellPlace(0));
    const QRect count = toPixels(form1::countPlace(0));
    for (int z = model::kFirstElement; z <= model::kLastElement; ++z) {
        const QString symbol = QString::fromLatin1(model::ElementSymbol(z));
        if (!fitsLine(metrics, QString::fromStdString(model::ElementName(z)), value.width(),
                      value.height()) ||
            !fitsLine(metrics, QString::fromStdString(model::MassText(z)), value.width(),
                      value.height()) ||
            !fitsLine(metrics, QString::number(z), value.width(), value.height()) ||
            metrics.horizontalAdvance(symbol) >
                buttonTextWidth(font, toPixels(form1::kButtonSize, form1::kButtonSize), symbol)) {
            return false;
        }
    }
    for (int shell = 1; shell <= 7; ++shell) {
        for (const char letter : {'s', 'p', 'd', 'f'}) {
            if (!fitsLine(metrics, QString::number(shell) + QLatin1Char(letter), subshell.width(),
                          subshell.height())) {
                return false;
            }
        }
    }
    for (int electrons = 1; electrons <= 14; ++electrons) {
        if (!fitsLine(metrics, QString::number(electrons), count.width(), count.height())) {
            return false;
        }
    }
    // The frame's caption and the About window's button.
    const QString okay = QString::fromLatin1(form2::kCommand1Caption);
    const QRect command = toPixels(form2::kCommand1);
    return metrics.horizontalAdvance(QString::fromLatin1(form1::kFrame1Caption)) <
               toPixels(form1::kFrame1.width) &&
           metrics.horizontalAdvance(okay) <= buttonTextWidth(font, command.size(), okay);
}

const QStringList& preferredFontFamilies()
{
    // The design font, then the families drawn to Arial's or Helvetica's widths, which are close
    // enough to it that every caption fits where it was sized for.
    static const QStringList families = {
        QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
        QStringLiteral("Arimo"),         QStringLiteral("Arial"),
        QStringLiteral("Nimbus Sans"),   QStringLiteral("Nimbus Sans L"),
        QStringLiteral("Helvetica"),     QStringLiteral("TeX Gyre Heros"),
        QStringLiteral("FreeSans")};
    return families;
}

QString preferredFamily()
{
    // A family that two foundries provide is listed once for each, as "Nimbus Sans [URW ]".
    QStringList available;
    for (const QString& listed : QFontDatabase::families()) {
        available << listed.section(QLatin1String(" ["), 0, 0);
    }
    for (const QString& family : preferredFontFamilies()) {
        if (available.contains(family, Qt::CaseInsensitive)) {
            return family;
        }
    }
    return {};
}

QFont programFont(double pointSize)
{
    static const QString family = preferredFamily();
    // Built from nothing rather than from the application font, so that nothing of a font the
    // desktop sets (italic, stretch, spacing) comes in with it.
    QFont font(family.isEmpty() ? QStringLiteral("Sans Serif") : family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

QFont windowFont(double pointSize)
{
    // How much smaller than designed the text must be: 1 with a metric-compatible family.
    static const double scale = [] {
        if (!preferredFamily().isEmpty()) {
            return 1.0;
        }
        double size = kDesignPointSize;
        while (size > kSmallestPointSize && !designTextsFit(programFont(size))) {
            size -= kStep;
        }
        return size / kDesignPointSize;
    }();
    QFont font = programFont(pointSize * scale);
    // Every property the window's own: none follows the application font when it changes.
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

void setApplicationFont()
{
    QApplication::setFont(programFont());
}

} // namespace ui
