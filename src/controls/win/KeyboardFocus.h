// The keyboard in the program's windows: each window lists its controls in
// reading order, and the keys the rules of controls/KeyboardRules.h give a
// command are carried out here (focus moves, clicks, page changes, closing).
// A control that has the focus shows it in the skin's accent colour once the
// keyboard has been used, until the next mouse press; only then do Space and
// Enter press it (else they keep the window's meaning, a dialog's OK).
#pragma once

#include <windows.h>

#include <functional>
#include <span>
#include <vector>

#include "controls/KeyboardRules.h"

// One control of a window's tab order.
struct FocusEntry {
    HWND hwnd = nullptr;
    ControlKind kind = ControlKind::PushButton;
    int group = 0;  // controls sharing a group are one Tab stop
    bool chosen = false;  // the group's member Tab enters at
};

struct KeyboardActions {
    std::function<void(bool forward)> changePage;  // Ctrl+Tab; null: none
    std::function<void()> close;  // Escape; null: the window's own handling
};

// Whether the focused control shows its focus look.
bool FocusCuesShown();
// Shown once the keyboard is used, hidden again by a mouse press: for a
// window that reads its keys elsewhere than through HandleKeyboard.
void ShowFocusCues(bool shown);
// The focus moved by the keyboard to `to`, which shows it.
void MoveKeyboardFocus(HWND to);
// A one-pixel frame in the accent colour just inside `rect`.
void DrawFocusFrame(HDC dc, const RECT& rect);

// Offered each message of a window's modal loop before anything else sees it.
// Takes a key the rules give a command for one of `entries` (built only when
// needed) and carries it out; returns true when the message was taken.
bool HandleKeyboard(const MSG& message, const std::function<std::vector<FocusEntry>()>& entries,
                    const KeyboardActions& actions);

// The window a key message goes to, as the key filters see it: an edit box,
// and the in-place rename of a list row (an edit box inside a list box), or
// any other control.
KeyFocus KeyFocusOf(HWND hwnd);
