#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "buttons/KeyCombination.h"
#include "keys/KeyNames.h"

namespace {

constexpr std::uint32_t kTab = 0x09, kEnter = 0x0D, kEscape = 0x1B, kSpace = 0x20, kC = 0x43, kLeftShift = 0xA0,
                        kLeftCtrl = 0xA2, kLeftAlt = 0xA4, kLeftWin = 0x5B;

struct Step {
    enum { Press, Release, Toggle } what;
    std::uint32_t key;
    ComboStop focus;
};
Step Down(std::uint32_t key, ComboStop focus = ComboStop::Key) { return {Step::Press, key, focus}; }
Step Up(std::uint32_t key) { return {Step::Release, key, ComboStop::Key}; }
Step Tick(ComboStop box) { return {Step::Toggle, 0, box}; }

struct Case {
    std::string name;
    std::vector<Step> steps;
    ComboKeyResult last;  // of the last step
    ModifierBoxes boxes;
    std::uint32_t key;
};

}  // namespace

TEST(CombinationKeys, EachKeyRecordsMovesOrPresses) {
    using enum ComboStop;
    using enum ComboCommand;
    const ModifierBoxes none{}, ctrl{.ctrl = true}, shift{.shift = true}, alt{.alt = true}, win{.win = true};
    const Case cases[] = {
        {"Tab moves from the key box to OK", {Down(kTab)}, {MoveFocus, Ok}, none, 0},
        {"Tab from Cancel reaches the boxes", {Down(kTab, Close)}, {MoveFocus, Ctrl}, none, 0},
        {"Tab from the last box comes round", {Down(kTab, Win)}, {MoveFocus, Key}, none, 0},
        {"Ctrl+Tab is recorded", {Down(kLeftCtrl), Down(kTab)}, {Recorded, Key}, ctrl, kTab},
        {"Win+Tab is recorded", {Down(kLeftWin), Down(kTab)}, {Recorded, Key}, win, kTab},
        {"Alt+Esc is recorded", {Down(kLeftAlt), Down(kEscape)}, {Recorded, Key}, alt, kEscape},
        {"Enter alone is recorded", {Down(kEnter)}, {Recorded, Key}, none, kEnter},
        {"Space alone is recorded", {Down(kSpace)}, {Recorded, Key}, none, kSpace},
        {"Ctrl+Enter is recorded", {Down(kLeftCtrl), Down(kEnter)}, {Recorded, Key}, ctrl, kEnter},
        {"Shift+Tab moves back and unticks its Shift", {Down(kLeftShift), Down(kTab)}, {MoveFocus, Win}, none, 0},
        {"a repeated Shift is still unticked",
         {Down(kLeftShift), Down(kLeftShift), Down(kTab)},
         {MoveFocus, Win},
         none,
         0},
        {"Shift ticked before stays ticked", {Tick(Shift), Down(kLeftShift), Down(kTab)}, {MoveFocus, Win}, shift, 0},
        {"Shift of a recorded key stays ticked", {Down(kLeftShift), Down(kC), Down(kTab)}, {MoveFocus, Win}, shift, kC},
        {"a released Ctrl leaves its box and Tab moves",
         {Down(kLeftCtrl), Up(kLeftCtrl), Down(kTab)},
         {MoveFocus, Ok},
         ctrl,
         0},
        {"a release records nothing", {Down(kC), Up(kEnter)}, {None, Key}, none, kC},
        {"Enter on OK presses it", {Down(kEnter, Ok)}, {Press, Ok}, none, 0},
        {"Space on Cancel presses it", {Down(kSpace, Close)}, {Press, Close}, none, 0},
        {"Esc on OK cancels", {Down(kEscape, Ok)}, {Cancel, Ok}, none, 0},
        {"Esc on a box cancels", {Down(kEscape, Alt)}, {Cancel, Alt}, none, 0},
        {"keys on OK are not recorded", {Down(kLeftShift, Ok), Down(kC, Ok)}, {None, Key}, none, 0},
        {"Ctrl+Tab on OK does nothing", {Down(kLeftCtrl, Ok), Down(kTab, Ok)}, {None, Key}, none, 0},
        {"Space on a box ticks it", {Down(kSpace, Ctrl)}, {Press, Ctrl}, ctrl, 0},
        {"Tab alone: Ctrl+Tab, then Ctrl unticked",
         {Down(kLeftCtrl), Down(kTab), Up(kTab), Up(kLeftCtrl), Down(kEnter, Ctrl)},
         {Press, Ctrl},
         none,
         kTab},
    };
    for (const Case& c : cases) {
        CombinationKeys keys;
        ComboKeyResult last;
        for (const Step& s : c.steps) {
            if (s.what == Step::Toggle)
                keys.ToggleBox(s.focus);
            else
                last = keys.OnKey(s.key, s.what == Step::Release, s.focus);
        }
        EXPECT_EQ(last.command, c.last.command) << c.name;
        if (last.command != None) {
            EXPECT_EQ(last.stop, c.last.stop) << c.name;
        }
        const ModifierBoxes& b = keys.Boxes();
        EXPECT_EQ(b.ctrl, c.boxes.ctrl) << c.name;
        EXPECT_EQ(b.shift, c.boxes.shift) << c.name;
        EXPECT_EQ(b.alt, c.boxes.alt) << c.name;
        EXPECT_EQ(b.win, c.boxes.win) << c.name;
        EXPECT_EQ(keys.LastKey(), c.key) << c.name;
    }
}

TEST(CombinationKeys, TabGoesRoundTheStopsBothWays) {
    using enum ComboStop;
    const ComboStop order[] = {Key, Ok, Close, Ctrl, Alt, Shift, Win};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(NextComboStop(order[i], false), order[(i + 1) % 7]) << i;
        EXPECT_EQ(NextComboStop(order[(i + 1) % 7], true), order[i]) << i;
    }
}

TEST(CombinationKeys, TheCombinationHoldsTheBoxesAndTheKey) {
    CombinationKeys keys;
    keys.OnKey(kLeftCtrl, false, ComboStop::Key);
    keys.OnKey(kTab, false, ComboStop::Key);
    const KeyCombination combination = keys.Combination();
    EXPECT_EQ(combination.modifiers, kModCtrl);
    EXPECT_EQ(combination.keyCode, kTab);
    EXPECT_TRUE(IsCombinationSet(combination));
}
