#include "controls/KeyboardRules.h"

namespace {

bool IsButtonKind(ControlKind kind) {
    switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::PageTab:
    case ControlKind::ProfileTab:
    case ControlKind::MenuLabel: return true;
    case ControlKind::Slider:
    case ControlKind::SliderThumb:
    case ControlKind::Edit:
    case ControlKind::List:
    case ControlKind::ProgressBar:
    case ControlKind::Picture:
    case ControlKind::Label:
    case ControlKind::Dialog: break;
    }
    return false;
}

// Where Tab enters the group of `stops[index]`: its chosen available member,
// else its first available one.
int GroupEntry(std::span<const FocusStop> stops, int index) {
    const int group = stops[std::size_t(index)].group;
    int first = -1;
    for (int i = 0; i < int(stops.size()); ++i) {
        const FocusStop& s = stops[std::size_t(i)];
        if (s.group != group || !s.available) continue;
        if (s.chosen) return i;
        if (first < 0) first = i;
    }
    return first;
}

}  // namespace

KeyCommand CommandForKey(ControlKind kind, bool grouped, KeyStroke stroke) {
    if (stroke.alt) return KeyCommand::None;
    switch (stroke.key) {
    case vk::kTab:
        if (stroke.ctrl) return stroke.shift ? KeyCommand::PreviousPage : KeyCommand::NextPage;
        return stroke.shift ? KeyCommand::PreviousControl : KeyCommand::NextControl;
    case vk::kPageDown:
    case vk::kPageUp:
        if (!stroke.ctrl) return KeyCommand::None;
        return stroke.key == vk::kPageDown ? KeyCommand::NextPage : KeyCommand::PreviousPage;
    case vk::kEscape: return KeyCommand::Close;
    case vk::kEnter:
    case vk::kSpace:
        if (stroke.ctrl || !IsButtonKind(kind)) return KeyCommand::None;
        return kind == ControlKind::MenuLabel ? KeyCommand::OpenMenu : KeyCommand::Activate;
    case vk::kApps:
    case vk::kF10:
        // The Menu key, or Shift+F10 where a keyboard has none.
        if (stroke.key == vk::kF10 && (!stroke.shift || stroke.ctrl)) return KeyCommand::None;
        if (kind == ControlKind::MenuLabel) return KeyCommand::OpenMenu;
        return kind == ControlKind::ProfileTab || kind == ControlKind::List ? KeyCommand::ContextMenu
                                                                            : KeyCommand::None;
    case vk::kLeft:
    case vk::kUp:
    case vk::kRight:
    case vk::kDown:
        if (!grouped || stroke.ctrl || !IsButtonKind(kind)) return KeyCommand::None;
        return stroke.key == vk::kLeft || stroke.key == vk::kUp ? KeyCommand::PreviousInGroup : KeyCommand::NextInGroup;
    }
    return KeyCommand::None;
}

bool ArrowsChoose(ControlKind kind) {
    return kind == ControlKind::RadioButton || kind == ControlKind::PageTab || kind == ControlKind::ProfileTab;
}

int NextFocusStop(std::span<const FocusStop> stops, int current, bool backwards) {
    const int count = int(stops.size());
    if (count == 0) return -1;
    const int ownGroup = current >= 0 && current < count ? stops[std::size_t(current)].group : 0;
    int at = current >= 0 && current < count ? current : (backwards ? count : -1);
    for (int n = 0; n < count; ++n) {
        at = backwards ? (at - 1 + count) % count : (at + 1) % count;
        const FocusStop& s = stops[std::size_t(at)];
        if (!s.available) continue;
        if (s.group == 0) return at;
        // The group Tab is leaving is passed over; any other is entered once.
        if (s.group == ownGroup && at != current) continue;
        if (at == current) return at;
        return GroupEntry(stops, at);
    }
    return -1;
}

int StepInGroup(std::span<const FocusStop> stops, int current, bool backwards) {
    const int count = int(stops.size());
    if (current < 0 || current >= count) return current;
    const int group = stops[std::size_t(current)].group;
    if (group == 0) return current;
    int at = current;
    for (int n = 1; n < count; ++n) {
        at = backwards ? (at - 1 + count) % count : (at + 1) % count;
        const FocusStop& s = stops[std::size_t(at)];
        if (s.group == group && s.available) return at;
    }
    return current;
}

bool IsDiscardedKey(KeyFilter filter, KeyFocus focus, unsigned message, std::uintptr_t key) {
    constexpr unsigned kKeyDown = 0x100, kKeyUp = 0x101;  // WM_KEYDOWN, WM_KEYUP
    if (message != kKeyDown && message != kKeyUp) return false;
    const bool edit = focus.kind == ControlKind::Edit;
    switch (key) {
    case vk::kSpace: return !edit;
    case vk::kEnter:
    case vk::kEscape: return !(edit && focus.inPlaceRename);
    case vk::kF1: return filter == KeyFilter::MacroPage;
    }
    return false;
}

bool IsSliderKey(unsigned key) {
    switch (key) {
    case vk::kLeft:
    case vk::kDown:
    case vk::kRight:
    case vk::kUp:
    case vk::kPageUp:
    case vk::kPageDown:
    case vk::kHome:
    case vk::kEnd: return true;
    }
    return false;
}

int SliderValueForKey(int value, ValueRange range, unsigned key) {
    const int span = range.maximum - range.minimum;
    const int page = span / 10 > 1 ? span / 10 : 1;
    int next = value;
    switch (key) {
    case vk::kLeft:
    case vk::kDown: next = value - 1; break;
    case vk::kRight:
    case vk::kUp: next = value + 1; break;
    case vk::kPageDown: next = value - page; break;
    case vk::kPageUp: next = value + page; break;
    case vk::kHome: next = range.minimum; break;
    case vk::kEnd: next = range.maximum; break;
    default: return value;
    }
    return ClampToRange(next, range);
}
