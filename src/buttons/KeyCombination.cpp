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
    // The HID usages of the left-hand modifier keys.
    struct Box {
        bool ticked;
        std::uint8_t bit;
        std::uint8_t usage;
    };
    const Box order[] = {{boxes.shift, kModShift, 0xE1},
                         {boxes.ctrl, kModCtrl, 0xE0},
                         {boxes.alt, kModAlt, 0xE2},
                         {boxes.win, kModWin, 0xE3}};
    std::uint32_t mask = 0, lastModifierUsage = 0;
    for (const Box& box : order)
        if (box.ticked) {
            mask |= box.bit;
            lastModifierUsage = box.usage;
        }
    std::uint32_t usage = lastKey ? UsageForVirtualKey(lastKey) : 0;
    std::uint32_t code = 0;
    if (mask != 0 && usage != 0)
        code = usage << 16 | mask << 8;
    else if (mask != 0)
        code = lastModifierUsage << 16;
    else
        code = usage << 16;

    KeyCombination combination;
    std::memset(&combination, 0, sizeof combination);
    combination.modifiers = std::uint8_t(mask);
    combination.keyCode = std::uint8_t(lastKey);
    combination.combinationCode = code;
    return combination;
}

bool IsCombinationSet(const KeyCombination& combination) {
    return combination.modifiers != 0 || combination.keyCode != 0 || combination.reserved1[0] != 0 ||
           combination.reserved1[1] != 0;
}
