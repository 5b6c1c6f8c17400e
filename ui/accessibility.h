// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears. Element buttons are named by their symbol and described by the
// element's Croatian name; the panel's labels say their current text and nothing when empty.
// Qt on its own names an empty label inside a group box after the box's title ("INFO"), which
// a listener would take for the label's content.
#pragma once

namespace ui {

// Installs the accessibility factory for the panel's labels; safe to call more than once.
void installAccessibility();

} // namespace ui
