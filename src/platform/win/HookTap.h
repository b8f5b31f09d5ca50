// The entry points of HookTap.dll, the keyboard hook that reports keys to a
// window as kWmHookKey. The program loads the library once at start; the
// combination-key dialog and the macro page switch the hook and choose the
// window that receives the keys.
#pragma once

#include <windows.h>

#include "platform/SharedNames.h"

// Plain C calls; a member is null when the library or its export is missing.
struct HookTapEntries {
    using NoArguments = void(__cdecl*)();
    using SetHookStatusEntry = void(__cdecl*)(int, int);
    using SetReciveWindowEntry = void(__cdecl*)(HWND);
    NoArguments installhook = nullptr;
    NoArguments removehook = nullptr;
    SetHookStatusEntry SetHookStatus = nullptr;
    SetReciveWindowEntry SetReciveWindow = nullptr;
};

// The process's entries, as the program's start found them.
HookTapEntries& HookTap();
