#include "platform/DeviceNotification.h"

#include <cstddef>
#include <string>

#include "platform/ByteOrder.h"
#include "platform/DriverDevice.h"
#include "platform/SharedNames.h"

namespace {
// dbt.h: the events and the broadcast layout read here.
constexpr std::uintptr_t kDeviceArrival = 0x8000;  // DBT_DEVICEARRIVAL
constexpr std::uintptr_t kDeviceRemoveComplete = 0x8004;  // DBT_DEVICEREMOVECOMPLETE
constexpr std::uint32_t kDeviceInterfaceType = 5;  // DBT_DEVTYP_DEVICEINTERFACE
constexpr std::size_t kBroadcastSize = 0;  // dbch_size
constexpr std::size_t kBroadcastType = 4;  // dbch_devicetype
constexpr std::size_t kInterfaceName = 28;  // dbcc_name, after the class GUID at 12
}  // namespace

bool IsMouseDevicePath(std::u16string_view devicePath) { return ContainsIgnoringCase(devicePath, kMouseHardwareId); }

MouseNotification DecodeDeviceNotification(std::uintptr_t event, std::span<const std::uint8_t> b) {
    if (event != kDeviceArrival && event != kDeviceRemoveComplete) return MouseNotification::None;
    if (b.size() <= kInterfaceName || ReadLE32(&b[kBroadcastType]) != kDeviceInterfaceType)
        return MouseNotification::None;
    // The name runs to its NUL, within the structure as the system gave its size.
    std::size_t size = ReadLE32(&b[kBroadcastSize]);
    if (size > b.size()) size = b.size();
    std::u16string path;
    for (std::size_t at = kInterfaceName; at + 1 < size; at += 2) {
        char16_t c = char16_t(b[at] | b[at + 1] << 8);
        if (c == 0) break;
        path.push_back(c);
    }
    if (!IsMouseDevicePath(path)) return MouseNotification::None;
    return event == kDeviceArrival ? MouseNotification::Arrived : MouseNotification::Removed;
}
