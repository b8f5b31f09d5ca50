// Q7TTimerTap.dll: a message hook that the probe's `timers` command places on
// the program's window thread. Windows loads it into the program, where it
// notes every timer message the thread takes from its queue, one line each in
// the file beside the library with the extension .log: the tick count, the
// window and the timer's identifier. A scenario that must show that nothing
// happens waits for the ticks of the timer that would have done it.
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "platform/win/ScopedHandles.h"

namespace {

wchar_t g_logPath[MAX_PATH] = {};

void NoteTimer(const MSG& msg) {
    char line[96];
    const int length = std::snprintf(line, sizeof line, "%lu %p %llu\n", GetTickCount(), static_cast<void*>(msg.hwnd),
                                     static_cast<unsigned long long>(msg.wParam));
    const CScopedFile file(CreateFileW(g_logPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    DWORD written = 0;
    WriteFile(file.Get(), line, static_cast<DWORD>(length), &written, nullptr);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK TimerTapProc(int code, WPARAM removal, LPARAM message) {
    const MSG* msg = reinterpret_cast<const MSG*>(message);
    // A message only peeked at comes again when it is taken: count it once.
    if (code == HC_ACTION && removal == PM_REMOVE && msg->message == WM_TIMER && g_logPath[0]) NoteTimer(*msg);
    return CallNextHookEx(nullptr, code, removal, message);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        const DWORD length = GetModuleFileNameW(instance, g_logPath, MAX_PATH);
        wchar_t* dot = length && length < MAX_PATH ? wcsrchr(g_logPath, L'.') : nullptr;
        if (dot && dot + 4 < g_logPath + MAX_PATH)
            wcscpy(dot, L".log");
        else
            g_logPath[0] = 0;
    }
    return TRUE;
}
