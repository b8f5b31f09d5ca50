#include "controls/win/CTextMenu.h"

#include <algorithm>
#include <vector>

#include "controls/SkinColours.h"
#include "platform/win/ScopedHandles.h"
#include "platform/win/WideText.h"
#include "ui/Graphics.h"

void CTextMenu::MeasureItem(MEASUREITEMSTRUCT* measure) {
    CXPMenu::MeasureItem(measure);
    measure->itemWidth = UINT(std::max<int>(int(measure->itemWidth), m_width));
}

void CTextMenu::UseSkinLook() {
    m_skinLook = true;
    m_ground.Reset(CreateSolidBrush(kSkinMenuFace));
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_BACKGROUND;
    info.hbrBack = m_ground.Get();
    SetMenuInfo(Handle(), &info);
}

void CTextMenu::DrawItem(DRAWITEMSTRUCT* draw) {
    if (!m_skinLook) return CXPMenu::DrawItem(draw);
    const auto* item = reinterpret_cast<const XPMenuItem*>(draw->itemData);
    if (!item) return;
    HDC dc = draw->hDC;
    RECT r = draw->rcItem;
    const bool lit = (draw->itemState & ODS_SELECTED) != 0;
    const CScopedBrush face(CreateSolidBrush(lit ? kSkinMenuFaceLit : kSkinMenuFace));
    FillRect(dc, &r, face.Get());
    if (lit) {
        const CScopedBrush accent(CreateSolidBrush(kSkinAccent));
        RECT bar{r.left, r.top + 2, r.left + 3, r.bottom - 2};
        FillRect(dc, &bar, accent.Get());
    }
    const CScopedFont font(CreateSkinFont(14, 400));
    const CSelection selected(dc, font.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, lit ? kSkinTextLit : kSkinButtonText);
    RECT text = r;
    text.left += 12;
    text.right -= 8;
    DrawTextW(dc, item->text.c_str(), int(item->text.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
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
    menu.UseSkinLook();
    menu.FitWidthTo(owner, items);
    for (std::size_t i = 0; i < items.size(); ++i) menu.AppendMenu(MF_OWNERDRAW, i + 1, &items[i]);
    POINT pointer{};
    if (!at) GetCursorPos(&pointer);
    const POINT where = at.value_or(pointer);
    return int(menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, where.x, where.y, owner));
}
