// The system as the virtual mouse's service sees it on Windows: the tick
// count, the request log file, standard output, the registered program's
// event semaphore duplicated out of the program's process, WM_DEVICECHANGE to
// the program's main windows and the log-on launcher's window, and SendInput
// for presses.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win/ScopedHandles.h"
#include "virtual-mouse/VirtualMouseService.h"

class CWin32VirtualMouseHost : public IVirtualMouseHost {
public:
    // Appends to the log at `path`, made when missing. False when it cannot
    // be opened: lines for the log are then dropped.
    bool OpenLog(const std::wstring& path);

    std::uint64_t Milliseconds() override;
    void AppendLog(const std::string& line) override;
    void Note(const std::string& line) override;
    // `client.channel` is the server end of the client's pipe.
    bool HoldSemaphore(const VirtualMouseClient& client, std::uint32_t handle) override;
    std::optional<std::uint32_t> ReleaseSemaphore() override;
    void DropSemaphore() override;
    int AnnounceDevice(bool arrived) override;
    bool PlayPress(const PressPlan& plan) override;

private:
    CScopedFile logFile_;
    CScopedHandle semaphore_;  // duplicated into this process
};
