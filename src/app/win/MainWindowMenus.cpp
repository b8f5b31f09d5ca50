// CQ3MouseDlg: the profile tabs' menu, opened by a right-click or from the
// keyboard, and where the keyboard's focus starts.
#include "app/win/CQ3MouseDlg.h"

#include "controls/win/CTextMenu.h"
#include "controls/win/KeyboardFocus.h"
#include "localization/TextTable.h"

void CQ3MouseDlg::OnProfileMenu(int index, std::optional<POINT> at) {
    int choice = ShowTextMenu(m_hWnd, {str_export_profile, str_import_profile}, at);
    if (choice == 1) m_controller.ExportProfile(index);
    if (choice == 2) m_controller.ImportProfile(index, GetTickCount());
}

bool CQ3MouseDlg::OnContextMenu(HWND control, LPARAM at) {
    for (int i = 0; i < kProfileCount; ++i) {
        if (!control || control != m_controls.selectors[i].Hwnd()) continue;
        // A right-click opens the menu itself, at the pointer; here only the
        // keyboard's request is answered, below the tab.
        if (at != LPARAM(-1)) return true;
        RECT tab{};
        GetWindowRect(control, &tab);
        OnProfileMenu(i, POINT{tab.left, tab.bottom});
        return true;
    }
    return false;
}

void CQ3MouseDlg::PlaceStartFocus() {
    if (m_startFocusPlaced || !m_initialized || !IsWindowVisible(m_hWnd)) return;
    m_startFocusPlaced = true;
    for (const CGDIBitmapBtn& tab : m_controls.tabs)
        if (tab.GetCheck()) MoveKeyboardFocus(tab.Hwnd());
}
