#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "controls/KeyboardRules.h"

namespace {

using enum ControlKind;
using enum KeyCommand;

TEST(KeyboardRules, CommandForEachKeyAndKind) {
    struct Case {
        ControlKind kind;
        bool grouped;
        KeyStroke stroke;
        KeyCommand command;
    };
    const Case cases[] = {
        // Tab moves between controls from every kind, also out of a text or a list.
        {PushButton, false, {vk::kTab}, NextControl},
        {Edit, false, {vk::kTab}, NextControl},
        {List, false, {vk::kTab, false, true}, PreviousControl},
        {RadioButton, true, {vk::kTab, false, true}, PreviousControl},
        // Ctrl+Tab and Ctrl+Page Down change the page, from wherever the focus is.
        {Slider, false, {vk::kTab, true}, NextPage},
        {Edit, false, {vk::kTab, true, true}, PreviousPage},
        {CheckBox, true, {vk::kPageDown, true}, NextPage},
        {PageTab, true, {vk::kPageUp, true}, PreviousPage},
        // Page Up without Ctrl is the control's (a slider's larger step).
        {Slider, false, {vk::kPageUp}, None},
        // Space and Enter press every button kind; a label opens its menu.
        {PushButton, false, {vk::kSpace}, Activate},
        {PushButton, false, {vk::kEnter}, Activate},
        {CheckBox, true, {vk::kSpace}, Activate},
        {RadioButton, true, {vk::kEnter}, Activate},
        {ProfileTab, true, {vk::kSpace}, Activate},
        {PageTab, true, {vk::kEnter}, Activate},
        {MenuLabel, false, {vk::kEnter}, OpenMenu},
        {MenuLabel, false, {vk::kSpace}, OpenMenu},
        {MenuLabel, false, {vk::kApps}, OpenMenu},
        {MenuLabel, false, {vk::kF10, false, true}, OpenMenu},
        {MenuLabel, false, {vk::kF10}, None},
        {PushButton, false, {vk::kApps}, None},
        // The Menu key and Shift+F10 open a profile tab's or a list's right-click menu.
        {ProfileTab, true, {vk::kApps}, ContextMenu},
        {ProfileTab, true, {vk::kF10, false, true}, ContextMenu},
        {List, false, {vk::kApps}, ContextMenu},
        {List, false, {vk::kF10, false, true}, ContextMenu},
        {List, false, {vk::kF10, true, true}, None},
        {ProfileTab, true, {vk::kF10}, None},
        {PageTab, true, {vk::kApps}, None},
        {Edit, false, {vk::kF10, false, true}, None},
        // A text box, a list and a slider keep Space and Enter.
        {Edit, false, {vk::kSpace}, None},
        {Edit, false, {vk::kEnter}, None},
        {List, false, {vk::kEnter}, None},
        {Slider, false, {vk::kSpace}, None},
        // Arrows move within a group only.
        {RadioButton, true, {vk::kRight}, NextInGroup},
        {RadioButton, true, {vk::kDown}, NextInGroup},
        {RadioButton, true, {vk::kLeft}, PreviousInGroup},
        {CheckBox, true, {vk::kUp}, PreviousInGroup},
        {ProfileTab, true, {vk::kRight}, NextInGroup},
        {PageTab, true, {vk::kLeft}, PreviousInGroup},
        {PushButton, false, {vk::kRight}, None},
        {Slider, false, {vk::kRight}, None},
        {List, false, {vk::kDown}, None},
        {Edit, false, {vk::kLeft}, None},
        // Escape is the window's close button, whatever has the focus.
        {Edit, false, {vk::kEscape}, Close},
        {PushButton, false, {vk::kEscape}, Close},
        // Alt belongs to the system.
        {PushButton, false, {vk::kTab, false, false, true}, None},
        {PushButton, false, {vk::kEnter, false, false, true}, None},
        {PushButton, false, {0x41}, None},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(CommandForKey(c.kind, c.grouped, c.stroke), c.command) << "case " << i;
    }
}

TEST(KeyboardRules, ArrowsChooseInRadioGroupsAndTabsOnly) {
    struct Case {
        ControlKind kind;
        bool chooses;
    };
    const Case cases[] = {{RadioButton, true}, {PageTab, true},    {ProfileTab, true}, {CheckBox, false},
                          {PushButton, false}, {MenuLabel, false}, {Slider, false}};
    for (const Case& c : cases) EXPECT_EQ(ArrowsChoose(c.kind), c.chooses) << int(c.kind);
}

// A window's tab order: two buttons, a group of three with the middle one
// chosen, a hidden button, a group whose chosen member is disabled, a button.
const std::vector<FocusStop> kStops = {
    {true, 0, false},  // 0
    {true, 0, false},  // 1
    {true, 1, false},  // 2
    {true, 1, true},  // 3
    {true, 1, false},  // 4
    {false, 0, false},  // 5 hidden
    {true, 2, false},  // 6
    {false, 2, true},  // 7 chosen but disabled
    {true, 0, false},  // 8
};

TEST(KeyboardRules, TabVisitsEachStopAndEntersGroupsOnce) {
    struct Case {
        int current;
        bool backwards;
        int next;
    };
    const Case cases[] = {
        {-1, false, 0},  // nothing focused: the first control
        {-1, true, 8},  // or, backwards, the last
        {0, false, 1},  {1, false, 3},  // a group is entered at its chosen member
        {2, false, 6},  // and left as a whole, from any member
        {3, false, 6},  {4, false, 6}, {6, false, 8},  // the hidden control is passed over
        {8, false, 0},  // and the order wraps round
        {0, true, 8},   {8, true, 6},  // a chosen member that is disabled: the first available
        {6, true, 3},   {3, true, 1},  {2, true, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextFocusStop(kStops, c.current, c.backwards), c.next)
            << "from " << c.current << (c.backwards ? " backwards" : "");
}

TEST(KeyboardRules, TabWithFewStops) {
    const std::vector<FocusStop> none = {{false, 0, false}, {false, 1, true}};
    EXPECT_EQ(NextFocusStop(none, -1, false), -1);
    EXPECT_EQ(NextFocusStop(std::span<const FocusStop>(), -1, false), -1);
    const std::vector<FocusStop> oneGroup = {{true, 1, false}, {true, 1, true}};
    EXPECT_EQ(NextFocusStop(oneGroup, -1, false), 1);
    EXPECT_EQ(NextFocusStop(oneGroup, 0, false), 0);  // nowhere else to go
    EXPECT_EQ(NextFocusStop(oneGroup, 1, true), 1);
}

TEST(KeyboardRules, ArrowsStepWithinTheGroup) {
    struct Case {
        int current;
        bool backwards;
        int next;
    };
    const Case cases[] = {
        {2, false, 3},   {3, false, 4}, {4, false, 2},  // wraps within the group
        {2, true, 4},    {3, true, 2},  {6, false, 6}, {6, true, 6},  // its only available member stays
        {0, false, 0},  // not in a group
        {-1, false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepInGroup(kStops, c.current, c.backwards), c.next)
            << "from " << c.current << (c.backwards ? " backwards" : "");
}

// Every window that discards keys before translation, side by side: the
// main window and its pages, the combination-key dialog, the macro page;
// each with the focus on every kind of control, on an edit box and on the
// in-place rename of a list row.
TEST(KeyboardRules, KeysEachWindowDiscards) {
    constexpr unsigned kDown = 0x100, kUp = 0x101, kChar = 0x102, kSysDown = 0x104;
    constexpr KeyFilter kFilters[] = {KeyFilter::MainWindow, KeyFilter::CombinationDialog, KeyFilter::MacroPage};
    constexpr ControlKind kOtherKinds[] = {ControlKind::PushButton,  ControlKind::CheckBox,    ControlKind::RadioButton,
                                           ControlKind::PageTab,     ControlKind::ProfileTab,  ControlKind::MenuLabel,
                                           ControlKind::Slider,      ControlKind::SliderThumb, ControlKind::List,
                                           ControlKind::ProgressBar, ControlKind::Picture};
    enum Focus { kControl, kEdit, kRename, kFocusCount };
    struct Case {
        unsigned message;
        std::uintptr_t key;
        bool discarded[kFocusCount][std::size(kFilters)];  // by focus, then in the order of kFilters
    };
    constexpr bool T = true, F = false;
    const Case cases[] = {
        {kDown, 0x0D, {{T, T, T}, {T, T, T}, {F, F, F}}},  // Enter: commits a rename only
        {kUp, 0x0D, {{T, T, T}, {T, T, T}, {F, F, F}}},
        {kDown, 0x1B, {{T, T, T}, {T, T, T}, {F, F, F}}},  // Escape: cancels a rename only
        {kUp, 0x1B, {{T, T, T}, {T, T, T}, {F, F, F}}},
        {kDown, 0x20, {{T, T, T}, {F, F, F}, {F, F, F}}},  // Space: typed in any edit box
        {kUp, 0x20, {{T, T, T}, {F, F, F}, {F, F, F}}},
        {kDown, 0x70, {{F, F, T}, {F, F, T}, {F, F, T}}},  // F1
        {kUp, 0x70, {{F, F, T}, {F, F, T}, {F, F, T}}},
        {kDown, 0x71, {{F, F, F}, {F, F, F}, {F, F, F}}},
        {kDown, 0x09, {{F, F, F}, {F, F, F}, {F, F, F}}},
        {kDown, 0x41, {{F, F, F}, {F, F, F}, {F, F, F}}},
        {kDown, 0x25, {{F, F, F}, {F, F, F}, {F, F, F}}},
        {kChar, 0x0D, {{F, F, F}, {F, F, F}, {F, F, F}}},
        {kChar, 0x20, {{F, F, F}, {F, F, F}, {F, F, F}}},
        {kSysDown, 0x0D, {{F, F, F}, {F, F, F}, {F, F, F}}},
        {kSysDown, 0x1B, {{F, F, F}, {F, F, F}, {F, F, F}}},
        {kSysDown, 0x20, {{F, F, F}, {F, F, F}, {F, F, F}}},
        {kSysDown, 0x70, {{F, F, F}, {F, F, F}, {F, F, F}}},
    };
    for (const Case& c : cases)
        for (std::size_t f = 0; f < std::size(kFilters); ++f) {
            const auto where = [&](const char* focus) {
                return testing::Message()
                       << "filter " << f << ", focus " << focus << ", message " << c.message << ", key " << c.key;
            };
            // Only an edit box can be a rename: any other kind keeps the filter whatever it says.
            for (ControlKind kind : kOtherKinds)
                for (bool rename : {false, true})
                    EXPECT_EQ(IsDiscardedKey(kFilters[f], {kind, rename}, c.message, c.key), c.discarded[kControl][f])
                        << where("control") << " of kind " << int(kind) << (rename ? " (rename)" : "");
            EXPECT_EQ(IsDiscardedKey(kFilters[f], {ControlKind::Edit, false}, c.message, c.key), c.discarded[kEdit][f])
                << where("edit box");
            EXPECT_EQ(IsDiscardedKey(kFilters[f], {ControlKind::Edit, true}, c.message, c.key), c.discarded[kRename][f])
                << where("rename");
        }
}

TEST(KeyboardRules, SliderSteps) {
    struct Case {
        int value;
        ValueRange range;
        unsigned key;
        int next;
    };
    const Case cases[] = {
        {5, {1, 20}, vk::kRight, 6},
        {5, {1, 20}, vk::kUp, 6},
        {5, {1, 20}, vk::kLeft, 4},
        {5, {1, 20}, vk::kDown, 4},
        {20, {1, 20}, vk::kRight, 20},
        {1, {1, 20}, vk::kLeft, 1},
        {100, {0, 255}, vk::kPageUp, 125},
        {100, {0, 255}, vk::kPageDown, 75},
        {250, {0, 255}, vk::kPageUp, 255},
        {10, {0, 255}, vk::kPageDown, 0},
        // A small range still moves a step with Page Up.
        {120, {116, 143}, vk::kPageUp, 122},
        {5, {1, 10}, vk::kPageUp, 6},
        {7, {1, 20}, vk::kHome, 1},
        {7, {1, 20}, vk::kEnd, 20},
        {7, {1, 20}, vk::kSpace, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SliderValueForKey(c.value, c.range, c.key), c.next) << c.value << " key " << c.key;
        EXPECT_EQ(IsSliderKey(c.key), c.key != vk::kSpace) << c.key;
    }
}

}  // namespace
