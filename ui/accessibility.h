// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears. Element buttons are the toolkit's own push buttons (see
// ElementButton for what they say); the panel's labels say their current text and nothing when
// empty.
// Qt on its own names an empty label inside a group box after the box's title ("INFO"), which
// a listener would take for the label's content, and ties every label to that title.
//
// Qt stacks a window's controls in the order they were made, and a screen reader walks them in
// that order too; where the two differ, a container lists its children in reading order, and
// leaves out those with nothing to say (the stair line's segments, the panel's single cells).
#pragma once

#include <QString>
#include <QTimer>
#include <QtGlobal>

#include <chrono>

class QLabel;
class QWidget;

namespace ui {

// Installs the accessibility factory for the panel's labels, ordered containers and windows read
// as dialogs; safe to call more than once.
void installAccessibility();

// From now on, what a screen reader finds in `container`: those of its children given a reading
// position, by position, the hidden ones left out. The children keep their stacking order. Call
// it before the children are made: a screen reader may ask about the container as soon as one is.
// A child's place is held by the container and goes when the child leaves it.
void readInOrder(QWidget* container);
void setReadingPosition(QWidget* child, int position);

// From now on `window` is heard as a dialog: its title, then what its labels say, before the
// control with the focus. A plain top-level widget is otherwise a mere filler to a screen reader.
void readAsDialog(QWidget* window);

// From now on `picture` is heard as a picture (by its accessible name), whether or not it holds a
// pixmap: a label that paints its picture itself would otherwise be read as a label.
void readAsPicture(QWidget* picture);

// Ties a value to its heading: the heading is its label (AT-SPI label-for and labelled-by).
void setHeading(QWidget* value, QLabel* heading);

// Says a message once through a screen reader, as the toolkit allows: an announcement where it
// has them (Qt 6.8), elsewhere a notification inside `window` that is shown anew for each message
// and drawn as nothing. The keyboard focus stays where it is.
//
// A message is said once no newer one has come for a moment, so that a burst of messages ends with
// the last one alone: a screen reader drops messages that follow each other closely, and may then
// keep an older one instead of the last.
class Announcer {
public:
    explicit Announcer(QWidget* window);
    Announcer(const Announcer&) = delete; // its notification belongs to one window
    Announcer& operator=(const Announcer&) = delete;
    void announce(const QString& message);

    // How long a message waits for a newer one: longer than a screen reader's window for
    // repeated messages.
    static constexpr std::chrono::milliseconds kRest{250};

private:
    void say();

    QTimer rest_;
    QString pending_;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QWidget* window_;
#else
    QWidget* notification_;
#endif
};

} // namespace ui
