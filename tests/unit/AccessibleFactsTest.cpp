// What a screen reader is told about a control, from its kind and state.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TestText.h"
#include "platform/AccessibleFacts.h"

namespace {

namespace role = accessible_role;
namespace st = accessible_state;

TEST(AccessibleFacts, RoleStateAndValueByKind) {
    struct Case {
        ControlFacts control;
        std::int32_t role;
        std::int32_t state;
        std::optional<std::u16string> value;
        std::u16string name;
    };
    const Case cases[] = {
        {{.kind = ControlKind::PushButton, .name = u"Apply"}, role::kPushButton, st::kFocusable, {}, u"Apply"},
        {{.kind = ControlKind::PushButton, .name = u"Apply", .disabled = true},
         role::kPushButton,
         st::kUnavailable,
         {},
         u"Apply"},
        // A push button that stays down (recording) is pressed, never checked.
        {{.kind = ControlKind::PushButton, .name = u"Stop", .checked = true},
         role::kPushButton,
         st::kPressed | st::kFocusable,
         {},
         u"Stop"},
        {{.kind = ControlKind::CheckBox, .name = u"Precision"}, role::kCheckButton, st::kFocusable, {}, u"Precision"},
        {{.kind = ControlKind::CheckBox, .name = u"Precision", .checked = true, .focused = true},
         role::kCheckButton,
         st::kChecked | st::kFocusable | st::kFocused,
         {},
         u"Precision"},
        {{.kind = ControlKind::RadioButton, .name = u"500 Hz", .checked = true},
         role::kRadioButton,
         st::kChecked | st::kFocusable,
         {},
         u"500 Hz"},
        // A disabled control is never reported focusable, nor focused.
        {{.kind = ControlKind::RadioButton, .name = u"Cycle", .checked = true, .disabled = true, .focused = true},
         role::kRadioButton,
         st::kChecked | st::kUnavailable,
         {},
         u"Cycle"},
        {{.kind = ControlKind::PageTab, .name = u"Lighting", .checked = true},
         role::kPageTab,
         st::kSelected | st::kSelectable | st::kFocusable,
         {},
         u"Lighting"},
        // The profile selector is a row of tabs; a button page label opens its menu like a button.
        {{.kind = ControlKind::ProfileTab, .name = u"Profile 3", .checked = true},
         role::kPageTab,
         st::kSelected | st::kSelectable | st::kFocusable,
         {},
         u"Profile 3"},
        {{.kind = ControlKind::MenuLabel, .name = u"Button 4: Forward"},
         role::kPushButton,
         st::kFocusable,
         {},
         u"Button 4: Forward"},
        {{.kind = ControlKind::PageTab, .name = u"Macros"},
         role::kPageTab,
         st::kSelectable | st::kFocusable,
         {},
         u"Macros"},
        {{.kind = ControlKind::PageTab, .name = u"Profile 2", .disabled = true},
         role::kPageTab,
         st::kSelectable | st::kUnavailable,
         {},
         u"Profile 2"},
        {{.kind = ControlKind::Slider, .name = u"Speed", .value = u"17"},
         role::kSlider,
         st::kFocusable,
         u"17",
         u"Speed"},
        {{.kind = ControlKind::SliderThumb, .name = u"Speed", .value = u"17"},
         role::kIndicator,
         st::kFocusable,
         u"17",
         u"Speed"},
        // An empty edit still has a value: the empty text.
        {{.kind = ControlKind::Edit, .name = u"Profile name:", .focused = true},
         role::kText,
         st::kFocusable | st::kFocused,
         u"",
         u"Profile name:"},
        {{.kind = ControlKind::Edit, .name = u"Red", .hidden = true, .value = u"255"},
         role::kText,
         st::kFocusable | st::kInvisible,
         u"255",
         u"Red"},
        {{.kind = ControlKind::ProgressBar, .name = u"Writing settings", .disabled = true, .value = u"40%"},
         role::kProgressBar,
         st::kUnavailable,
         u"40%",
         u"Writing settings"},
        // Only sliders, edits and progress bars carry a value; a stray one elsewhere is dropped.
        {{.kind = ControlKind::List, .name = u"Macros", .value = u"Macro 1"},
         role::kList,
         st::kFocusable,
         {},
         u"Macros"},
        {{.kind = ControlKind::CheckBox, .name = u"Box", .value = u"1"},
         role::kCheckButton,
         st::kFocusable,
         {},
         u"Box"},
        // Part of the skin: nameless, read-only, never offered to the keyboard.
        {{.kind = ControlKind::Picture, .name = u"cover", .checked = true, .focused = true},
         role::kGraphic,
         st::kReadOnly,
         {},
         u""},
        {{.kind = ControlKind::Picture, .disabled = true, .hidden = true},
         role::kGraphic,
         st::kReadOnly | st::kInvisible,
         {},
         u""},
        // A message is read, never used: named by its text, read-only, never focusable.
        {{.kind = ControlKind::Label, .name = u"Reset every setting?", .focused = true},
         role::kStaticText,
         st::kReadOnly,
         {},
         u"Reset every setting?"},
        {{.kind = ControlKind::Label, .name = u"Not connected", .disabled = true},
         role::kStaticText,
         st::kReadOnly,
         {},
         u"Not connected"},
        // A dialog is named by the caption it paints.
        {{.kind = ControlKind::Dialog, .name = u"Tips", .focused = true},
         role::kDialog,
         st::kFocusable | st::kFocused,
         {},
         u"Tips"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        AccessibleFacts facts = DescribeControl(c.control);
        EXPECT_EQ(facts.role, c.role) << "case " << i;
        EXPECT_EQ(facts.state, c.state) << "case " << i << ": 0x" << std::hex << facts.state;
        EXPECT_EQ(facts.value.has_value(), c.value.has_value()) << "case " << i;
        if (facts.value && c.value) {
            EXPECT_EQ(Narrow(*facts.value), Narrow(*c.value)) << "case " << i;
        }
        EXPECT_EQ(Narrow(facts.name), Narrow(c.name)) << "case " << i;
    }
}

TEST(AccessibleFacts, GroupedNames) {
    struct Case {
        std::u16string_view group, item;
        std::u16string_view name;
    };
    const Case cases[] = {
        {u"Button 4", u"Forward", u"Button 4: Forward"},
        {u"Report rate", u"500 Hz", u"Report rate: 500 Hz"},
        {u"", u"Apply", u"Apply"},
        {u"Button 2", u"", u"Button 2"},
        {u"", u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(Narrow(GroupedName(c.group, c.item)), Narrow(c.name));
}

TEST(AccessibleFacts, MenuItems) {
    struct Case {
        MenuItemFacts item;
        std::int32_t state;
    };
    const Case cases[] = {
        {{u"Middle click"}, st::kFocusable},
        {{u"Middle click", true}, st::kFocusable | st::kFocused | st::kHotTracked},
        {{u"Mouse functions", false, true}, st::kFocusable | st::kHasPopup},
        {{u"Mouse functions", true, true}, st::kFocusable | st::kFocused | st::kHotTracked | st::kHasPopup},
        {{u"Sound", false, false, u"Needs the program running"}, st::kFocusable},
    };
    for (const Case& c : cases) {
        const AccessibleFacts facts = DescribeMenuItem(c.item);
        EXPECT_EQ(Narrow(facts.name), Narrow(c.item.text));
        EXPECT_EQ(facts.role, role::kMenuItem);
        EXPECT_EQ(facts.state, c.state) << Narrow(c.item.text) << " 0x" << std::hex << facts.state;
        EXPECT_FALSE(facts.value.has_value());
        // The mark is read after the name, as the entry's description.
        EXPECT_EQ(Narrow(facts.description), Narrow(c.item.mark));
    }
}

TEST(AccessibleFacts, ColourNames) {
    struct Case {
        std::uint8_t red, green, blue;
        std::u16string_view name;
    };
    const Case cases[] = {
        {255, 0, 0, u"RGB 255, 0, 0"},
        {0, 128, 255, u"RGB 0, 128, 255"},
        {7, 70, 200, u"RGB 7, 70, 200"},
        {0, 0, 0, u"RGB 0, 0, 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Narrow(ColourName(c.red, c.green, c.blue)), Narrow(c.name));
}

}  // namespace
