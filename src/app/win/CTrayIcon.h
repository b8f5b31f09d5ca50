// The main window's notification-area icon and its menu (Show, Exit). The
// icon's messages (WM_TRAY_NOTIFY) and the menu's commands go to the owner.
#pragma once

#include <windows.h>

#include <shellapi.h>

class CTrayIcon {
public:
    CTrayIcon() = default;
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;
    ~CTrayIcon() { Remove(); }

    // Tip and balloon text are the program title; true when the shell took it.
    bool Add(HWND owner, HICON icon);
    void Remove();
    // The menu at the cursor, until a choice is made or it is dismissed.
    void ShowMenu();

    bool Added() const { return m_added; }
    const NOTIFYICONDATAW& Data() const { return m_data; }

private:
    NOTIFYICONDATAW m_data{};
    bool m_added = false;
};
