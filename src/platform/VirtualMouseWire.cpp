#include "platform/VirtualMouseWire.h"

#include <cstring>

#include "platform/ByteOrder.h"

namespace {
constexpr std::size_t kControlHeader = 16;  // code, flags, in size, out size
constexpr unsigned kLastControl = 6;
}  // namespace

std::vector<std::uint8_t> EncodeVirtualMouseRequest(std::uint32_t op, std::initializer_list<std::uint32_t> words,
                                                    const void* bytes, std::size_t size) {
    std::vector<std::uint8_t> r(4 * (1 + words.size()) + size);
    WriteLE32(r.data(), op);
    std::size_t at = 4;
    for (std::uint32_t w : words) {
        WriteLE32(r.data() + at, w);
        at += 4;
    }
    if (size) std::memcpy(r.data() + at, bytes, size);
    return r;
}

std::vector<std::uint8_t> EncodeVirtualMouseReply(bool ok, const void* bytes, std::size_t size) {
    return EncodeVirtualMouseRequest(ok ? 1 : 0, {}, bytes, size);
}

std::optional<VirtualMouseMessage> DecodeVirtualMouseMessage(std::span<const std::uint8_t> message) {
    if (message.size() < 4) return std::nullopt;
    return VirtualMouseMessage{ReadLE32(message.data()), message.subspan(4)};
}

std::optional<VirtualMouseControl> DecodeVirtualMouseControl(std::span<const std::uint8_t> args) {
    if (args.size() < kControlHeader) return std::nullopt;
    VirtualMouseControl c{};
    c.code = ReadLE32(args.data());
    std::uint32_t flags = ReadLE32(args.data() + 4);
    c.inSize = ReadLE32(args.data() + 8);
    c.outSize = ReadLE32(args.data() + 12);
    c.hasOut = (flags & VM_CONTROL_HAS_OUT) != 0;
    bool hasIn = (flags & VM_CONTROL_HAS_IN) != 0;
    if (args.size() - kControlHeader != c.inSize || c.outSize > kVirtualMouseMaxMessage / 2 || (!hasIn && c.inSize))
        return std::nullopt;
    c.in = hasIn ? args.data() + kControlHeader : nullptr;
    return c;
}

std::optional<VirtualMousePress> DecodeVirtualMousePress(std::span<const std::uint8_t> args) {
    if ((args.size() != 4 && args.size() != 8) || ReadLE32(args.data()) > kLastControl) return std::nullopt;
    return VirtualMousePress{unsigned(ReadLE32(args.data())), args.size() == 8 && ReadLE32(args.data() + 4) == 1};
}

std::u16string DecodeVirtualMousePresent(std::span<const std::uint8_t> args) {
    std::u16string text(args.size() / 2, u'\0');
    if (!text.empty()) std::memcpy(text.data(), args.data(), text.size() * 2);
    return text;
}
