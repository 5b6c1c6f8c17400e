// SPDX-License-Identifier: GPL-3.0-or-later
// Form2, the About window: a microscope picture beside the two credit lines and an "Okay"
// button that closes it. Its content is fixed. It is one shared instance, shown modeless without
// an owner; it exists only while it is open.
#pragma once

#include "window_lifetime.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace ui {

class Form2 : public QWidget {
    Q_OBJECT

public:
    Form2();

    // The shared instance the About command shows.
    static platform::DefaultInstance<Form2>& instance();

    void Command1_Click();

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command1 = nullptr;
};

} // namespace ui
