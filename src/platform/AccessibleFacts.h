// What a screen reader is told about one control: from the control's kind,
// name and state to the name, role, state bits and value that Active
// Accessibility reports. The window framework (ui/Window.h) answers
// WM_GETOBJECT with it; the role and state numbers are Active
// Accessibility's own (oleacc.h), so the Windows layer passes them on as they
// are, and the rules stay testable without a window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ControlKind.h"

// Active Accessibility's role numbers (ROLE_SYSTEM_*).
namespace accessible_role {
constexpr std::int32_t kMenuPopup = 0x0B;
constexpr std::int32_t kMenuItem = 0x0C;
constexpr std::int32_t kDialog = 0x12;
constexpr std::int32_t kList = 0x21;
constexpr std::int32_t kPageTab = 0x25;
constexpr std::int32_t kIndicator = 0x27;
constexpr std::int32_t kGraphic = 0x28;
constexpr std::int32_t kStaticText = 0x29;
constexpr std::int32_t kText = 0x2A;
constexpr std::int32_t kPushButton = 0x2B;
constexpr std::int32_t kCheckButton = 0x2C;
constexpr std::int32_t kRadioButton = 0x2D;
constexpr std::int32_t kProgressBar = 0x30;
constexpr std::int32_t kSlider = 0x33;
}  // namespace accessible_role

// Active Accessibility's state bits (STATE_SYSTEM_*).
namespace accessible_state {
constexpr std::int32_t kUnavailable = 0x1;
constexpr std::int32_t kSelected = 0x2;
constexpr std::int32_t kFocused = 0x4;
constexpr std::int32_t kPressed = 0x8;
constexpr std::int32_t kChecked = 0x10;
constexpr std::int32_t kReadOnly = 0x40;
constexpr std::int32_t kHotTracked = 0x80;
constexpr std::int32_t kInvisible = 0x8000;
constexpr std::int32_t kFocusable = 0x100000;
constexpr std::int32_t kSelectable = 0x200000;
constexpr std::int32_t kHasPopup = 0x40000000;
}  // namespace accessible_state

// A control as its window knows it.
struct ControlFacts {
    ControlKind kind = ControlKind::PushButton;
    std::u16string name{};
    bool checked = false;  // on, chosen, the tab shown, a push button held down
    bool disabled = false;
    bool focused = false;
    bool hidden = false;
    std::u16string value{};  // a slider's number, an edit's text, a progress bar's percentage
};

// What Active Accessibility reports for it.
struct AccessibleFacts {
    std::u16string name{};
    std::int32_t role = 0;
    std::int32_t state = 0;
    // Only sliders, their thumbs, edits and progress bars have a value.
    std::optional<std::u16string> value;
    // A menu entry's mark (where its function works); empty for the rest.
    std::u16string description{};
};

AccessibleFacts DescribeControl(const ControlFacts& control);

// One control of a group, named after the group: "Report rate: 500 Hz",
// "Button 4: Forward". An empty group leaves the item's name alone.
std::u16string GroupedName(std::u16string_view group, std::u16string_view item);

// One entry of a popup menu drawn by the program itself.
struct MenuItemFacts {
    std::u16string_view text;
    bool highlighted = false;  // the item the keys act on, lit
    bool hasSubmenu = false;
    std::u16string_view mark{};  // what the entry's mark says, read as its description
};
AccessibleFacts DescribeMenuItem(const MenuItemFacts& item);

// A colour as a screen reader says it, from its red, green and blue: "RGB 255, 128, 0".
std::u16string ColourName(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
