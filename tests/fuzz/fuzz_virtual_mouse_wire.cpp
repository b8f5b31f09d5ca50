// A message on the virtual mouse's pipe, from any client: decoding it must stay
// within its bytes, and a control request that decodes must describe exactly
// the bytes it came with.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/VirtualMouseWire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<VirtualMouseMessage> message = DecodeVirtualMouseMessage(std::span<const std::uint8_t>(data, size));
    if (!message) return 0;
    switch (message->word) {
    case VM_OP_CONTROL:
        if (std::optional<VirtualMouseControl> c = DecodeVirtualMouseControl(message->rest)) {
            if (16 + std::size_t(c->inSize) != message->rest.size()) std::abort();
            if (c->in && c->inSize && (c->in[0] != message->rest[16] || c->in[c->inSize - 1] != message->rest.back()))
                std::abort();
        }
        break;
    case VM_OP_PRESS:
        if (std::optional<VirtualMousePress> press = DecodeVirtualMousePress(message->rest);
            press && press->control > 6)
            std::abort();
        break;
    default:
        if (DecodeVirtualMousePresent(message->rest).size() != message->rest.size() / 2) std::abort();
        break;
    }
    return 0;
}
