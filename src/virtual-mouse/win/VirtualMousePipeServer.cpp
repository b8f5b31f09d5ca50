#include "virtual-mouse/win/VirtualMousePipeServer.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/VirtualMouseWire.h"
#include "virtual-mouse/win/ConsoleLines.h"

namespace {

struct ConnectionStart {
    CVirtualMousePipeServer* server;
    CScopedFile pipe;
    int id;
};

CScopedFile MakePipeInstance(const std::wstring& path, bool first) {
    DWORD open = PIPE_ACCESS_DUPLEX | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
    // Only local clients: the device belongs to this machine.
    DWORD mode = PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS;
    return CScopedFile(::CreateNamedPipeW(path.c_str(), open, mode, PIPE_UNLIMITED_INSTANCES,
                                          DWORD(kVirtualMouseMaxMessage), DWORD(kVirtualMouseMaxMessage), 0, nullptr));
}

}  // namespace

CVirtualMousePipeServer::CVirtualMousePipeServer(CVirtualMouseService& service, std::wstring pipePath)
    : service_(service), pipePath_(std::move(pipePath)) {
    quit_.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
}

bool CVirtualMousePipeServer::Claim() {
    // One device per pipe name. The first-instance flag says so on Windows;
    // a named mutex makes sure of it where that flag is not honoured.
    std::wstring mutexName = L"Local\\Q7TVirtualMouse-" + pipePath_.substr(pipePath_.find_last_of(L'\\') + 1);
    running_.Reset(::CreateMutexW(nullptr, FALSE, mutexName.c_str()));
    bool another = !running_ || ::GetLastError() == ERROR_ALREADY_EXISTS;
    if (!another) firstPipe_ = MakePipeInstance(pipePath_, true);
    if (!firstPipe_) {
        PrintLine(stderr, "VirtualMouse: cannot serve " + Narrow(pipePath_) +
                              ": another virtual mouse runs there (error " + std::to_string(::GetLastError()) + ")");
        return false;
    }
    return true;
}

bool CVirtualMousePipeServer::Run() {
    // The listener goes on until the process ends; its handle is not needed.
    CScopedHandle listener(::CreateThread(nullptr, 0, ListenThread, this, 0, nullptr));
    if (!listener) return false;
    ::WaitForSingleObject(quit_.Get(), INFINITE);
    return true;
}

DWORD WINAPI CVirtualMousePipeServer::ListenThread(LPVOID self) {
    static_cast<CVirtualMousePipeServer*>(self)->Listen();
    return 0;
}

void CVirtualMousePipeServer::Listen() {
    // Each connection gets its own thread, so the program's requests never
    // wait for a script's. The next instance is made before the connected
    // one is handed over: once its thread runs, a client that connects and
    // leaves at once has its instance closed, and with no other instance
    // made yet the pipe would not exist for a moment; a client opening it
    // then is told it is not there, instead of waiting its turn.
    CScopedFile p = std::move(firstPipe_);
    for (;;) {
        BOOL connected = ::ConnectNamedPipe(p.Get(), nullptr) || ::GetLastError() == ERROR_PIPE_CONNECTED;
        CScopedFile next;
        while (!(next = MakePipeInstance(pipePath_, false))) ::Sleep(100);
        if (connected) {
            // The connection's thread owns the start, and with it the
            // instance; when no thread starts, both go here.
            auto start = std::make_unique<ConnectionStart>(ConnectionStart{this, std::move(p), service_.Connect()});
            CScopedHandle thread(::CreateThread(nullptr, 0, ConnectionThread, start.get(), 0, nullptr));
            if (thread) static_cast<void>(start.release());
        }
        p = std::move(next);
    }
}

DWORD WINAPI CVirtualMousePipeServer::ConnectionThread(LPVOID argument) {
    std::unique_ptr<ConnectionStart> start(static_cast<ConnectionStart*>(argument));
    start->server->Serve(std::move(start->pipe), start->id);
    return 0;
}

void CVirtualMousePipeServer::Serve(CScopedFile pipe, int id) {
    const VirtualMouseClient client{id, reinterpret_cast<std::uintptr_t>(pipe.Get())};
    std::vector<std::uint8_t> request;
    std::uint8_t chunk[4096];
    for (;;) {
        request.clear();
        bool whole = false;
        while (!whole) {
            DWORD got = 0;
            BOOL ok = ::ReadFile(pipe.Get(), chunk, sizeof chunk, &got, nullptr);
            request.insert(request.end(), chunk, chunk + got);
            if (ok)
                whole = true;
            else if (::GetLastError() != ERROR_MORE_DATA || request.size() > kVirtualMouseMaxMessage)
                break;
        }
        if (!whole) break;  // the client went away
        VirtualMouseAnswer answer = service_.Handle(request, client);
        DWORD written = 0;
        if (!::WriteFile(pipe.Get(), answer.reply.data(), DWORD(answer.reply.size()), &written, nullptr)) break;
        if (answer.quit) {
            ::FlushFileBuffers(pipe.Get());  // the script reads its answer before the process ends
            ::SetEvent(quit_.Get());
        }
    }
    service_.Disconnect(id);
    ::DisconnectNamedPipe(pipe.Get());
}
