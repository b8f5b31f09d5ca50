// The system side of the mouse's program actions: PlaySoundW, ShellExecuteW
// and WinExec, none of which waits for what it starts.
#pragma once

#include "app/EventActions.h"

class CWin32EventActionRunner : public IEventActionRunner {
public:
    bool PlaySoundFile(const std::u16string& path) override;
    bool Open(const std::u16string& path) override;
    bool Run(const std::string& command) override;
};
