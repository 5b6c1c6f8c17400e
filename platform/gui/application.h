// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the windowing platform: the program's font, Qt's own Croatian texts and the icon.
//
// Every window text uses 8-point "MS Sans Serif" where it exists; elsewhere a metric-compatible
// sans-serif (Liberation Sans, then Arial), so that each caption fits the control it was sized
// for. Tests call initialiseApplication() too, so they measure with the font the user gets.
#pragma once

#include <QFont>
#include <QStringList>

class QApplication;

namespace platform {

// Candidate families, best first; the last resort is the generic sans-serif.
const QStringList& preferredFontFamilies();
// The first preferred family the system has, at the given size; weight normal.
QFont programFont(double pointSize = 8.0);

// Call before the application object exists. Without a session bus, D-Bus would start one of
// its own for the toolkit's accessibility bridge: a daemon that outlives the program. The program
// tells it not to; where a session bus runs, nothing changes.
void prepareEnvironment();

// Sets the application font and icon and installs Qt's Croatian translation.
void initialiseApplication(QApplication& application);

} // namespace platform
