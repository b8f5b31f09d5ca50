#include "app/win/CTrayIcon.h"

#include <algorithm>
#include "app/MainWindowRules.h"

#include "controls/win/CTextMenu.h"
#include "localization/TextTable.h"
#include "platform/win/ScopedHandles.h"
#include "platform/win/WideText.h"
#include "ui/Graphics.h"

namespace {

// The program's menu look with the profile on the mouse checked in the icon
// column and the profiles that cannot be chosen greyed.
class CTrayMenu : public CTextMenu {
public:
    void DrawItem(DRAWITEMSTRUCT* draw) override {
        CTextMenu::DrawItem(draw);
        HDC dc = draw->hDC;
        const RECT& r = draw->rcItem;
        if (draw->itemState & ODS_GRAYED) {
            // A veil of the menu's fill over the item says it cannot be chosen now.
            const CScopedBrush veil(CreateHatchBrush(HS_DIAGCROSS, 0xD1D8DB));
            const RECT text{r.left + 25, r.top, r.right, r.bottom};
            FillRect(dc, &text, veil.Get());
        }
        if (draw->itemState & ODS_CHECKED) {
            const CScopedFont font(CreateSkinFont(14, 700));
            const CSelection selected(dc, font.Get());
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(0, 0, 0));
            RECT column{r.left, r.top, r.left + 25, r.bottom};
            DrawTextW(dc, L"\u2713", 1, &column, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
};

}  // namespace

bool CTrayIcon::Add(HWND owner, HICON icon, const std::u16string& tip, const TrayBalloon& balloon) {
    m_data = NOTIFYICONDATAW{};
    m_data.cbSize = NOTIFYICONDATAW_V3_SIZE;
    m_data.hWnd = owner;
    m_data.uID = 0;
    m_data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO;
    m_data.uCallbackMessage = kWmTrayNotify;
    m_data.hIcon = icon;
    CopyWide(m_data.szTip, std::size(m_data.szTip), tip);
    CopyWide(m_data.szInfo, std::size(m_data.szInfo), balloon.text);
    CopyWide(m_data.szInfoTitle, std::size(m_data.szInfoTitle), balloon.title);
    m_data.uTimeout = 5000;
    m_data.dwInfoFlags = NIIF_INFO;
    m_added = Shell_NotifyIconW(NIM_ADD, &m_data) != FALSE;
    return m_added;
}

UINT CTrayIcon::TaskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

bool CTrayIcon::Restore() {
    if (!m_data.hWnd) return false;
    NOTIFYICONDATAW data = m_data;
    data.uFlags &= ~UINT(NIF_INFO);
    m_added = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
    return m_added;
}

bool CTrayIcon::ShowWarning(const std::u16string& title, const std::u16string& text) {
    return ShowBalloon(title, text, NIIF_WARNING);
}

bool CTrayIcon::ShowInfo(const TrayBalloon& balloon) { return ShowBalloon(balloon.title, balloon.text, NIIF_INFO); }

bool CTrayIcon::ShowBalloon(const std::u16string& title, const std::u16string& text, DWORD icon) {
    if (!m_data.hWnd) return false;
    UINT flags = m_data.uFlags;
    m_data.uFlags = NIF_INFO;
    CopyWide(m_data.szInfoTitle, std::size(m_data.szInfoTitle), title);
    CopyWide(m_data.szInfo, std::size(m_data.szInfo), text);
    m_data.dwInfoFlags = icon;
    bool shown = Shell_NotifyIconW(NIM_MODIFY, &m_data) != FALSE;
    m_data.uFlags = flags;
    return shown;
}

bool CTrayIcon::SetTip(const std::u16string& tip) {
    CopyWide(m_data.szTip, std::size(m_data.szTip), tip);
    if (!m_data.hWnd) return false;
    NOTIFYICONDATAW data = m_data;
    data.uFlags = NIF_TIP;
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

void CTrayIcon::Remove() {
    if (!m_data.hWnd) return;
    Shell_NotifyIconW(NIM_DELETE, &m_data);
    m_data.hWnd = nullptr;
    m_added = false;
}

void CTrayIcon::ShowMenu(const std::vector<TrayMenuItem>& items) {
    HWND owner = m_data.hWnd;
    std::vector<XPMenuItem> looks;
    for (const TrayMenuItem& item : items) looks.push_back({item.icon, item.icon, Wide(item.text)});
    CTrayMenu menu;
    if (!owner || !menu.CreatePopupMenu()) return;
    menu.FitWidthTo(owner, looks);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].separatorBefore) menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
        UINT flags = MF_OWNERDRAW | (items[i].checked ? MF_CHECKED : 0) | (items[i].enabled ? 0 : MF_GRAYED);
        menu.AppendMenu(flags, items[i].command, &looks[i]);
    }
    SetForegroundWindow(owner);
    POINT at{};
    GetCursorPos(&at);
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, owner);
    // Lets the menu close when the user clicks elsewhere afterwards.
    PostMessageW(owner, WM_NULL, 0, 0);
}
