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

// Where the dialog's keyboard focus is. In the key box every key typed is
// recorded; the others are pressed from the keyboard.
enum class ComboStop { Key, Ok, Close, Ctrl, Alt, Shift, Win };  // Close: the close button (Cancel)

// What a key asks of the dialog.
enum class ComboCommand {
    None,  // nothing to do (a release, a key the focused stop does not take)
    Recorded,  // the boxes or the key changed
    MoveFocus,  // to the result's stop
    Press,  // the focused stop, as a click (OK, Cancel) or a tick (a box)
    Cancel,
};

struct ComboKeyResult {
    ComboCommand command = ComboCommand::None;
    ComboStop stop = ComboStop::Key;  // MoveFocus: where to; Press: what
};

// The dialog's keyboard, one reported key at a time:
// - Tab and Shift+Tab move the focus (key box, OK, Cancel, then the Ctrl,
//   Alt, Shift and Win boxes, round) while neither Ctrl, Alt nor Win is held;
//   with one of them held, Tab is recorded like any key (Ctrl+Tab).
// - In the key box every other key is recorded, Enter, Space and Esc too: a
//   modifier ticks its box, any other key becomes the combination's key. The
//   Shift box ticked by the Shift of a Shift+Tab is unticked again, unless a
//   key was recorded while that Shift was held.
// - On OK, Cancel or a box, Enter and Space press it (a box is ticked or
//   unticked) and Esc cancels; other keys do nothing.
// Releases only end a held modifier; they record nothing.
class CombinationKeys {
public:
    ComboKeyResult OnKey(std::uint32_t virtualKey, bool release, ComboStop focus);
    // A box ticked or unticked by the mouse or by Space on it.
    void ToggleBox(ComboStop box);

    const ModifierBoxes& Boxes() const { return boxes_; }
    std::uint32_t LastKey() const { return lastKey_; }
    KeyCombination Combination() const { return MakeCombination(boxes_, lastKey_); }

private:
    ModifierBoxes boxes_;
    ModifierBoxes held_;  // modifiers down now
    ModifierBoxes tickedByHeld_;  // boxes the modifier held now has ticked
    std::uint32_t lastKey_ = 0;
};

// The stop Tab (or Shift+Tab with `backwards`) moves to from `from`.
ComboStop NextComboStop(ComboStop from, bool backwards);
