#include "buttons/KeyCombination.h"

#include <cstring>
#include <iterator>
#include <optional>

#include "keys/KeyNames.h"

bool TickForModifierKey(std::uint32_t virtualKey, ModifierBoxes& boxes) {
    switch (virtualKey) {
    case 16:
    case 160:
    case 161: boxes.shift = true; return true;
    case 17:
    case 162:
    case 163: boxes.ctrl = true; return true;
    case 18:
    case 164:
    case 165: boxes.alt = true; return true;
    case 91:
    case 92: boxes.win = true; return true;
    default: return false;
    }
}

KeyCombination MakeCombination(const ModifierBoxes& boxes, std::uint32_t lastKey) {
    std::uint8_t mask = std::uint8_t((boxes.ctrl ? kModCtrl : 0) | (boxes.shift ? kModShift : 0) |
                                     (boxes.alt ? kModAlt : 0) | (boxes.win ? kModWin : 0));
    KeyCombination combination;
    std::memset(&combination, 0, sizeof combination);
    combination.modifiers = mask;
    combination.keyCode = std::uint8_t(lastKey);
    combination.combinationCode = CombinationCode(mask, lastKey);
    return combination;
}

bool IsCombinationSet(const KeyCombination& combination) {
    return combination.modifiers != 0 || combination.keyCode != 0 || combination.reserved1[0] != 0 ||
           combination.reserved1[1] != 0;
}

namespace {

constexpr std::uint32_t kTab = 0x09, kEnter = 0x0D, kEscape = 0x1B, kSpace = 0x20;

// The box of a modifier key, or of a box stop; null for any other.
bool* BoxOf(ModifierBoxes& boxes, ComboStop stop) {
    switch (stop) {
    case ComboStop::Ctrl: return &boxes.ctrl;
    case ComboStop::Alt: return &boxes.alt;
    case ComboStop::Shift: return &boxes.shift;
    case ComboStop::Win: return &boxes.win;
    default: return nullptr;
    }
}

std::optional<ComboStop> ModifierOf(std::uint32_t virtualKey) {
    ModifierBoxes ticked;
    if (!TickForModifierKey(virtualKey, ticked)) return std::nullopt;
    return ticked.ctrl    ? ComboStop::Ctrl
           : ticked.alt   ? ComboStop::Alt
           : ticked.shift ? ComboStop::Shift
                          : ComboStop::Win;
}

// The reading order of the stops: typing first, then what ends the dialog,
// then the boxes.
constexpr ComboStop kStopOrder[] = {ComboStop::Key, ComboStop::Ok,    ComboStop::Close, ComboStop::Ctrl,
                                    ComboStop::Alt, ComboStop::Shift, ComboStop::Win};

}  // namespace

ComboStop NextComboStop(ComboStop from, bool backwards) {
    constexpr int count = int(std::size(kStopOrder));
    int at = 0;
    while (at < count && kStopOrder[at] != from) ++at;
    return kStopOrder[(at + (backwards ? count - 1 : 1)) % count];
}

ComboKeyResult CombinationKeys::OnKey(std::uint32_t virtualKey, bool release, ComboStop focus) {
    const std::optional<ComboStop> modifier = ModifierOf(virtualKey);
    if (release) {
        if (modifier) *BoxOf(held_, *modifier) = *BoxOf(tickedByHeld_, *modifier) = false;
        return {};
    }
    if (modifier) {
        // A repeated press of a held modifier keeps what its first press ticked.
        const bool repeat = *BoxOf(held_, *modifier);
        *BoxOf(held_, *modifier) = true;
        if (focus != ComboStop::Key) return {};
        bool& box = *BoxOf(boxes_, *modifier);
        if (!repeat) *BoxOf(tickedByHeld_, *modifier) = !box;
        box = true;
        return {ComboCommand::Recorded, focus};
    }
    if (virtualKey == kTab && !held_.ctrl && !held_.alt && !held_.win) {
        if (held_.shift && tickedByHeld_.shift) boxes_.shift = tickedByHeld_.shift = false;
        return {ComboCommand::MoveFocus, NextComboStop(focus, held_.shift)};
    }
    if (focus == ComboStop::Key) {
        lastKey_ = virtualKey;
        // The modifiers held now are part of this combination: a Shift+Tab
        // that follows leaves them ticked.
        tickedByHeld_ = {};
        return {ComboCommand::Recorded, focus};
    }
    if (virtualKey == kEscape) return {ComboCommand::Cancel, focus};
    if (virtualKey == kEnter || virtualKey == kSpace) {
        if (BoxOf(boxes_, focus)) ToggleBox(focus);
        return {ComboCommand::Press, focus};
    }
    return {};
}

void CombinationKeys::ToggleBox(ComboStop box) {
    bool* ticked = BoxOf(boxes_, box);
    if (!ticked) return;
    *ticked = !*ticked;
    *BoxOf(tickedByHeld_, box) = false;
}
