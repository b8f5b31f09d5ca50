#include "buttons/KeyCombination.h"

#include <cstring>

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
