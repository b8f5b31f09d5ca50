#include "platform/AccessibleFacts.h"

#include <string>

namespace {

std::int32_t RoleOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::PushButton: return accessible_role::kPushButton;
    case ControlKind::CheckBox: return accessible_role::kCheckButton;
    case ControlKind::RadioButton: return accessible_role::kRadioButton;
    case ControlKind::PageTab:
    case ControlKind::ProfileTab: return accessible_role::kPageTab;
    case ControlKind::MenuLabel: return accessible_role::kPushButton;
    case ControlKind::Slider: return accessible_role::kSlider;
    case ControlKind::SliderThumb: return accessible_role::kIndicator;
    case ControlKind::Edit: return accessible_role::kText;
    case ControlKind::List: return accessible_role::kList;
    case ControlKind::ProgressBar: return accessible_role::kProgressBar;
    case ControlKind::Picture: return accessible_role::kGraphic;
    case ControlKind::Label: return accessible_role::kStaticText;
    case ControlKind::Dialog: return accessible_role::kDialog;
    }
    return accessible_role::kGraphic;
}

// The state bit a control's "on" means for its kind: a screen reader says
// "checked" for boxes and radio buttons, "selected" for the tab shown and
// "pressed" for a push button that stays down.
std::int32_t OnStateOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: return accessible_state::kChecked;
    case ControlKind::PageTab:
    case ControlKind::ProfileTab: return accessible_state::kSelected;
    case ControlKind::PushButton: return accessible_state::kPressed;
    default: return 0;
    }
}

bool HasValue(ControlKind kind) {
    return kind == ControlKind::Slider || kind == ControlKind::SliderThumb || kind == ControlKind::Edit ||
           kind == ControlKind::ProgressBar;
}

}  // namespace

AccessibleFacts DescribeControl(const ControlFacts& control) {
    AccessibleFacts facts;
    facts.role = RoleOf(control.kind);
    if (control.kind != ControlKind::Picture) facts.name = control.name;
    if (HasValue(control.kind)) facts.value = control.value;

    std::int32_t state = 0;
    if (control.checked) state |= OnStateOf(control.kind);
    if (control.kind == ControlKind::PageTab || control.kind == ControlKind::ProfileTab)
        state |= accessible_state::kSelectable;
    if (control.kind == ControlKind::Picture || control.kind == ControlKind::Label) {
        state |= accessible_state::kReadOnly;
    } else if (control.disabled) {
        state |= accessible_state::kUnavailable;
    } else {
        state |= accessible_state::kFocusable;
        if (control.focused) state |= accessible_state::kFocused;
    }
    if (control.hidden) state |= accessible_state::kInvisible;
    facts.state = state;
    return facts;
}

std::u16string GroupedName(std::u16string_view group, std::u16string_view item) {
    std::u16string name(group);
    if (!name.empty() && !item.empty()) name += u": ";
    name += item;
    return name;
}

AccessibleFacts DescribeMenuItem(const MenuItemFacts& item) {
    AccessibleFacts facts;
    facts.name = item.text;
    facts.role = accessible_role::kMenuItem;
    // As Windows' own menus say it: the lit item has the focus (the keys act
    // on it), and an item that opens a submenu says so.
    facts.state = accessible_state::kFocusable;
    if (item.highlighted) facts.state |= accessible_state::kFocused | accessible_state::kHotTracked;
    if (item.hasSubmenu) facts.state |= accessible_state::kHasPopup;
    facts.description = item.mark;
    return facts;
}

std::u16string ColourName(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    std::u16string name = u"RGB ";
    const std::uint8_t parts[3] = {red, green, blue};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) name += u", ";
        for (char c : std::to_string(parts[i])) name += char16_t(c);
    }
    return name;
}
