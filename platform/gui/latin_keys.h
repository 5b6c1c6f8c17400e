// SPDX-License-Identifier: GPL-3.0-or-later
// Shortcuts and access keys with a keyboard layout of another script (Cyrillic, Greek, ...).
#pragma once

class QApplication;

namespace platform {

// The menus' Ctrl+letter shortcuts and Alt+letter access keys are Latin letters. With a Latin
// layout among the user's layouts the toolkit finds them on the key pressed; with none (a single
// Serbian Cyrillic layout, say) it finds nothing, and in an open menu it matches the letter
// written, so a Cyrillic letter never opens an item. Here the key pressed stands for the Latin
// letter of a Latin layout the user has, or of the common one (US) where there is none: for
// shortcuts, for access keys and for the letters typed into an open menu. Other key presses,
// typing in the table among them, keep their own letters. Under Wayland the toolkit does not
// show the compositor's layouts: there the US letter of the key stands for it, and shortcuts
// with the letters of a Latin layout of the user's are the toolkit's own.
void installLatinLetterKeys(QApplication& application);

} // namespace platform
