// SPDX-License-Identifier: GPL-3.0-or-later
// Reads another program's top-level windows as Windows itself sees them, for the real-window
// test under Wine: for every visible window with the given title, one line
//
//   style=0x96c80000 exstyle=0x00000100 window=338,186+610x412 client=604x386 zoomed=0
//
// (the window's place and size on the screen, and its client area's size)
//
// With "maximize" first, it asks each such window to maximize (ShowWindow, as a program or the
// taskbar would) before it reads them.
//
//   window_styles.exe [maximize] <title>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::vector<HWND> windowsTitled(const std::wstring& title)
{
    struct Search {
        std::wstring title;
        std::vector<HWND> found;
    } search{title, {}};
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(parameter);
            wchar_t text[256] = {};
            GetWindowTextW(window, text, 256);
            if (IsWindowVisible(window) && s.title == text) {
                s.found.push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const bool maximize = argc == 3 && std::wcscmp(argv[1], L"maximize") == 0;
    if (argc != 2 && !maximize) {
        std::fputs("usage: window_styles.exe [maximize] <title>\n", stderr);
        return 2;
    }
    const std::vector<HWND> found = windowsTitled(argv[argc - 1]);
    if (maximize) {
        for (HWND window : found) {
            ShowWindow(window, SW_MAXIMIZE);
        }
    }
    for (HWND window : found) {
        RECT outer{}, client{};
        GetWindowRect(window, &outer);
        GetClientRect(window, &client);
        std::printf("style=0x%08lx exstyle=0x%08lx window=%ld,%ld+%ldx%ld client=%ldx%ld "
                    "zoomed=%d\n",
                    static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE)),
                    static_cast<unsigned long>(GetWindowLongW(window, GWL_EXSTYLE)), outer.left,
                    outer.top, outer.right - outer.left, outer.bottom - outer.top,
                    client.right - client.left, client.bottom - client.top,
                    IsZoomed(window) ? 1 : 0);
    }
    return 0;
}
