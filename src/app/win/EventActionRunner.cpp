#include "app/win/EventActionRunner.h"

#include <windows.h>

#include <mmsystem.h>
#include <shellapi.h>

#include "platform/win/WideText.h"
#include "ui/SystemEntry.h"

static_assert((SND_FILENAME | SND_ASYNC) == kPlaySoundFlags);

bool CWin32EventActionRunner::PlaySoundFile(const std::u16string& path) {
    using Entry = BOOL(WINAPI*)(LPCWSTR, HMODULE, DWORD);
    static const Entry play = SystemEntry<Entry>(L"winmm.dll", "PlaySoundW");
    // Played asynchronously, a missing file would only give the default sound.
    DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    return play && play(Wide(path).c_str(), nullptr, SND_FILENAME | SND_ASYNC);
}

bool CWin32EventActionRunner::Open(const std::u16string& path) {
    // Above 32 is success; the rest are the shell's error codes.
    return INT_PTR(ShellExecuteW(nullptr, L"open", Wide(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

// WinExec looks in the program's own folder first, where GrabView.exe lies;
// above 31 is success.
bool CWin32EventActionRunner::Run(const std::string& command) { return WinExec(command.c_str(), SW_SHOWNORMAL) > 31; }
