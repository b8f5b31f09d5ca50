// How the program answers the keyboard: where Tab and Shift+Tab go, what each
// key does to each kind of control, and how far a key moves a slider. Pure
// rules; the windows say which controls they have, in reading order, and
// carry out the command these rules give.
#pragma once

#include <cstdint>
#include <span>

#include "controls/SliderMath.h"
#include "platform/ControlKind.h"

// What a key asks of the window.
enum class KeyCommand {
    None,  // the control's own handling (typing, list keys) or nothing
    NextControl,
    PreviousControl,
    NextPage,
    PreviousPage,
    Activate,  // as a click on the control
    OpenMenu,  // a label's own menu, as its click
    ContextMenu,  // the control's right-click menu (a profile tab's, a list's), at the control
    NextInGroup,
    PreviousInGroup,
    Close,  // as the window's close button
};

// Windows virtual-key codes the rules know.
namespace vk {
constexpr unsigned kTab = 0x09, kEnter = 0x0D, kEscape = 0x1B, kSpace = 0x20, kPageUp = 0x21, kPageDown = 0x22,
                   kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kApps = 0x5D,
                   kF1 = 0x70, kF10 = 0x79;
}  // namespace vk

struct KeyStroke {
    unsigned key = 0;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// The command of a key pressed while a control of `kind` has the focus.
// `grouped`: the control is one of a group that Tab sees as one stop.
KeyCommand CommandForKey(ControlKind kind, bool grouped, KeyStroke stroke);

// Whether moving within a group with the arrows also chooses the control
// moved to (a radio group, the tabs), or only moves the focus (check boxes).
bool ArrowsChoose(ControlKind kind);

// One control of a window's tab order.
struct FocusStop {
    bool available = true;  // shown and enabled
    int group = 0;  // 0: a stop of its own; controls sharing a group are one stop
    bool chosen = false;  // the group's chosen member, where Tab enters the group
};

// The control Tab (or Shift+Tab with `backwards`) moves to from `current`
// (−1: none has the focus), wrapping round; −1 when no control is available.
// A group is entered at its chosen member, else at its first available one.
int NextFocusStop(std::span<const FocusStop> stops, int current, bool backwards);

// The next (or previous) available member of `current`'s group, wrapping
// round within the group; `current` itself when it has no other.
int StepInGroup(std::span<const FocusStop> stops, int current, bool backwards);

// The windows that discard some keys before they are translated, so that a
// key neither ends the window nor presses a control on its own.
enum class KeyFilter {
    MainWindow,  // the main window and its pages: Enter, Escape and Space
    CombinationDialog,  // as the main window; the keys still reach it through the keyboard hook
    MacroPage,  // the macro page and every window inside it: F1 as well
};
// The control a key goes to, as the filters see it.
struct KeyFocus {
    ControlKind kind = ControlKind::PushButton;
    // A field opened over a list row to rename it: Enter commits the name,
    // Escape cancels it.
    bool inPlaceRename = false;
};
// Whether `message` of `key` is discarded where `filter` applies: only key
// down and key up (WM_KEYDOWN, WM_KEYUP) are, never characters or system keys.
// An edit box takes Space as any character; the in-place rename also takes
// Enter and Escape.
bool IsDiscardedKey(KeyFilter filter, KeyFocus focus, unsigned message, std::uintptr_t key);

// The value a slider key gives: the arrows one step, Page Up/Down a tenth of
// the range (at least one step), Home and End the ends; held within `range`.
// Any other key leaves `value` as it is.
int SliderValueForKey(int value, ValueRange range, unsigned key);
// Whether the key moves a slider.
bool IsSliderKey(unsigned key);
