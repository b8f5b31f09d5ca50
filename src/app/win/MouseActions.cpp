// The main window's part in what the mouse's buttons do beyond the mouse: the
// program actions the driver reports, and the profile that follows the
// program in the foreground.
#include "app/win/CQ3MouseDlg.h"
#include "app/win/EventActionRunner.h"
#include "app/win/ForegroundProgram.h"
#include "controls/win/CInfoDlg.h"
#include "localization/TextTable.h"

void CQ3MouseDlg::OnDeviceEvent(WPARAM eventWord) {
    CWin32EventActionRunner system(m_hWnd, eventWord);
    EventAction action = ChooseEventAction(std::uint32_t(eventWord), m_settings);
    if (!PerformEventAction(action, m_actions ? *m_actions : system)) OnEventActionFailed(eventWord);
}

void CQ3MouseDlg::OnEventActionFailed(WPARAM eventWord) {
    EventAction action = ChooseEventAction(std::uint32_t(eventWord), m_settings);
    // Said from the notification icon: a message box would take the focus
    // from the game the button was pressed in.
    m_trayIcon.ShowWarning(str_program_title, EventActionFailureText(std::uint32_t(eventWord), action, m_settings));
}

bool CQ3MouseDlg::OwnDialogOpen() const {
    return !m_controller.CanExit(InfoMessageShowing(), m_buttonPage && m_buttonPage->DialogOpen());
}

void CQ3MouseDlg::OnForegroundTimer() {
    HWND front = GetForegroundWindow();
    std::u16string foreground = m_foregroundProgram
                                    ? m_foregroundProgram()
                                    : m_foregroundNames.NameFor(reinterpret_cast<std::uintptr_t>(front),
                                                                [front] { return ForegroundProgramName(front); });
    m_controller.FollowForegroundProgram(foreground, OwnDialogOpen());
}
