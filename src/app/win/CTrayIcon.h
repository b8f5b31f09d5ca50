// The main window's notification-area icon and its menu (the five profiles,
// Show, About, Exit; TrayMenu says what it holds). The icon's messages
// (WM_TRAY_NOTIFY) and the menu's commands go to the owner.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "app/TrayNotice.h"

class CTrayIcon {
public:
    CTrayIcon() = default;
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;
    ~CTrayIcon() { Remove(); }

    // The icon with its tooltip and start-up balloon; true when the shell took it.
    bool Add(HWND owner, HICON icon, const std::u16string& tip, const TrayBalloon& balloon);
    void Remove();
    // The message the shell broadcasts to every top-level window when its
    // task bar is made (Explorer started again): the icons it held are gone.
    static UINT TaskbarCreatedMessage();
    // On that message: the icon added again, without its start-up balloon,
    // once Add has given it an owner; true when the shell took it.
    bool Restore();
    // A warning balloon from the icon, which does not take the focus from a
    // game as a message box would; true when the shell took it.
    bool ShowWarning(const std::u16string& title, const std::u16string& text);
    // A balloon that tells something (NIIF_INFO); true when the shell took it.
    bool ShowInfo(const TrayBalloon& balloon);
    // A new tooltip, kept for the icon added again; true when the shell took it.
    bool SetTip(const std::u16string& tip);
    // The menu at the cursor, until a choice is made or it is dismissed.
    void ShowMenu(const std::vector<TrayMenuItem>& items);

    bool Added() const { return m_added; }
    const NOTIFYICONDATAW& Data() const { return m_data; }

private:
    bool ShowBalloon(const std::u16string& title, const std::u16string& text, DWORD icon);

    NOTIFYICONDATAW m_data{};
    bool m_added = false;
};
