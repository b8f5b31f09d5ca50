// What VirtualMouse.exe does with each message on its pipe, without the pipe:
// it decodes the request (VirtualMouseWire.h), answers it with the simulated
// mouse and driver, and builds the reply. It keeps who holds the device open,
// plugging in and out with the driver's settling time, the request log, the
// registered program's event semaphore and what a press of a control does.
// Portable, so that all of it is tested natively; the Win32 shell in win/
// serves the pipe and lends it the system through IVirtualMouseHost.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "virtual-mouse/PressActions.h"
#include "virtual-mouse/SimulatedMouse.h"

// A client of the pipe as the service sees it.
struct VirtualMouseClient {
    int id;  // from CVirtualMouseService::Connect: who holds the device open
    std::uintptr_t channel;  // the shell's own reference to the connection, handed back to the host
};

// What the service needs from the system it runs on. Every call but
// AnnounceDevice and PlayPress is made with the service's lock held.
class IVirtualMouseHost {
public:
    virtual ~IVirtualMouseHost() = default;
    // Milliseconds on a clock that never goes back.
    virtual std::uint64_t Milliseconds() = 0;
    // One line (without its end) for the request log.
    virtual void AppendLog(const std::string& line) = 0;
    // One line for whoever watches the process (its standard output).
    virtual void Note(const std::string& line) = 0;
    // Takes hold of the event semaphore the program on `client` named by
    // `handle` when it registered. False when it cannot be used; the host
    // notes why.
    virtual bool HoldSemaphore(const VirtualMouseClient& client, std::uint32_t handle) = 0;
    // Releases the held semaphore once: nothing when done, the system's error
    // code when not.
    virtual std::optional<std::uint32_t> ReleaseSemaphore() = 0;
    // Lets go of the held semaphore.
    virtual void DropSemaphore() = 0;
    // Tells the program's main windows that the mouse arrived or was removed,
    // as Windows does; how many took the notice.
    virtual int AnnounceDevice(bool arrived) = 0;
    // Sends the press's input into the session; false when not all of it went.
    virtual bool PlayPress(const PressPlan& plan) = 0;
};

// A reply for the client, and whether the process ends once it is sent.
struct VirtualMouseAnswer {
    std::vector<std::uint8_t> reply;
    bool quit = false;
};

// Safe to call from every connection's thread at once.
class CVirtualMouseService {
public:
    // `settleMs`: how long the driver refuses to open a mouse just plugged in.
    CVirtualMouseService(IVirtualMouseHost& host, bool plugged, std::uint64_t settleMs);

    // A number for a new connection, unique for the life of the service.
    int Connect();
    // One request message in, its reply out. A message too short to hold an
    // operation, an unknown operation and malformed arguments are refused
    // with a failure reply.
    VirtualMouseAnswer Handle(std::span<const std::uint8_t> request, const VirtualMouseClient& client);
    // The client went away: the device it held is closed, as closing the
    // driver's handle would.
    void Disconnect(int id);

private:
    std::vector<std::uint8_t> Open(int id);
    std::vector<std::uint8_t> Close(int id);
    std::vector<std::uint8_t> Control(std::span<const std::uint8_t> args, const VirtualMouseClient& client);
    std::vector<std::uint8_t> Press(unsigned control, bool logOnly);
    std::vector<std::uint8_t> SetPlugged(bool plugged);
    void DropSemaphore();

    IVirtualMouseHost& host_;
    const std::uint64_t settleMs_;
    const std::uint64_t start_;  // the log's milliseconds count from here

    std::mutex lock_;  // everything below
    CSimulatedMouse mouse_;
    bool plugged_;
    int owner_ = 0;  // the connection that holds the device open
    bool semaphoreHeld_ = false;
    int nextId_ = 0;
    std::uint64_t readyAt_ = 0;  // opens are refused before this (settling after a plug)
};
