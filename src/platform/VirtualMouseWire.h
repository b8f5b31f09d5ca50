// The messages between the virtual mouse process (VirtualMouse.exe) and its
// clients: the program's virtual driver device and the script commands. One
// request message and one reply message per transaction on a message-mode
// named pipe. A request is a 32-bit operation followed by its arguments; a
// reply is a 32-bit status (1 answered yes / succeeded, 0 no / failed)
// followed by the operation's result bytes. All integers little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

enum VirtualMouseOp : std::uint32_t {
    VM_OP_OPEN = 1,  // the driver's device is opened by this connection
    VM_OP_CLOSE = 2,  // and closed again
    VM_OP_CONTROL = 3,  // u32 code, u32 flags, u32 in size, u32 out size, in bytes -> out bytes
    VM_OP_PRESENT = 4,  // UTF-16 search text -> whether a plugged mouse's hardware ID contains it
    VM_OP_PLUG = 16,  // -> UTF-8 text for the script
    VM_OP_UNPLUG = 17,
    VM_OP_PRESS = 18,  // u32 control index 0..6[, u32 1: only log what the press sends]
    VM_OP_STATE = 19,  // -> the state as JSON
    VM_OP_QUIT = 20,
};

// VM_OP_CONTROL flags: which of the caller's buffers were non-null.
constexpr std::uint32_t VM_CONTROL_HAS_IN = 1;
constexpr std::uint32_t VM_CONTROL_HAS_OUT = 2;

// The largest message either side sends (a control request is 16 + 180 bytes,
// the state JSON about 8 KB).
constexpr std::size_t kVirtualMouseMaxMessage = 64 * 1024;

// The pipe is \\.\pipe\ followed by this name, unless Q7T_VIRTUAL_MOUSE_PIPE
// names another one.
constexpr wchar_t kVirtualMousePipeName[] = L"Q7TVirtualMouse";

// The codec of both sides: portable, so that it is tested and fuzzed natively.

// A request: the operation and its 32-bit arguments, then raw bytes.
std::vector<std::uint8_t> EncodeVirtualMouseRequest(std::uint32_t op, std::initializer_list<std::uint32_t> words = {},
                                                    const void* bytes = nullptr, std::size_t size = 0);
// A reply: the status word, then the result bytes.
std::vector<std::uint8_t> EncodeVirtualMouseReply(bool ok, const void* bytes = nullptr, std::size_t size = 0);

struct VirtualMouseMessage {
    std::uint32_t word;  // request: the operation; reply: the status
    std::span<const std::uint8_t> rest;  // arguments or result bytes
};
// Nothing for a message shorter than its first word.
std::optional<VirtualMouseMessage> DecodeVirtualMouseMessage(std::span<const std::uint8_t> message);

// The arguments of VM_OP_CONTROL. `in` is null when the caller passed no input buffer.
struct VirtualMouseControl {
    std::uint32_t code;
    const std::uint8_t* in;
    std::uint32_t inSize;
    std::uint32_t outSize;
    bool hasOut;
};
// Nothing unless the input is all there, the output fits a message, and an
// input size comes with an input buffer.
std::optional<VirtualMouseControl> DecodeVirtualMouseControl(std::span<const std::uint8_t> args);
// VM_OP_PRESS: the control index (0..6), then optionally a word that is 1
// for a press that is only logged, not sent into the session.
struct VirtualMousePress {
    unsigned control;
    bool logOnly;
    bool operator==(const VirtualMousePress&) const = default;
};
std::optional<VirtualMousePress> DecodeVirtualMousePress(std::span<const std::uint8_t> args);
// The search text of VM_OP_PRESENT (UTF-16LE; an odd last byte is ignored).
std::u16string DecodeVirtualMousePresent(std::span<const std::uint8_t> args);
