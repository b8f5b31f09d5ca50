// CXPMenu: the program's owner-drawn popup menu (the notification icon's
// menu). Every item is 75 × 22 pixels with a 16 × 16 icon column and a
// centred text; the highlighted item has a black frame, a light blue-grey
// fill and its icon one pixel up and left.
//
// The creator appends items with MF_OWNERDRAW and a pointer to an
// XPMenuItem that stays alive while the menu is tracked.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <string>

#include "ui/Menu.h"

// An owner-drawn item's data. Screen readers cannot read a text the program
// draws itself: they look for an MSAAMENUINFO at the start of the item's
// data (the signature, then the text), so the item begins with one that
// points at its own text. The text is set once, by the constructor; a copy
// points at its own.
struct XPMenuItem {
    XPMenuItem(DWORD normal, DWORD highlight, std::wstring itemText);
    XPMenuItem(const XPMenuItem& other) : XPMenuItem(other.normalIcon, other.highlightIcon, other.text) {}
    XPMenuItem& operator=(const XPMenuItem&) = delete;

    MSAAMENUINFO accessible{};  // first: where screen readers look
    DWORD normalIcon = 0;  // low 16 bits: icon resource of the item at rest
    DWORD highlightIcon = 0;  // low 16 bits: icon resource when highlighted
    const std::wstring text;
};

class CXPMenu : public CMenu {
public:
    void MeasureItem(MEASUREITEMSTRUCT* measure) override;
    void DrawItem(DRAWITEMSTRUCT* draw) override;

protected:
    // The program's icon resource `id` at 16 × 16, for the caller to destroy;
    // null when there is none.
    virtual HICON LoadItemIcon(UINT id) const;
};
