// Entry points of system libraries that are loaded when first used. The file
// dialog's library brings the printing system with it (comdlg32, winspool,
// CUPS, TLS, Kerberos) and the sound player the audio stack: megabytes and
// milliseconds at every start for a dialog or a sound most runs never use.
#pragma once

#include <windows.h>

// `name` of `library`, loading the library the first time; null when either
// is missing. The library stays loaded for the life of the process.
template <class Function>
Function SystemEntry(const wchar_t* library, const char* name) {
    HMODULE module = GetModuleHandleW(library);
    if (!module) module = LoadLibraryW(library);
    if (!module) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
