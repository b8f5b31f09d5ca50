// What a device notification says of the mouse: the main window and the
// log-on launcher both read it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DeviceBroadcast.h"
#include "platform/DeviceNotification.h"

namespace {

TEST(DeviceNotifications, MouseDevicePaths) {
    EXPECT_TRUE(IsMouseDevicePath(u"\\\\?\\USB#VID_3F1C&PID_6B02#5&1a2b&0&2#{a5dcbf10-6530-11d2-901f-00c04fb951ed}"));
    EXPECT_TRUE(IsMouseDevicePath(u"\\\\?\\usb#vid_3f1c&pid_6b02&mi_01#6&abc"));
    EXPECT_FALSE(IsMouseDevicePath(u"\\\\?\\USB#VID_3F1C&PID_6B03#5"));
    EXPECT_FALSE(IsMouseDevicePath(u"\\\\?\\USB#VID_046D&PID_C52B#5"));
    EXPECT_FALSE(IsMouseDevicePath(u""));
}

TEST(DeviceNotifications, OnlyTheMouseInterfaceArrivingOrLeavingCounts) {
    const std::u16string mouse = u"\\\\?\\USB#vid_3f1c&pid_6b02#5&2c1e&0&1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
    const std::u16string other = u"\\\\?\\USB#VID_046D&PID_C077#1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
    struct Case {
        std::uintptr_t event;
        std::vector<std::uint8_t> bytes;
        MouseNotification expected;
    } cases[] = {
        {0x8000, Broadcast(5, mouse), MouseNotification::Arrived},
        {0x8004, Broadcast(5, mouse), MouseNotification::Removed},
        {0x8001, Broadcast(5, mouse), MouseNotification::None},  // query remove
        {0x0007, Broadcast(5, mouse), MouseNotification::None},  // devnodes changed
        {0x8000, Broadcast(2, mouse), MouseNotification::None},  // a volume, not an interface
        {0x8000, Broadcast(5, other), MouseNotification::None},
        {0x8000, Broadcast(5, mouse, 28 + 2 * 12), MouseNotification::None},  // size cuts the name before the ID
        {0x8000, Broadcast(5, mouse, 0xFFFFFFFF), MouseNotification::Arrived},  // a size past the end is cut to it
        {0x8000, Broadcast(5, u""), MouseNotification::None},
        {0x8000, std::vector<std::uint8_t>(28, 0), MouseNotification::None},
        {0x8000, {}, MouseNotification::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeDeviceNotification(c.event, c.bytes), c.expected) << c.event << " " << c.bytes.size();
}

}  // namespace
