// SPDX-License-Identifier: GPL-3.0-or-later
// A standard push button that, like the buttons of the program's home platform, is activated by
// Enter as well as by Space while it has the keyboard focus. Qt buttons outside dialogs only
// answer Space.
#pragma once

#include <QPushButton>

namespace platform {

class PushButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace platform
