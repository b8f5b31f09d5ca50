// What the mouse does when one of its controls is pressed, decoded from the
// device code in the control's slot: the input it sends to the computer (keys
// with their modifiers, media keys, mouse buttons, wheel steps, a macro
// played from its slot) or the event it has the driver report (program
// actions). The virtual mouse process sends the input with SendInput.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "virtual-mouse/SimulatedMouse.h"

// Mouse buttons as the input step names them.
enum class MouseButton : std::uint8_t { Left, Right, Middle, Back, Forward };

struct InputStep {
    enum Kind : std::uint8_t { KeyDown, KeyUp, ButtonDown, ButtonUp, Wheel, Pause } kind;
    // KeyDown, KeyUp: the virtual-key code. ButtonDown, ButtonUp: a
    // MouseButton. Wheel: +1 one notch away from the user, -1 towards.
    // Pause: milliseconds.
    std::int32_t value;

    bool operator==(const InputStep&) const = default;
};

struct PressPlan {
    // For the log: "keyboard ctrl+c", "media volume up", "mouse back",
    // "wheel down", "macro slot 1, 3 events, repeat 1", "program action,
    // event 4000D300", "nothing (code 00030007)".
    std::string description;
    // One pass of the input, played `repeat` times.
    std::vector<InputStep> steps;
    unsigned repeat = 1;
    // Sent once after the last pass: releases of keys and buttons the steps
    // left down, as the mouse lets go of them when the macro ends.
    std::vector<InputStep> finally;
    // Program actions: the event word the driver reports instead of input.
    std::optional<std::uint32_t> eventWord;
};

// The plan for a press of a control whose slot holds `deviceCode`; macro
// codes are played from `state`'s macro slots.
PressPlan PlanPress(std::uint32_t deviceCode, const CSimulatedMouse::State& state);

// The virtual-key code of a HID keyboard usage (the first key the program
// sends with that usage); 0 when none.
std::uint8_t VirtualKeyForUsage(std::uint8_t usage);
