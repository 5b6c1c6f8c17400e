// SPDX-License-Identifier: GPL-3.0-or-later
// Building blocks shared by the program's windows: element buttons, opaque labels, filled
// rectangles, the panel's frame and picture surfaces.
#pragma once

#include "picture.h"
#include "push_button.h"

#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace ui {

// A label with an opaque background of one of the program's fixed colours and the system's
// button-text colour, kept legible on that background whatever the colour scheme (see
// legibleTextColour), also when the scheme changes while the program runs. Its text wraps at
// blanks within its fixed size; lines below its bottom edge are cut off. The toolkit's own label
// draws it: only its background and text colours are its own, the rest of its palette follows
// the scheme.
class OpaqueLabel : public QLabel {
    Q_OBJECT

public:
    OpaqueLabel(const QString& caption, const QColor& background, QWidget* parent);

    QColor background() const { return background_; }
    // The text's colour in `group` of the colour scheme now in use.
    QColor textColour(QPalette::ColorGroup group) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    QColor background_;
};

// An element's button, captioned with its symbol. It carries its atomic number, and no object
// name: 103 names would cost every running copy of the program 24 KiB. A screen reader hears it
// as the toolkit's push button named by its symbol, described by the element's Croatian name and
// its place in the table ("željezo, 4. perioda, 8. skupina"). It leaves the arrow keys
// without modifiers to its window, which moves the focus through the table by where the buttons
// stand (see navigation.h); a button in a group would move it through the group in its own order.
class ElementButton : public platform::PushButton {
    Q_OBJECT

public:
    // The caption is set here, once the button is whole (see PushButton).
    ElementButton(int atomicNumber, QWidget* parent);

    int atomicNumber() const { return atomicNumber_; }

    // Adds what the panel shows of this element to its description, or takes it away when
    // `panel` is empty, so a screen reader's where-am-I on it tells the panel too.
    void describePanel(const QString& panel);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int atomicNumber_;
};

QLabel* createLabel(QWidget* parent, const QString& name, const QRect& place,
                    const QColor& background, Qt::Alignment alignment, const QString& caption = {});

// A plain filled rectangle without border or content: a widget that fills itself with its
// palette's window colour.
QWidget* createFilledRect(QWidget* parent, const QString& name, const QRect& place,
                          const QColor& colour);

// A group frame whose inside is exactly its background colour, with an etched border and the
// caption, in the palette's text colour, set into the border's top line. Styles such as Fusion
// tint a group box's inside, which would show against the green of the background picture.
// It fills its whole rectangle itself, so nothing is painted under it first.
class GroupFrame : public QGroupBox {
    Q_OBJECT

public:
    explicit GroupFrame(const QString& title, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A label showing a picture at its natural size from its top-left corner, pixel for pixel at
// every scale (QLabel would stretch a natural-size pixmap over a high-resolution screen). It
// holds no pixmap: the picture paints itself from the drawing it keeps.
class PictureLabel : public QLabel {
    Q_OBJECT

public:
    PictureLabel(platform::Picture picture, QWidget* parent = nullptr);

    // The picture's natural size in logical pixels.
    QSize pictureSize() const { return picture_.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::Picture picture_;
};

// A surface that paints a picture at its natural size at its top-left corner, under its children,
// pixel for pixel at every scale. The picture covers the whole surface, so nothing is filled
// under it first.
class PictureSurface : public QWidget {
    Q_OBJECT

public:
    PictureSurface(platform::Picture picture, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::Picture picture_;
};

} // namespace ui
