#include "launcher/LaunchRules.h"

#include <string>

#include "platform/ByteOrder.h"
#include "platform/DriverDevice.h"
#include "platform/SharedNames.h"

namespace {
// dbt.h: the arrival event and the device-interface broadcast's layout.
constexpr std::uintptr_t kDeviceArrival = 0x8000;  // DBT_DEVICEARRIVAL
constexpr std::uint32_t kDeviceInterfaceType = 5;  // DBT_DEVTYP_DEVICEINTERFACE
constexpr std::size_t kBroadcastSize = 0;  // dbch_size
constexpr std::size_t kBroadcastType = 4;  // dbch_devicetype
constexpr std::size_t kInterfaceName = 28;  // dbcc_name, after the class GUID at 12

bool IsMouseArrival(std::uintptr_t event, std::span<const std::uint8_t> b) {
    if (event != kDeviceArrival || b.size() <= kInterfaceName || ReadLE32(&b[kBroadcastType]) != kDeviceInterfaceType)
        return false;
    // The name runs to its NUL, within the structure as the system gave its size.
    std::size_t size = ReadLE32(&b[kBroadcastSize]);
    if (size > b.size()) size = b.size();
    std::u16string path;
    for (std::size_t at = kInterfaceName; at + 1 < size; at += 2) {
        char16_t c = char16_t(b[at] | b[at + 1] << 8);
        if (c == 0) break;
        path.push_back(c);
    }
    return ContainsIgnoringCase(path, kMouseHardwareId);
}
}  // namespace

LaunchStep CLaunchRule::Start(bool mousePresent) { return Listening(true, mousePresent); }

LaunchStep CLaunchRule::Listening(bool listening, bool mousePresent) {
    // A launcher that cannot hear the mouse come starts the program at once,
    // which then says that the mouse is not connected, rather than wait for
    // nothing until the session ends.
    if (mousePresent || !listening) {
        started_ = true;
        return LaunchStep::StartProgram;
    }
    return LaunchStep::Wait;
}

LaunchStep CLaunchRule::DeviceChanged(std::uintptr_t event, std::span<const std::uint8_t> broadcast) {
    if (started_ || !IsMouseArrival(event, broadcast)) return LaunchStep::Ignore;
    started_ = true;
    return LaunchStep::StartProgram;
}
