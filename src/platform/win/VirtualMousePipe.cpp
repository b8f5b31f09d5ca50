#include "platform/win/VirtualMousePipe.h"

#include "platform/VirtualMouseWire.h"
#include "platform/win/ScopedHandles.h"

std::wstring VirtualMousePipePath() {
    wchar_t name[200] = {};
    DWORD n = ::GetEnvironmentVariableW(L"Q7T_VIRTUAL_MOUSE_PIPE", name, DWORD(std::size(name)));
    std::wstring path = L"\\\\.\\pipe\\";
    path += (n > 0 && n < std::size(name)) ? name : kVirtualMousePipeName;
    return path;
}

HANDLE ConnectVirtualMouse(const std::wstring& pipePath, DWORD waitMs) {
    DWORD start = ::GetTickCount();
    for (;;) {
        CScopedFile pipe(
            ::CreateFileW(pipePath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        if (pipe) {
            DWORD mode = PIPE_READMODE_MESSAGE;
            // The caller owns the connection.
            return ::SetNamedPipeHandleState(pipe.Get(), &mode, nullptr, nullptr) ? pipe.Release() : nullptr;
        }
        // Every instance busy: the process makes the next one as soon as it
        // has taken the last connection.
        if (::GetLastError() != ERROR_PIPE_BUSY) return nullptr;
        DWORD waited = ::GetTickCount() - start;
        if (waited >= waitMs) return nullptr;
        if (!::WaitNamedPipeW(pipePath.c_str(), waitMs - waited)) ::Sleep(10);
    }
}

bool VirtualMouseTransact(HANDLE pipe, const std::vector<std::uint8_t>& request, std::vector<std::uint8_t>& reply) {
    reply.clear();
    DWORD written = 0;
    if (!::WriteFile(pipe, request.data(), DWORD(request.size()), &written, nullptr) || written != request.size())
        return false;
    std::uint8_t chunk[4096];
    for (;;) {
        DWORD got = 0;
        BOOL ok = ::ReadFile(pipe, chunk, sizeof chunk, &got, nullptr);
        reply.insert(reply.end(), chunk, chunk + got);
        if (ok) break;
        if (::GetLastError() != ERROR_MORE_DATA || reply.size() > kVirtualMouseMaxMessage) return false;
    }
    return reply.size() >= 4;
}
