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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
