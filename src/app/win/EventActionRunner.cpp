#include "app/win/EventActionRunner.h"

#include <windows.h>

#include <mmsystem.h>
#include <shellapi.h>

#include "platform/win/WideText.h"
#include "ui/SystemEntry.h"

static_assert((SND_FILENAME | SND_ASYNC) == kPlaySoundFlags);

void CWin32EventActionRunner::PlaySoundFile(const std::u16string& path) {
    using Entry = BOOL(WINAPI*)(LPCWSTR, HMODULE, DWORD);
    static const Entry play = SystemEntry<Entry>(L"winmm.dll", "PlaySoundW");
    if (play) play(Wide(path).c_str(), nullptr, SND_FILENAME | SND_ASYNC);
}

void CWin32EventActionRunner::Open(const std::u16string& path) {
    ShellExecuteW(nullptr, L"open", Wide(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// WinExec looks in the program's own folder first, where GrabView.exe lies.
void CWin32EventActionRunner::Run(const std::string& command) { WinExec(command.c_str(), SW_SHOWNORMAL); }
