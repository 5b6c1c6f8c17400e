// SPDX-License-Identifier: GPL-3.0-or-later
// Asks another program's windows for their UI Automation provider, as a screen reader does
// first (WM_GETOBJECT with UiaRootObjectId), for the UI Automation test under Wine; prints one
// line per window with the given title:
//
//   asked 0x<window> result=<LRESULT>
//
//   uia_client.exe <title>
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fputs("usage: uia_client.exe <title>\n", stderr);
        return 2;
    }
    struct Search {
        std::wstring title;
        int asked;
    } search{argv[1], 0};
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(parameter);
            wchar_t text[256] = {};
            GetWindowTextW(window, text, 256);
            if (IsWindowVisible(window) && s.title == text) {
                constexpr LPARAM uiaRootObjectId = -25;
                DWORD_PTR result = 0;
                SendMessageTimeoutW(window, WM_GETOBJECT, 0, uiaRootObjectId, SMTO_ABORTIFHUNG,
                                    10000, &result);
                std::printf("asked %p result=%lld\n", static_cast<void*>(window),
                            static_cast<long long>(result));
                ++s.asked;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    std::fflush(stdout);
    return search.asked > 0 ? 0 : 1;
}
