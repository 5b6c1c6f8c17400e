// SPDX-License-Identifier: GPL-3.0-or-later
// A standard push button that, like the buttons of the program's home platform, is activated by
// Enter as well as by Space while it has the keyboard focus. Qt buttons outside dialogs only
// answer Space. The focused button shows a rectangle around its caption in the button-text
// colour, plainly seen on any face, where styles draw a faint outline at most.
#pragma once

#include <QPushButton>

namespace platform {

class PushButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;
    // The caption is set once the button is whole: set by the toolkit's constructor, it would make
    // an accessible interface for a plain QPushButton, which the toolkit replaces by another at
    // the next question and keeps beside it as long as the button lives.
    PushButton(const QString& text, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
