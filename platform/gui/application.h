// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the windowing platform: the program's font, Qt's own Croatian texts and the icon.
//
// Every window text uses 8-point "MS Sans Serif" where it exists; elsewhere a metric-compatible
// sans-serif (Liberation Sans, Arimo, Arial, Nimbus Sans ...), so that each caption fits the
// control it was sized for; where none of them exists, the windows make the system's sans-serif
// smaller until everything fits (ui/window_font.h). Tests call initialiseApplication() too, so
// they measure with the font the user gets.
#pragma once

#include <QFont>
#include <QStringList>

class QApplication;

namespace platform {

// Candidate families, best first: the design font and the metric-compatible ones.
const QStringList& preferredFontFamilies();
// The first of them the system has, or an empty string.
QString preferredFamily();
// The first preferred family the system has, otherwise the system's sans-serif, at the given
// size; weight normal.
QFont programFont(double pointSize = 8.0);

// Call before the application object exists. Where no session bus is reachable (no address in
// the environment and no user bus in the runtime folder), D-Bus would start one of its own for
// the toolkit's accessibility bridge: a daemon that outlives the program. The program tells it
// not to. A bus given by address or found in the runtime folder is used as it is, so screen
// readers reach the program.
void prepareEnvironment();

// Sets the application font and icon and installs Qt's Croatian translation.
void initialiseApplication(QApplication& application);

} // namespace platform
