// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears. Element buttons are named by their symbol and described by the
// element's Croatian name; the panel's labels say their current text and nothing when empty.
// Qt on its own names an empty label inside a group box after the box's title ("INFO"), which
// a listener would take for the label's content, and ties every label to that title.
//
// Qt stacks a window's controls in the order they were made, and a screen reader walks them in
// that order too; where the two differ, a container lists its children in reading order, and
// leaves out those with nothing to say (the stair line's segments, the panel's single cells).
#pragma once

#include <QString>
#include <QtGlobal>

class QLabel;
class QWidget;

namespace ui {

// Installs the accessibility factory for the element buttons, the panel's labels and ordered
// containers; safe to call more than once.
void installAccessibility();

// From now on, what a screen reader finds in `container`: those of its children given a reading
// position, by position, the hidden ones left out. The children keep their stacking order. Call
// it before the children are made: a screen reader may ask about the container as soon as one is.
// A child's place is held by the container and goes when the child leaves it.
void readInOrder(QWidget* container);
void setReadingPosition(QWidget* child, int position);

// Ties a value to its heading: the heading is its label (AT-SPI label-for and labelled-by).
void setHeading(QWidget* value, QLabel* heading);

// Says a message once through a screen reader, as the toolkit allows: an announcement where it
// has them (Qt 6.8), elsewhere a notification inside `window` that is shown anew for each message
// and drawn as nothing. The keyboard focus stays where it is.
class Announcer {
public:
    explicit Announcer(QWidget* window);
    Announcer(const Announcer&) = delete; // its notification belongs to one window
    Announcer& operator=(const Announcer&) = delete;
    void announce(const QString& message);

private:
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QWidget* window_;
#else
    QWidget* notification_;
#endif
};

} // namespace ui
