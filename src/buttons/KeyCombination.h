// The combination-key dialog's rule: from the ticked modifier boxes and the
// last key reported, the KeyCombination that the button page stores and the
// 32-bit code the mouse receives for it.
#pragma once

#include <cstdint>

#include "device/SettingsRecords.h"

struct ModifierBoxes {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool win = false;
};

// The boxes a key message ticks: Shift (16, 160, 161), Ctrl (17, 162, 163),
// Alt (18, 164, 165), Win (91, 92). False for any other key, which is then the
// combination's key.
bool TickForModifierKey(std::uint32_t virtualKey, ModifierBoxes& boxes);

// Modifier bits in mask order 1 Ctrl, 2 Shift, 4 Alt, 8 Win; key code = low
// byte of `lastKey`; the code CombinationCode gives (keys/KeyNames.h).
KeyCombination MakeCombination(const ModifierBoxes& boxes, std::uint32_t lastKey);

// OK stores the combination only when it names a modifier or a key.
bool IsCombinationSet(const KeyCombination& combination);
