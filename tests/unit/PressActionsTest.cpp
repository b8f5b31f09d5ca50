// What the virtual mouse sends for a press of a control, by the device code in
// its slot; macros are encoded as the program writes them and played back
// from the slot.
#include <gtest/gtest.h>

#include <vector>

#include "macros/MacroEncoding.h"
#include "virtual-mouse/PressActions.h"

namespace {

using S = InputStep;
constexpr std::int32_t kLeft = std::int32_t(MouseButton::Left), kRight = std::int32_t(MouseButton::Right),
                       kMiddle = std::int32_t(MouseButton::Middle), kBack = std::int32_t(MouseButton::Back),
                       kForward = std::int32_t(MouseButton::Forward);
constexpr std::int32_t kCtrl = 0xA2, kShift = 0xA0, kAlt = 0xA4, kWin = 0x5B;

TEST(PressActions, EveryCodeKindBecomesItsInput) {
    struct Case {
        std::uint32_t code;
        const char* description;
        std::vector<InputStep> steps;
    };
    const Case cases[] = {
        // Keyboard: modifiers down in order, the key, modifiers up in reverse.
        {0x00060100, "keyboard ctrl+c", {{S::KeyDown, kCtrl}, {S::KeyDown, 'C'}, {S::KeyUp, 'C'}, {S::KeyUp, kCtrl}}},
        {0x003D0400, "keyboard alt+f4", {{S::KeyDown, kAlt}, {S::KeyDown, 0x73}, {S::KeyUp, 0x73}, {S::KeyUp, kAlt}}},
        {0x00000800, "keyboard win", {{S::KeyDown, kWin}, {S::KeyUp, kWin}}},
        {0x00570800,
         "keyboard win+keypad +",
         {{S::KeyDown, kWin}, {S::KeyDown, 0x6B}, {S::KeyUp, 0x6B}, {S::KeyUp, kWin}}},
        {0x00040300,
         "keyboard ctrl+shift+a",
         {{S::KeyDown, kCtrl},
          {S::KeyDown, kShift},
          {S::KeyDown, 'A'},
          {S::KeyUp, 'A'},
          {S::KeyUp, kShift},
          {S::KeyUp, kCtrl}}},
        {0x001E0000, "keyboard 1", {{S::KeyDown, '1'}, {S::KeyUp, '1'}}},
        {0x00270000, "keyboard 0", {{S::KeyDown, '0'}, {S::KeyUp, '0'}}},
        // Media keys.
        {0x00CD0003, "media play/pause", {{S::KeyDown, 0xB3}, {S::KeyUp, 0xB3}}},
        {0x00B70003, "media stop", {{S::KeyDown, 0xB2}, {S::KeyUp, 0xB2}}},
        {0x00B60003, "media previous track", {{S::KeyDown, 0xB1}, {S::KeyUp, 0xB1}}},
        {0x00B50003, "media next track", {{S::KeyDown, 0xB0}, {S::KeyUp, 0xB0}}},
        {0x00E90003, "media volume up", {{S::KeyDown, 0xAF}, {S::KeyUp, 0xAF}}},
        {0x00EA0003, "media volume down", {{S::KeyDown, 0xAE}, {S::KeyUp, 0xAE}}},
        {0x00E20003, "media mute", {{S::KeyDown, 0xAD}, {S::KeyUp, 0xAD}}},
        {0x01CD0003, "nothing (code 01CD0003)", {}},  // usage 0x01CD is no media key
        // Mouse buttons and the wheel.
        {0x00F00001, "mouse left", {{S::ButtonDown, kLeft}, {S::ButtonUp, kLeft}}},
        {0x00F10001, "mouse right", {{S::ButtonDown, kRight}, {S::ButtonUp, kRight}}},
        {0x00F20001, "mouse middle", {{S::ButtonDown, kMiddle}, {S::ButtonUp, kMiddle}}},
        {0x00F30001, "mouse back", {{S::ButtonDown, kBack}, {S::ButtonUp, kBack}}},
        {0x00F40001, "mouse forward", {{S::ButtonDown, kForward}, {S::ButtonUp, kForward}}},
        {0x00F50001, "nothing (code 00F50001)", {}},
        {0x00010004, "wheel up", {{S::Wheel, 1}}},
        {0x00020004, "wheel down", {{S::Wheel, -1}}},
        {0x00030004, "nothing (code 00030004)", {}},
        // Program actions are reported, not typed.
        {0x00D30006, "program action, event 4000D300", {}},
        {0x01C90006, "program action, event 4000C900", {}},
        // An empty slot, the fixed slot 3 word and unknown classes.
        {0x00000000, "nothing (code 00000000)", {}},
        {0x00030007, "nothing (code 00030007)", {}},
        {0x12345678, "nothing (code 12345678)", {}},
    };
    CSimulatedMouse::State state;
    for (const Case& c : cases) {
        PressPlan plan = PlanPress(c.code, state);
        EXPECT_EQ(plan.description, c.description) << std::hex << c.code;
        EXPECT_EQ(plan.steps, c.steps) << std::hex << c.code;
        EXPECT_EQ(plan.repeat, 1u) << std::hex << c.code;
        EXPECT_TRUE(plan.finally.empty()) << std::hex << c.code;
        EXPECT_EQ(plan.eventWord.has_value(), (c.code & 0xFF) == 0x06) << std::hex << c.code;
    }
    EXPECT_EQ(PlanPress(0x00D30006, state).eventWord, 0x4000D300u);
}

struct MacroCase {
    const char* what;
    std::uint32_t repeat;
    std::vector<std::uint32_t> events;
    const char* description;
    std::vector<InputStep> steps;
    unsigned plays;
    std::vector<InputStep> finally;
};

TEST(PressActions, MacrosPlayFromTheirSlotWithPausesAndRepeat) {
    auto down = [](std::uint32_t key) { return MakeMacroEvent(EV_KEY_DOWN, key); };
    auto up = [](std::uint32_t key) { return MakeMacroEvent(EV_KEY_UP, key); };
    auto wait = [](std::uint32_t ms) { return MakeMacroEvent(EV_DELAY, ms); };
    const MacroCase cases[] = {
        {"press, folded pause, release",
         1,
         {down('A'), wait(100), up('A')},
         "macro slot 3, 3 events, repeat 1",
         {{S::KeyDown, 'A'}, {S::Pause, 100}, {S::KeyUp, 'A'}},
         1,
         {}},
        {"long pauses in each unit",
         4,
         {down('B'), wait(5000), up('B'), wait(2000000), down('C'), wait(4000000), up('C')},
         "macro slot 3, 7 events, repeat 4",
         {{S::KeyDown, 'B'},
          {S::Pause, 5000},
          {S::KeyUp, 'B'},
          {S::Pause, 2000000},
          {S::KeyDown, 'C'},
          {S::Pause, 4000000},
          {S::KeyUp, 'C'}},
         4,
         {}},
        {"a leading pause counts in 100 ms",
         1,
         {wait(700), down('D'), up('D')},
         "macro slot 3, 3 events, repeat 1",
         {{S::Pause, 700}, {S::KeyDown, 'D'}, {S::KeyUp, 'D'}},
         1,
         {}},
        {"mouse buttons in a macro",
         2,
         {down(0x01), up(0x01), down(0x02), up(0x02), down(0x04), up(0x04)},
         "macro slot 3, 6 events, repeat 2",
         {{S::ButtonDown, kLeft},
          {S::ButtonUp, kLeft},
          {S::ButtonDown, kRight},
          {S::ButtonUp, kRight},
          {S::ButtonDown, kMiddle},
          {S::ButtonUp, kMiddle}},
         2,
         {}},
        {"a single key press is let go at the end",
         kSingleKeyRepeat,
         {down(0xA0)},
         "macro slot 3, 1 events, repeat 1",
         {{S::KeyDown, 0xA0}},
         1,
         {{S::KeyUp, 0xA0}}},
        {"keys left down are let go in reverse",
         1,
         {down(0xA2), down('V'), wait(30), up('V')},
         "macro slot 3, 4 events, repeat 1",
         {{S::KeyDown, 0xA2}, {S::KeyDown, 'V'}, {S::Pause, 30}, {S::KeyUp, 'V'}},
         1,
         {{S::KeyUp, 0xA2}}},
        {"a pause too long for the mouse is lost",
         1,
         {down('E'), wait(7000000), up('E')},
         "macro slot 3, 2 events, repeat 1",
         {{S::KeyDown, 'E'}, {S::KeyUp, 'E'}},
         1,
         {}},
        {"no events", 9, {}, "macro slot 3, 0 events, repeat 9", {}, 9, {}},
    };
    for (const MacroCase& c : cases) {
        MacroRecord record = MacroRecord::Build(1, u"m", c.repeat, c.events);
        MacroBuffer buffer{};
        const std::size_t entries = EncodeMacro(record, buffer);
        CSimulatedMouse::State state;
        std::copy(buffer.begin(), buffer.end(), state.macroSlots[2].begin());
        PressPlan plan = PlanPress(MacroDeviceCode(3, entries), state);
        EXPECT_EQ(plan.description, c.description) << c.what;
        EXPECT_EQ(plan.steps, c.steps) << c.what;
        EXPECT_EQ(plan.repeat, c.plays) << c.what;
        EXPECT_EQ(plan.finally, c.finally) << c.what;
        EXPECT_FALSE(plan.eventWord) << c.what;
    }
}

TEST(PressActions, AMacroCodeReadsOnlyItsEntriesAndItsSlot) {
    CSimulatedMouse::State state;
    // Slot 2: repeat 1, press A, release A, then a stray press B beyond the count.
    const std::uint8_t image[] = {0x00, 0x01, 0x01, 0x04, 0x81, 0x04, 0x01, 0x05};
    std::copy(std::begin(image), std::end(image), state.macroSlots[1].begin());
    EXPECT_EQ(PlanPress(MacroDeviceCode(2, 3), state).steps,
              (std::vector<InputStep>{{S::KeyDown, 'A'}, {S::KeyUp, 'A'}}));
    EXPECT_EQ(PlanPress(MacroDeviceCode(2, 4), state).steps.size(), 3u);

    // A full buffer: 256 entries wrap to 0 in the code's top byte and are all read.
    state.macroSlots[0][0] = 0x00;
    state.macroSlots[0][1] = 0x01;
    for (std::size_t k = 1; k < 256; ++k) {
        state.macroSlots[0][2 * k] = (k % 2) ? 0x01 : 0x81;
        state.macroSlots[0][2 * k + 1] = 0x04;
    }
    PressPlan full = PlanPress(MacroDeviceCode(1, 256), state);
    EXPECT_EQ(full.steps.size(), 255u);
    EXPECT_EQ(full.description, "macro slot 1, 255 events, repeat 1");
    EXPECT_EQ(full.finally, (std::vector<InputStep>{{S::KeyUp, 'A'}}));

    // A long pause whose count entry lies beyond the count is not read.
    state.macroSlots[3][0] = 0x00;
    state.macroSlots[3][1] = 0x01;
    state.macroSlots[3][2] = 0x00;
    state.macroSlots[3][3] = kUnit100ms;
    state.macroSlots[3][4] = 0x00;
    state.macroSlots[3][5] = 0x05;
    EXPECT_TRUE(PlanPress(MacroDeviceCode(4, 2), state).steps.empty());
    EXPECT_EQ(PlanPress(MacroDeviceCode(4, 3), state).steps, (std::vector<InputStep>{{S::Pause, 500}}));

    // Slots outside 1..7 play nothing.
    for (unsigned slot : {0u, 8u, 255u}) {
        PressPlan plan = PlanPress(0x00000009u | slot << 16 | 2u << 24, state);
        EXPECT_TRUE(plan.steps.empty()) << slot;
        EXPECT_EQ(plan.description, "macro slot " + std::to_string(slot) + ": no such slot");
    }
}

TEST(PressActions, UsagesMapBackToTheKeysThatSendThem) {
    struct Case {
        std::uint8_t usage, key;
    };
    const Case cases[] = {{0x04, 'A'},  {0x1D, 'Z'},  {0x1E, '1'},  {0x27, '0'},  {0x3A, 0x70}, {0x28, 0x0D},
                          {0xE0, 0xA2}, {0xE1, 0xA0}, {0xE2, 0xA4}, {0xE3, 0x5B}, {0x00, 0},    {0xFF, 0}};
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyForUsage(c.usage), c.key) << int(c.usage);
}

}  // namespace
