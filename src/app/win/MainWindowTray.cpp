// The main window's part in its notification icon: the balloon the first
// time the close button hides the window, the icon's menu and its commands
// (the profiles, Show, About, Exit), the profile on the mouse marked on its
// selector, the fallback profile's button and About. (The tooltip follows
// the mouse in MainWindowDevice.cpp; Show's balloon is beside Show.)
#include "app/MainWindowRules.h"
#include "app/SupportInfo.h"
#include "app/TrayNotice.h"
#include "app/win/CAboutDlg.h"
#include "app/win/CQ3MouseDlg.h"
#include "controls/win/CTextMenu.h"
#include "localization/TextTable.h"
#include "platform/win/WideText.h"

void CQ3MouseDlg::OnCloseButton() {
    HideWindow(SW_HIDE);
    std::optional<TrayBalloon> balloon = BalloonOnClose(CloseNoticeShown(m_userRegistry));
    // Noted only once the shell showed it: without a notification area (a
    // shell still starting) the user has not been told yet.
    if (balloon && m_trayIcon.ShowInfo(*balloon)) RememberCloseNotice(m_userRegistry);
}

void CQ3MouseDlg::OnTrayNotify(LPARAM mouseMessage) {
    if (UINT(mouseMessage) == WM_LBUTTONDBLCLK)
        Show(true);
    else if (UINT(mouseMessage) == WM_RBUTTONUP)
        m_trayIcon.ShowMenu(TrayMenu(m_config, m_controller.ProfileOnMouse(), IsMousePresent()));
}

void CQ3MouseDlg::OnTrayCommand(unsigned command) {
    if (std::optional<int> profile = TrayMenuProfile(command)) {
        // Open dialogs of the window would be left with another profile under them.
        if (!OwnDialogOpen()) m_controller.ChooseProfile(*profile);
    } else if (command == kCommandShow) {
        Show(true);
    } else if (command == kCommandAbout) {
        OnAbout();
    } else if (command == kCommandExit) {
        Exit();
    }
}

void CQ3MouseDlg::ShowProfileOnMouse(int profile) {
    const std::u16string* names[kProfileCount] = {&str_profile1, &str_profile2, &str_profile3, &str_profile4,
                                                  &str_profile5};
    // The tooltip says what the mark means.
    for (int i = 0; i < kProfileCount; ++i) {
        CIrrButton& selector = m_controls.selectors[i];
        if (!selector.Hwnd()) continue;
        selector.marked = i == profile;
        selector.SetTooltip(i == profile ? Wide(*names[i] + u": " + str_profile_on_mouse) : Wide(*names[i]));
        InvalidateRect(selector.Hwnd(), nullptr, FALSE);
    }
}

void CQ3MouseDlg::ShowFallback() {
    std::optional<int> fallback = m_controller.FallbackProfile();
    const std::u16string* names[kProfileCount] = {&str_profile1, &str_profile2, &str_profile3, &str_profile4,
                                                  &str_profile5};
    const std::u16string text = fallback ? FormatMessageTemplate(str_fallback_on, *names[*fallback]) : str_fallback_off;
    m_controls.fallback.SetText(Wide(text));
    m_controls.fallback.SetTooltip(Wide(text));
}

void CQ3MouseDlg::OnFallbackButton() {
    const std::u16string* names[kProfileCount] = {&str_profile1, &str_profile2, &str_profile3, &str_profile4,
                                                  &str_profile5};
    auto on = [&](int i) { return FormatMessageTemplate(str_fallback_on, *names[i]); };
    const int choice = ShowTextMenu(m_hWnd, {str_fallback_off, on(0), on(1), on(2), on(3), on(4)});
    if (choice == 0) return;
    const std::optional<int> fallback = choice == 1 ? std::nullopt : std::optional<int>(choice - 2);
    if (!m_controller.SetFallbackProfile(fallback))
        m_messages.ShowInfo(FormatMessageTemplate(str_file_error, kSettingsKey));
    ShowFallback();
}

void CQ3MouseDlg::OnAbout() {
    const bool connected = IsMousePresent();
    const SupportFacts support{ProductVersion(),
                               WindowsVersionText(),
                               connected,
                               &m_config,
                               m_profiles.CurrentProfile(),
                               m_controller.ProfileOnMouse(),
                               m_controller.LastWriteResult()};
    const CAboutDlg::Facts facts{m_programFolder, m_programFolder + u"Profile\\", connected, SupportText(support)};
    // Shown like the window's own messages, so that exit waits for it.
    CAboutDlg dialog(facts, m_hWnd);
    const INT_PTR answer = dialog.DoModal();
    if (answer == kAboutBackUp) {
        m_controller.BackUpEverything();
    } else if (answer == kAboutRestore) {
        m_controller.RestoreEverything([](const std::u16string& path) { return DeleteFileW(Wide(path).c_str()) != 0; });
    }
}
