// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for Windows' uiautomationcore.dll, for the UI Automation test under Wine only: Wine
// delivers no notification to any client, so what the program raises is seen here, in its own
// process. Loaded in place of Wine's library (WINEDLLOVERRIDES=uiautomationcore=n,b, the DLL
// beside the program), it writes one line per notification and per focus change to the file
// named by PERIODNI_UIA_LOG and hands every call on to Wine's own library (a copy of it beside this
// one, wine-uiautomationcore.dll):
//
//   loaded
//   listening <what Wine's UiaClientsAreListening answered>
//   notification <processing> <text>
//   event <id>                     (every automation event)
//   focus <control type> <name>
//
// The exports are the functions Qt's Windows platform looks up (uia_standin.def names them).
#include <windows.h>

#include <ole2.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include <cstdio>
#include <string>

namespace {

// Windows' values, not in every MinGW's headers: the focus-change event, and the notification's
// kind and processing (enumerations, passed as int).
constexpr EVENTID kFocusChangedEvent = 20005;
using NotificationKindValue = int;
using NotificationProcessingValue = int;

// Wine's own library, copied beside this one under another name: loaded under its own name, it
// would be a second "uiautomationcore" in the process, and the program's next look-up by that name
// could find it instead of this one.
HMODULE wineLibrary()
{
    static HMODULE library = [] {
        HMODULE self = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(&wineLibrary), &self);
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(self, path, MAX_PATH);
        std::wstring folder(path);
        folder.resize(folder.find_last_of(L'\\') + 1);
        return LoadLibraryW((folder + L"wine-uiautomationcore.dll").c_str());
    }();
    return library;
}

template <typename Function> Function wine(const char* name)
{
    const HMODULE library = wineLibrary();
    return library
               ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)))
               : nullptr;
}

std::string utf8(const wchar_t* text)
{
    if (!text || !*text) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

void log(const std::string& line)
{
    wchar_t path[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"PERIODNI_UIA_LOG", path, MAX_PATH)) {
        return;
    }
    // Opened for each line, so that the test reads every line as soon as it is raised.
    if (FILE* file = _wfopen(path, L"ab")) {
        std::fputs((line + "\n").c_str(), file);
        std::fclose(file);
    }
}

std::string property(IRawElementProviderSimple* provider, PROPERTYID id)
{
    VARIANT value;
    VariantInit(&value);
    std::string text = "?";
    if (provider && SUCCEEDED(provider->GetPropertyValue(id, &value))) {
        if (value.vt == VT_BSTR) {
            text = utf8(value.bstrVal);
        } else if (value.vt == VT_I4) {
            text = std::to_string(value.lVal);
        }
    }
    VariantClear(&value);
    return text;
}

} // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        log("loaded");
    }
    return TRUE;
}

BOOL WINAPI standinClientsAreListening()
{
    const auto real = wine<BOOL(WINAPI*)()>("UiaClientsAreListening");
    const BOOL listening = real ? real() : FALSE;
    log("listening " + std::to_string(listening));
    return listening;
}

LRESULT WINAPI standinReturnRawElementProvider(HWND window, WPARAM wParam, LPARAM lParam,
                                               IRawElementProviderSimple* provider)
{
    const auto real = wine<LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*)>(
        "UiaReturnRawElementProvider");
    return real ? real(window, wParam, lParam, provider) : 0;
}

HRESULT WINAPI standinHostProviderFromHwnd(HWND window, IRawElementProviderSimple** provider)
{
    const auto real =
        wine<HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**)>("UiaHostProviderFromHwnd");
    return real ? real(window, provider) : E_NOTIMPL;
}

HRESULT WINAPI standinRaiseAutomationPropertyChangedEvent(IRawElementProviderSimple* provider,
                                                          PROPERTYID id, VARIANT oldValue,
                                                          VARIANT newValue)
{
    const auto real =
        wine<HRESULT(WINAPI*)(IRawElementProviderSimple*, PROPERTYID, VARIANT, VARIANT)>(
            "UiaRaiseAutomationPropertyChangedEvent");
    return real ? real(provider, id, oldValue, newValue) : E_NOTIMPL;
}

HRESULT WINAPI standinRaiseAutomationEvent(IRawElementProviderSimple* provider, EVENTID id)
{
    log("event " + std::to_string(id));
    if (id == kFocusChangedEvent) {
        log("focus " + property(provider, UIA_ControlTypePropertyId) + " " +
            property(provider, UIA_NamePropertyId));
    }
    const auto real =
        wine<HRESULT(WINAPI*)(IRawElementProviderSimple*, EVENTID)>("UiaRaiseAutomationEvent");
    return real ? real(provider, id) : E_NOTIMPL;
}

HRESULT WINAPI standinRaiseNotificationEvent(IRawElementProviderSimple* provider,
                                             NotificationKindValue kind,
                                             NotificationProcessingValue processing, BSTR text,
                                             BSTR activity)
{
    log("notification " + std::to_string(processing) + " " + utf8(text));
    const auto real = wine<HRESULT(WINAPI*)(IRawElementProviderSimple*, NotificationKindValue,
                                            NotificationProcessingValue, BSTR, BSTR)>(
        "UiaRaiseNotificationEvent");
    return real ? real(provider, kind, processing, text, activity) : E_NOTIMPL;
}

} // extern "C"
