#include "launcher/LaunchRules.h"

#include "platform/DeviceNotification.h"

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
    if (started_ || DecodeDeviceNotification(event, broadcast) != MouseNotification::Arrived) return LaunchStep::Ignore;
    started_ = true;
    return LaunchStep::StartProgram;
}
