// The main window's part in what its notification icon tells: the balloon
// the first time the close button hides the window. (The tooltip follows the
// mouse in MainWindowDevice.cpp; Show's balloon is beside Show.)
#include "app/TrayNotice.h"
#include "app/win/CQ3MouseDlg.h"

void CQ3MouseDlg::OnCloseButton() {
    HideWindow(SW_HIDE);
    std::optional<TrayBalloon> balloon = BalloonOnClose(CloseNoticeShown(m_userRegistry));
    // Noted only once the shell showed it: without a notification area (a
    // shell still starting) the user has not been told yet.
    if (balloon && m_trayIcon.ShowInfo(*balloon)) RememberCloseNotice(m_userRegistry);
}
