#include "app/win/EventActionRunner.h"

#include <windows.h>

#include <mmsystem.h>
#include <shellapi.h>

#include <thread>
#include <vector>

#include "platform/win/ScopedHandles.h"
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

bool CWin32EventActionRunner::Run(const std::string& command) {
    // Without an application name the system looks in the program's own
    // folder first, where GrabView.exe lies.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return false;
    CScopedHandle thread(started.hThread);
    CScopedHandle process(started.hProcess);
    if (!m_notify) return true;
    // A picture that could not be taken or saved shows only in the program's
    // status, long after this returns; a waiter of its own tells the window,
    // which never waits for it.
    std::thread([process = std::move(process), notify = m_notify, word = m_eventWord] {
        WaitForSingleObject(process.Get(), INFINITE);
        DWORD status = 0;
        if (GetExitCodeProcess(process.Get(), &status) && status != 0)
            PostMessageW(notify, kWmActionFailed, word, LPARAM(status));
    }).detach();
    return true;
}
