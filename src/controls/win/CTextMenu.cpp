#include "controls/win/CTextMenu.h"

#include <algorithm>
#include <vector>

#include "platform/win/ScopedHandles.h"
#include "platform/win/WideText.h"
#include "ui/Graphics.h"

void CTextMenu::MeasureItem(MEASUREITEMSTRUCT* measure) {
    CXPMenu::MeasureItem(measure);
    measure->itemWidth = UINT(std::max<int>(int(measure->itemWidth), m_width));
}

void CTextMenu::FitWidthTo(HWND owner, const std::vector<XPMenuItem>& items) {
    int widest = 0;
    CWindowDc dc(owner);
    const CScopedFont font(CreateSkinFont(14, 500));
    const CSelection selected(dc.Get(), font.Get());
    for (const XPMenuItem& item : items) {
        SIZE size{};
        GetTextExtentPoint32W(dc.Get(), item.text.c_str(), int(item.text.size()), &size);
        widest = std::max(widest, int(size.cx));
    }
    m_width = 25 + 8 + widest + 16;
}

int ShowTextMenu(HWND owner, std::initializer_list<std::u16string> texts, std::optional<POINT> at) {
    std::vector<XPMenuItem> items;
    for (const std::u16string& text : texts) items.push_back({0, 0, Wide(text)});
    CTextMenu menu;
    if (!owner || !menu.CreatePopupMenu()) return 0;
    menu.FitWidthTo(owner, items);
    for (std::size_t i = 0; i < items.size(); ++i) menu.AppendMenu(MF_OWNERDRAW, i + 1, &items[i]);
    POINT pointer{};
    if (!at) GetCursorPos(&pointer);
    const POINT where = at.value_or(pointer);
    return int(menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, where.x, where.y, owner));
}
