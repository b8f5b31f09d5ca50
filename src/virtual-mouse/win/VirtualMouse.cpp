// VirtualMouse.exe: the virtual mouse process. Run without a command it hosts
// one simulated mouse and its driver for the programs on this machine, on the
// named pipe of VirtualMousePipePath(); with a command (plug, unplug, press N,
// state, quit) it asks the running one and prints its answer.
//
// What the process does in the driver's place: it answers every control code
// with the simulated mouse, appends each request to the log, releases the
// registered program's event semaphore once per queued event (duplicating the
// handle value the program gave on register out of the program's process), and
// announces plugging and unplugging to the program's main window and the
// log-on launcher's waiting window as WM_DEVICECHANGE with the mouse's
// device-interface path. The service (VirtualMouseService.h) decides all of
// that; this file, the pipe server and the host only carry it out on Windows.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/win/ScopedHandles.h"
#include "platform/win/VirtualMousePipe.h"
#include "virtual-mouse/VirtualMouseService.h"
#include "virtual-mouse/VirtualMouseText.h"
#include "virtual-mouse/win/ConsoleLines.h"
#include "virtual-mouse/win/VirtualMousePipeServer.h"
#include "virtual-mouse/win/Win32VirtualMouseHost.h"

namespace {

// How long the driver takes to accept opens after the mouse is plugged in:
// Q7T_VIRTUAL_MOUSE_SETTLE_MS, 1000 ms when unset.
ULONGLONG SettleMs() {
    wchar_t value[32] = {};
    DWORD n = ::GetEnvironmentVariableW(L"Q7T_VIRTUAL_MOUSE_SETTLE_MS", value, DWORD(std::size(value)));
    if (n == 0 || n >= std::size(value)) return 1000;
    return std::wcstoull(value, nullptr, 10);
}

std::wstring LogPath() {
    wchar_t value[MAX_PATH] = {};
    DWORD n = ::GetEnvironmentVariableW(L"Q7T_VIRTUAL_MOUSE_LOG", value, MAX_PATH);
    if (n > 0 && n < MAX_PATH) return value;
    wchar_t exe[MAX_PATH] = {};
    DWORD len = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe, len);
    std::size_t slash = path.find_last_of(L"\\/");
    return (slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1)) + L"VirtualMouse.log";
}

// The device itself, until a quit request is answered.
int RunDevice(bool plugged, const std::wstring& pipePath, const std::wstring& logPath) {
    // Never destroyed: connection threads may still be inside them when the
    // process ends.
    auto* host = new CWin32VirtualMouseHost();
    auto* service = new CVirtualMouseService(*host, plugged, SettleMs());
    auto* server = new CVirtualMousePipeServer(*service, pipePath);
    if (!server->Claim()) return 1;
    if (!host->OpenLog(logPath))
        PrintLine(stderr, "VirtualMouse: cannot open the log " + Narrow(logPath) + "; requests are not logged");
    PrintLine(stdout, "VirtualMouse: " + std::string(plugged ? "plugged in" : "unplugged") + ", serving " +
                          Narrow(pipePath) + ", log " + Narrow(logPath));
    if (!server->Run()) return 1;
    PrintLine(stdout, "VirtualMouse: quit");
    return 0;
}

// A script command: one transaction with the running virtual mouse.
int SendCommand(const VirtualMouseCommand& c, const std::wstring& pipePath) {
    std::optional<std::vector<std::uint8_t>> request = VirtualMouseCommandRequest(c);
    if (!request) return 2;
    CScopedHandle pipe(ConnectVirtualMouse(pipePath, 5000));
    if (!pipe) {
        PrintLine(stderr, "VirtualMouse: no virtual mouse runs on " + Narrow(pipePath));
        return 1;
    }
    std::vector<std::uint8_t> reply;
    bool ok = VirtualMouseTransact(pipe.Get(), *request, reply);
    pipe.Reset();
    std::optional<std::string> answer = ok ? VirtualMouseCommandAnswer(reply) : std::nullopt;
    if (!answer) {
        PrintLine(stderr, "VirtualMouse: the virtual mouse on " + Narrow(pipePath) + " did not answer");
        return 1;
    }
    PrintLine(stdout, *answer);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Plain line ends for the scripts that read the output.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> args(argv + 1, argv + argc);
    VirtualMouseCommand c = ParseVirtualMouseCommand(args);
    if (c.kind == VirtualMouseCommand::Invalid) {
        PrintLine(stderr, "VirtualMouse: " + c.error);
        std::fputs(kVirtualMouseUsage, stderr);
        return 2;
    }
    std::wstring pipePath = VirtualMousePipePath();
    if (c.kind != VirtualMouseCommand::Run) return SendCommand(c, pipePath);
    return RunDevice(!c.startUnplugged, pipePath, LogPath());
}
