// Names of keys and key combinations, the modifier mask, and the conversion of
// virtual-key codes into the HID keyboard usages that the mouse receives.
#pragma once

#include <cstdint>
#include <string>

class IKeyboardLayout;

// Modifier mask bits, the left-hand bits of the HID keyboard modifier byte.
constexpr std::uint8_t kModCtrl = 1;
constexpr std::uint8_t kModShift = 2;
constexpr std::uint8_t kModAlt = 4;
constexpr std::uint8_t kModWin = 8;

// Name of a key in a recorded macro; empty when the key-name table has none.
std::u16string LookupKeyName(std::uint8_t virtualKey);

// Name of a key in a combination text. Keys without a name of their own are
// shown as the character the keyboard layout gives them (letters in upper case).
std::u16string KeyDisplayName(std::uint8_t virtualKey);
std::u16string KeyDisplayName(std::uint8_t virtualKey, const IKeyboardLayout& layout);

// "Ctrl + Alt + Shift + Win + A": modifiers in that order (when withModifiers),
// then the key when it is not 0.
std::u16string CombinationText(std::uint8_t modifiers, std::uint8_t virtualKey, bool withModifiers);
std::u16string CombinationText(std::uint8_t modifiers, std::uint8_t virtualKey, bool withModifiers,
                               const IKeyboardLayout& layout);

// HID keyboard usage of a virtual-key code; 0 when there is none.
std::uint8_t UsageForVirtualKey(std::uint32_t virtualKey);

// The 32-bit code the mouse receives for a key combination (the modifier mask
// above and the virtual-key code of its key, 0 when none): usage << 16 |
// mask << 8 with a key; with modifiers only, the last of Shift, Ctrl, Alt, Win
// in the mask sent as a plain key (its usage << 16, no modifier bits); with no
// modifiers, the key's usage << 16.
std::uint32_t CombinationCode(std::uint8_t modifiers, std::uint32_t virtualKey);
