// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the windowing platform: the program's style, Qt's own Croatian texts and the icon.
// The fonts are the windows' own (ui/window_font.h). Tests call initialiseApplication() too, so
// they run with the set-up the user gets.
#pragma once

class QApplication;

namespace platform {

// Call before the application object exists. Where no session bus is reachable (no address in
// the environment and no user bus in the runtime folder), D-Bus would start one of its own for
// the toolkit's accessibility bridge: a daemon that outlives the program. The program tells it
// not to. A bus given by address or found in the runtime folder is used as it is, so screen
// readers reach the program.
void prepareEnvironment();

// Sets the style and icon, installs Qt's Croatian translation and the Latin letter keys.
void initialiseApplication(QApplication& application);

} // namespace platform
