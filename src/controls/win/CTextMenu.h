// CTextMenu: the program's owner-drawn popup menu for commands whose texts
// are longer than the notification icon's: every item is as wide as the
// longest text needs. In CXPMenu's look by default (the notification menu
// sits on the taskbar); opened over the skin (the profile tabs' and the
// macro page's event list's right-click menus) it takes the skin's look: the
// dark face, texts from the left, the lit item with the accent's bar.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "controls/win/CXPMenu.h"
#include "platform/win/ScopedHandles.h"

class CTextMenu : public CXPMenu {
public:
    void MeasureItem(MEASUREITEMSTRUCT* measure) override;
    void DrawItem(DRAWITEMSTRUCT* draw) override;
    // The skin's look for the items and the menu's ground (after CreatePopupMenu).
    void UseSkinLook();
    // Every item as wide as the icon column, the text's margins and the
    // widest of these texts in the item font need, measured on `owner`.
    void FitWidthTo(HWND owner, const std::vector<XPMenuItem>& items);

private:
    int m_width = 75;
    bool m_skinLook = false;
    CScopedBrush m_ground;  // the menu's ground in the skin's look
};

// Shows the texts as a menu at the pointer (or at `at`, screen coordinates,
// for a menu asked for from the keyboard) and waits for the choice: the
// chosen text's one-based position, 0 when the menu was closed without one.
int ShowTextMenu(HWND owner, std::initializer_list<std::u16string> texts, std::optional<POINT> at = std::nullopt);
