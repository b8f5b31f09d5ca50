// The system side of the mouse's program actions: PlaySoundW, ShellExecuteW
// and WinExec, none of which waits for what it starts.
#pragma once

#include "app/EventActions.h"

class CWin32EventActionRunner : public IEventActionRunner {
public:
    void PlaySoundFile(const std::u16string& path) override;
    void Open(const std::u16string& path) override;
    void Run(const std::string& command) override;
};
