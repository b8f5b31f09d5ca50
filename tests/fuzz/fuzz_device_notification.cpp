// A WM_DEVICECHANGE broadcast as any driver may send it: decoding must stay
// within the bytes, whatever size field they carry.
#include <cstdint>
#include <span>

#include "platform/DeviceNotification.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    DecodeDeviceNotification(0x8000, bytes);
    DecodeDeviceNotification(0x8004, bytes);
    return 0;
}
