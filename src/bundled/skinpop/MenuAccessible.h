// What a screen reader is told of SkinPop.dll's menu: each level window is a
// popup menu whose children are its entries (name, role menu item, state:
// platform/AccessibleFacts.h), and the lit entry has the focus. The level
// windows' procedure (SkinPop.cpp) answers WM_GETOBJECT with
// AnswerMenuObject and raises the focus event as the highlight moves; the
// object asks the menu through the functions below at each call, so it tells
// the menu as it is now, and nothing once it is closed.
#pragma once

#include <windows.h>

#include "platform/AccessibleFacts.h"

// The open menu, by level window (SkinPop.cpp).
int MenuEntryCount(HWND level);
// False for an index (0-based) the level does not have.
bool DescribeMenuEntry(HWND level, int index, AccessibleFacts& facts);
bool MenuEntryScreenRect(HWND level, int index, RECT& rect);
int MenuHighlight(HWND level);  // -1: none
// What Enter on the entry does: opens its submenu or chooses it.
bool PressMenuEntry(HWND level, int index);

// The answer to WM_GETOBJECT for OBJID_CLIENT of a level window; 0 when no
// object could be made.
LRESULT AnswerMenuObject(HWND level, WPARAM wParam);
