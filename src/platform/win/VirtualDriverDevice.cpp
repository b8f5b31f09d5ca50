#include "platform/win/VirtualDriverDevice.h"

#include <cstring>
#include <vector>

#include "platform/ByteOrder.h"
#include "platform/VirtualMouseWire.h"
#include "platform/win/ScopedHandles.h"
#include "platform/win/VirtualMousePipe.h"

namespace {
class Locked {
public:
    explicit Locked(SRWLOCK& lock) : lock_(lock) { ::AcquireSRWLockExclusive(&lock_); }
    ~Locked() { ::ReleaseSRWLockExclusive(&lock_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    SRWLOCK& lock_;
};

bool Answered(const std::vector<std::uint8_t>& reply) {
    std::optional<VirtualMouseMessage> m = DecodeVirtualMouseMessage(reply);
    return m && m->word == 1;
}
}  // namespace

CVirtualDriverDevice::CVirtualDriverDevice() : pipePath_(VirtualMousePipePath()) {}
CVirtualDriverDevice::CVirtualDriverDevice(std::wstring pipePath) : pipePath_(std::move(pipePath)) {}
CVirtualDriverDevice::~CVirtualDriverDevice() { Close(); }

bool CVirtualDriverDevice::Open() {
    // A connection still held from an earlier open is closed rather than leaked.
    Close();
    CScopedHandle connection(ConnectVirtualMouse(pipePath_));
    if (!connection) return false;
    std::vector<std::uint8_t> reply;
    if (!VirtualMouseTransact(connection.Get(), EncodeVirtualMouseRequest(VM_OP_OPEN), reply) || !Answered(reply))
        return false;
    Locked hold(lock_);
    pipe_.store(connection.Release());  // closed by Close()
    return true;
}

bool CVirtualDriverDevice::Control(std::uint32_t code, const void* in, std::size_t inSize, void* out,
                                   std::size_t outSize) {
    if (inSize > kVirtualMouseMaxMessage / 2 || outSize > kVirtualMouseMaxMessage / 2) return false;
    std::uint32_t flags = (in ? VM_CONTROL_HAS_IN : 0) | (out ? VM_CONTROL_HAS_OUT : 0);
    std::vector<std::uint8_t> request = EncodeVirtualMouseRequest(
        VM_OP_CONTROL, {code, flags, std::uint32_t(in ? inSize : 0), std::uint32_t(outSize)}, in, in ? inSize : 0);
    std::vector<std::uint8_t> reply;
    {
        Locked hold(lock_);
        HANDLE h = pipe_.load();
        lost_.store(h && !VirtualMouseTransact(h, request, reply));
        if (!h || lost_.load()) return false;
    }
    if (!Answered(reply)) return false;
    // The driver writes the output buffer it was given, as METHOD_BUFFERED does.
    if (out && outSize) {
        if (reply.size() != 4 + outSize) return false;
        std::memcpy(out, reply.data() + 4, outSize);
    }
    return true;
}

void CVirtualDriverDevice::Close() {
    Locked hold(lock_);
    const CScopedHandle connection(pipe_.exchange(nullptr));
    if (!connection) return;
    std::vector<std::uint8_t> reply;
    // The handle goes either way.
    VirtualMouseTransact(connection.Get(), EncodeVirtualMouseRequest(VM_OP_CLOSE), reply);
}

bool CVirtualDriverDevice::IsDevicePresent(std::u16string_view part) {
    const std::vector<std::uint8_t> request =
        EncodeVirtualMouseRequest(VM_OP_PRESENT, {}, part.data(), part.size() * 2);
    std::vector<std::uint8_t> reply;
    {
        // Asked on the open device's connection when there is one: a new
        // connection costs a pipe instance and a serving thread in the mouse,
        // milliseconds that every Apply would wait for.
        Locked hold(lock_);
        HANDLE open = pipe_.load();
        if (open && VirtualMouseTransact(open, request, reply)) return Answered(reply);
    }
    // With no device open, or its connection broken (the mouse's process
    // ended), on a connection of its own.
    const CScopedHandle connection(ConnectVirtualMouse(pipePath_));
    return connection && VirtualMouseTransact(connection.Get(), request, reply) && Answered(reply);
}
