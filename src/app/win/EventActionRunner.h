// The system side of the mouse's program actions: PlaySoundW, ShellExecuteW
// and CreateProcess, none of which waits for what it starts.
#pragma once

#include <windows.h>

#include "app/EventActions.h"

// Posted to the runner's window when a program it started ended with a
// status other than 0 (GrabView could not take or save its picture);
// wParam is the event word the program was started for.
constexpr UINT kWmActionFailed = WM_APP + 1;

class CWin32EventActionRunner : public IEventActionRunner {
public:
    // `notify`, when given, receives kWmActionFailed with `eventWord` for a
    // started program that ends in failure.
    explicit CWin32EventActionRunner(HWND notify = nullptr, WPARAM eventWord = 0)
        : m_notify(notify), m_eventWord(eventWord) {}

    bool PlaySoundFile(const std::u16string& path) override;
    bool Open(const std::u16string& path) override;
    bool Run(const std::string& command) override;

private:
    HWND m_notify;
    WPARAM m_eventWord;
};
