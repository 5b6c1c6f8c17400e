// SPDX-License-Identifier: GPL-3.0-or-later
// Periodni sustav elemenata: the main window opens first and the program ends when its last
// window closes, or at once through the menu's Exit.
#include "application.h"
#include "form1.h"
#include "window_font.h"
#include "window_lifetime.h"

int main(int argc, char* argv[])
{
    platform::prepareEnvironment();
    platform::Application application(argc, argv);
    platform::initialiseApplication(application);
    ui::setApplicationFont();

    ui::Form1 form1;
    return platform::run(form1);
}
