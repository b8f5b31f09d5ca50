// The named pipe of VirtualMouse.exe: a listener thread accepts each client
// and gives it a thread of its own, which passes its request messages to the
// service and writes back the replies, until a quit request is answered.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win/ScopedHandles.h"
#include "virtual-mouse/VirtualMouseService.h"

class CVirtualMousePipeServer {
public:
    CVirtualMousePipeServer(CVirtualMouseService& service, std::wstring pipePath);

    // Takes the pipe for this process. False, with a line on stderr, when
    // another virtual mouse serves it.
    bool Claim();
    // Serves the claimed pipe until a quit request has been answered. False
    // when no listener could start.
    bool Run();

private:
    static DWORD WINAPI ListenThread(LPVOID self);
    static DWORD WINAPI ConnectionThread(LPVOID start);
    void Listen();
    void Serve(CScopedFile pipe, int id);

    CVirtualMouseService& service_;
    std::wstring pipePath_;
    CScopedHandle running_;  // the named mutex that marks the pipe as served, held for the process's life
    CScopedFile firstPipe_;  // until the listener takes it
    CScopedHandle quit_;
};
