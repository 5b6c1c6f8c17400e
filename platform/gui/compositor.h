// SPDX-License-Identifier: GPL-3.0-or-later
// What a window tells the Wayland compositor directly, where the toolkit has no call for it: its
// fixed size, and a request for the compositor's window menu. Elsewhere these do nothing.
#pragma once

#include <QPoint>
#include <QSize>

class QWindow;

namespace platform {

// Announces `size` (in the toolkit's scaled pixels; sent in surface pixels, converted as the
// toolkit converts its own hints) as both the smallest and the largest size of `window`'s
// toplevel, so that the compositor treats it as fixed in size (a tiling one floats it, a
// stacking one offers no maximize), while the toolkit itself keeps no maximum: a size the
// compositor forces anyway is drawn at the size asked for. The toolkit sends its own hints again
// when its minimum changes: call this again afterwards. Returns whether it was told.
bool announceFixedSize(QWindow* window, QSize size);

// Asks the compositor to open its window menu at `position` in `window`, for the input event
// being handled (a press on the title bar). Returns whether it was asked.
bool showWindowMenu(QWindow* window, QPoint position);

} // namespace platform
