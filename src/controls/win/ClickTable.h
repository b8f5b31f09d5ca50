// The buttons of a window dispatched through a table of {control, handler}:
// each window lists its controls with what a click on each does, and the one
// clicked runs its handler. Used by the main window, its pages and the
// skinned dialogs.
#pragma once

#include <windows.h>

#include <functional>
#include <span>

struct ClickHandler {
    HWND control;
    std::function<void()> onClick;
};

// Runs the handler of `control`; false when the table has none for it.
inline bool DispatchClick(std::span<const ClickHandler> table, HWND control) {
    for (const ClickHandler& entry : table)
        if (entry.control && entry.control == control) {
            entry.onClick();
            return true;
        }
    return false;
}
