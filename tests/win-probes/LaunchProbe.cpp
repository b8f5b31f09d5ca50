// Stands in for a program that another program starts: writes "launched.txt"
// beside itself, holding its own command line, and ends.
#include <windows.h>

#include <string>

#include "platform/win/ScopedHandles.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring marker = self;
    marker = marker.substr(0, marker.find_last_of(L'\\') + 1) + L"launched.txt";
    const CScopedFile f(CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!f) return 1;
    const wchar_t* line = GetCommandLineW();
    DWORD written = 0;
    WriteFile(f.Get(), line, DWORD(wcslen(line) * sizeof(wchar_t)), &written, nullptr);
    return 0;
}
