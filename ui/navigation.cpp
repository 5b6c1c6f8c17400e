// SPDX-License-Identifier: GPL-3.0-or-later
#include "navigation.h"

#include "catalogue.h"
#include "form1_layout.h"

#include <QApplication>
#include <QKeyEvent>

#include <cstdlib>
#include <tuple>

namespace ui {

// The keypad modifier is masked out because keypad arrows carry it, as do the ordinary arrow keys
// on macOS. Shift, Ctrl, Alt or Meta held with an arrow makes this false.
bool isTableArrow(const QKeyEvent& event)
{
    const int key = event.key();
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    return arrow && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Scans all the buttons for the nearest one lying in the arrow's direction and returns its atomic
// number, or 0 when nothing lies that way or the key is no arrow.
int neighbourInDirection(int z, Qt::Key key)
{
    int dx = 0;
    int dy = 0;
    switch (key) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    default:
        return 0;
    }
    // Twice the centre of a place, so that everything stays in whole twips.
    auto centre2 = [](const TwipRect& r) {
        return std::make_pair(2 * r.left + r.width, 2 * r.top + r.height);
    };
    const auto [fromX, fromY] = centre2(form1::buttonPlace(z));
    int best = 0;
    std::tuple<int, int, int> bestKey{0, 0, 0};
    for (int other = model::kFirstElement; other <= model::kLastElement; ++other) {
        const auto [x, y] = centre2(form1::buttonPlace(other));
        const int along = dx * (x - fromX) + dy * (y - fromY);
        const int across = std::abs(dx != 0 ? y - fromY : x - fromX);
        // Distances are doubled, so this limit is one full pitch: the straight line and the
        // f-block's half-column shift (480 doubled) pass, the next row or column (960) does not.
        if (other == z || along <= 0 || across >= 2 * form1::kButtonPitch) {
            continue;
        }
        // Distance along the arrow counts first, then sideways offset, then the lower number. Down
        // from 73 finds 58 and 59 both at (2400, 480), so 58 wins; Up from 58 then gives 72, not
        // 73.
        const std::tuple<int, int, int> key{along, across, other};
        if (best == 0 || key < bestKey) {
            best = other;
            bestKey = key;
        }
    }
    return best;
}

QString placeInTable(int z)
{
    const TwipRect place = form1::buttonPlace(z);
    // Rows 1..7 of the table, then the lanthanide and actinide rows.
    const int row = place.top / form1::kButtonPitch;
    // The f-block tops, 4080 and 4560, divide down to rows 8 and 9.
    if (row > 7) {
        return place.top == form1::buttonPlace(58).top ? QStringLiteral("6. perioda, lantanoid")
                                                       : QStringLiteral("7. perioda, aktinoid");
    }
    // Counts columns from hydrogen's left edge: 72 at 1680 gives (1680 - 240) / 480 + 1 = 4.
    const int group = (place.left - form1::buttonPlace(1).left) / form1::kButtonPitch + 1;
    return QStringLiteral("%1. perioda, %2. skupina").arg(row).arg(group);
}

namespace {

QString symbolText(int z)
{
    return QString::fromLatin1(model::ElementSymbol(z));
}

} // namespace

// Needs the whole symbol, in either case, or the plain decimal number, so "04" finds nothing.
// Returns 0 for no match.
int elementNamedBy(const QString& word)
{
    for (int z = model::kFirstElement; z <= model::kLastElement; ++z) {
        if (word.compare(symbolText(z), Qt::CaseInsensitive) == 0 || word == QString::number(z)) {
            return z;
        }
    }
    return 0;
}

// True even if the word is already a name itself: "1" also begins "10", while "11" begins no
// longer number up to 103.
bool beginsLongerName(const QString& word)
{
    for (int z = model::kFirstElement; z <= model::kLastElement; ++z) {
        const QString symbol = symbolText(z);
        const QString number = QString::number(z);
        if ((symbol.size() > word.size() && symbol.startsWith(word, Qt::CaseInsensitive)) ||
            (number.size() > word.size() && number.startsWith(word))) {
            return true;
        }
    }
    return false;
}

bool isTypingKey(const QKeyEvent& event)
{
    const QString text = event.text();
    return text.size() == 1 && text.front().isLetterOrNumber() &&
           (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
}

// Qt reports a modifier as a key press of its own, for instance the Shift that precedes a capital
// letter.
bool isModifierKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

bool TypedWord::paused() const
{
    // As QAbstractItemView::keyboardSearch: the keys belong together while none is further than
    // the interval from the one before.
    return !sinceLastKey_.isValid() ||
           sinceLastKey_.elapsed() >= QApplication::keyboardInputInterval();
}

int TypedWord::type(const QString& text, int focused)
{
    // Must be tested before the timer restarts below, or the old word would never be cleared.
    if (paused()) {
        word_.clear();
        start_ = focused;
    }
    sinceLastKey_.start();
    word_ += text;
    return elementNamedBy(word_);
}

} // namespace ui
