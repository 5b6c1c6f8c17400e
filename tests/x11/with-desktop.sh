#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a private X server (Xvfb) with a real window manager (openbox), so that the
# program's windows are mapped, decorated and activated as on a user's desktop.
set -euo pipefail

exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 -u "$displayfd" number
export DISPLAY=":$number"

openbox --sm-disable >/dev/null 2>&1 &
openbox=$!
cleanup() { kill "$openbox" "$xvfb" 2>/dev/null || true; wait 2>/dev/null || true; }
trap cleanup EXIT

# The window manager is ready once it has announced itself on the root window.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done

"$@"
