// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the keyboard focus through the table with the arrow keys, by where the buttons stand:
// Down from boron reaches aluminium, Up from aluminium boron.
//
// From a button, an arrow key leads to the nearest button in that direction whose centre lies
// less than one column (or row) pitch to the side, so it stands in the same column (row), or
// overlaps it by half a button, as the f-block rows do with the rows above. Between two equally
// near, the lower atomic number wins. Where no button stands that way (Left on cerium, Up on
// scandium, Down on francium) the focus stays.
//
// Typing moves the focus too, as an item view's keyboard search does: an element's symbol in any
// case ("fe") or its atomic number ("26"), its keys typed at most the toolkit's keyboard input
// interval apart; after a longer pause the next key starts a new word. A word that may still grow
// into another element's ("c" into "ca", "8" into "86") moves the focus only once it is complete
// or the pause has come, so that a screen reader says the element typed, not each step to it.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <Qt>

class QKeyEvent;

namespace ui {

// The atomic number the focus moves to from element `z` (1..103) on arrow key `key`, or 0 where it
// stays. Keys other than the four arrows give 0.
int neighbourInDirection(int z, Qt::Key key);

// An arrow key that moves through the table: without modifiers, the numeric keypad's included.
bool isTableArrow(const QKeyEvent& event);

// Where element `z` (1..103) stands in the table, as a pupil says it: its period and group
// ("4. perioda, 8. skupina"), or for the two rows below the table its period and series
// ("6. perioda, lantanoid").
QString placeInTable(int z);

// The element whose symbol, in any case, or whose atomic number in plain digits is `word`, or 0.
int elementNamedBy(const QString& word);

// Whether a longer symbol or number begins with `word` ("c" of "Ca", "8" of "86", "10" of "103").
bool beginsLongerName(const QString& word);

// A key that types into the table: one letter or digit, with at most Shift or the keypad.
bool isTypingKey(const QKeyEvent& event);

// A key that only modifies others (Shift, Ctrl, Alt, AltGr, Meta, Caps Lock): pressed on its own,
// it is no key of a word, nor one that ends it.
bool isModifierKey(const QKeyEvent& event);

// The word being typed.
class TypedWord {
public:
    // Adds `text` to the word, or starts a new one with it after a pause, the focus then on
    // element `focused`; the element the word now names, or 0.
    int type(const QString& text, int focused);
    // The word as typed so far.
    const QString& word() const { return word_; }
    // The element that had the focus when the word began.
    int start() const { return start_; }
    // Whether the next key would start a new word: the pause has come since the last key.
    bool paused() const;
    // Ends the word now, as a pause would: the next key starts a new one.
    void end() { sinceLastKey_.invalidate(); }

private:
    QString word_;
    int start_ = 0;
    QElapsedTimer sinceLastKey_;
};

} // namespace ui
