// The log-on launcher's steps: at start with or without the mouse and with or
// without the arrival notification, and on each device notification Windows
// may send while it waits, the program started once at most.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DeviceBroadcast.h"
#include "launcher/LaunchRules.h"

namespace {

TEST(LaunchRule, TheProgramStartsAtOnceUnlessTheLauncherCanWaitForTheMouse) {
    struct Case {
        bool presentAtStart, listening, presentWhenListening;
        LaunchStep atStart, whenListening;
    } cases[] = {
        {true, false, false, LaunchStep::StartProgram, LaunchStep::StartProgram},  // no second look
        {false, true, false, LaunchStep::Wait, LaunchStep::Wait},
        // Plugged in between the two looks, before the launcher listened.
        {false, true, true, LaunchStep::Wait, LaunchStep::StartProgram},
        // Unable to hear the mouse arrive, it does not wait for ever: the
        // program says that the mouse is not connected.
        {false, false, false, LaunchStep::Wait, LaunchStep::StartProgram},
    };
    for (const Case& c : cases) {
        CLaunchRule rule;
        LaunchStep step = rule.Start(c.presentAtStart);
        EXPECT_EQ(step, c.atStart) << c.presentAtStart << c.listening << c.presentWhenListening;
        if (step == LaunchStep::Wait) {
            EXPECT_EQ(rule.Listening(c.listening, c.presentWhenListening), c.whenListening)
                << c.presentAtStart << c.listening << c.presentWhenListening;
        }
    }
}

const std::u16string kMouse = u"\\\\?\\USB#vid_3f1c&pid_6b02#5&2c1e&0&1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
const std::u16string kOther = u"\\\\?\\USB#VID_046D&PID_C077#1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

TEST(LaunchRule, WhileWaitingOnlyTheMouseInterfaceArrivingStartsTheProgram) {
    struct Case {
        std::uintptr_t event;
        std::vector<std::uint8_t> bytes;
        LaunchStep expected;
    } cases[] = {
        {0x8000, Broadcast(5, kMouse), LaunchStep::StartProgram},
        {0x8000, Broadcast(5, u"\\\\?\\USB#VID_3F1C&PID_6B02#Q7TVIRTUAL0001#{x}"), LaunchStep::StartProgram},
        {0x8004, Broadcast(5, kMouse), LaunchStep::Ignore},  // removed
        {0x8001, Broadcast(5, kMouse), LaunchStep::Ignore},  // query remove
        {0x0007, {}, LaunchStep::Ignore},  // devnodes changed, no broadcast
        {0x8000, Broadcast(2, kMouse), LaunchStep::Ignore},  // a volume, not an interface
        {0x8000, Broadcast(5, kOther), LaunchStep::Ignore},
        {0x8000, Broadcast(5, kMouse, 28 + 2 * 12), LaunchStep::Ignore},  // size cuts the name before the ID
        {0x8000, Broadcast(5, kMouse, 0xFFFFFFFF), LaunchStep::StartProgram},  // a size past the end is cut to it
        {0x8000, Broadcast(5, u""), LaunchStep::Ignore},
        {0x8000, std::vector<std::uint8_t>(28, 0), LaunchStep::Ignore},
        {0x8000, {}, LaunchStep::Ignore},
    };
    for (const Case& c : cases) {
        CLaunchRule rule;
        ASSERT_EQ(rule.Start(false), LaunchStep::Wait);
        ASSERT_EQ(rule.Listening(true, false), LaunchStep::Wait);
        EXPECT_EQ(rule.DeviceChanged(c.event, c.bytes), c.expected) << c.event << " " << c.bytes.size();
    }
}

TEST(LaunchRule, TheProgramStartsOnceWhateverArrivesAfter) {
    const std::vector<std::uint8_t> arrival = Broadcast(5, kMouse);
    CLaunchRule waited;
    ASSERT_EQ(waited.Start(false), LaunchStep::Wait);
    ASSERT_EQ(waited.Listening(true, false), LaunchStep::Wait);
    EXPECT_EQ(waited.DeviceChanged(0x8000, Broadcast(5, kOther)), LaunchStep::Ignore);
    EXPECT_EQ(waited.DeviceChanged(0x8000, arrival), LaunchStep::StartProgram);
    EXPECT_EQ(waited.DeviceChanged(0x8000, arrival), LaunchStep::Ignore);

    CLaunchRule present;
    ASSERT_EQ(present.Start(true), LaunchStep::StartProgram);
    EXPECT_EQ(present.DeviceChanged(0x8000, arrival), LaunchStep::Ignore);

    CLaunchRule pluggedBetween;
    ASSERT_EQ(pluggedBetween.Start(false), LaunchStep::Wait);
    ASSERT_EQ(pluggedBetween.Listening(true, true), LaunchStep::StartProgram);
    EXPECT_EQ(pluggedBetween.DeviceChanged(0x8000, arrival), LaunchStep::Ignore);
}

}  // namespace
