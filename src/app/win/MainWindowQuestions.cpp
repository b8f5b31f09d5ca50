// CQ3MouseDlg: the questions and messages the controller asks through the
// window, and the look of edits not yet applied (Apply lit, the profile's
// tab marked) with the check that keeps it true.
#include "app/win/CQ3MouseDlg.h"

#include "controls/win/CInfoDlg.h"
#include "localization/TextTable.h"
#include "platform/win/WideText.h"

namespace {
// After the name of a profile whose tab holds edits not yet applied.
constexpr wchar_t kUnappliedMark[] = L" *";
}  // namespace

bool CQ3MouseDlg::ConfirmReset() { return ShowInfoMessage(str_resetinfo, 1, m_hWnd) == IDOK; }

bool CQ3MouseDlg::ConfirmImport(const std::u16string& question) { return ShowInfoMessage(question, 1, m_hWnd) == IDOK; }

void CQ3MouseDlg::ShowMessage(const std::u16string& text) { ShowInfoMessage(text, 0, m_hWnd); }

EditsAnswer CQ3MouseDlg::AskApplyEdits(const std::u16string& profile) {
    switch (AskInfoQuestion(FormatMessageTemplate(str_apply_changes, profile), {str_apply, str_discard, str_cancel},
                            m_hWnd)) {
    case IDOK: return EditsAnswer::Apply;
    case kInfoSecondAnswer: return EditsAnswer::Discard;
    default: return EditsAnswer::Cancel;
    }
}

StoredAnswer CQ3MouseDlg::AskStoredChanged(const std::u16string& profile) {
    switch (AskInfoQuestion(FormatMessageTemplate(str_stored_changed, profile), {str_overwrite, str_reload, str_cancel},
                            m_hWnd)) {
    case IDOK: return StoredAnswer::Overwrite;
    case kInfoSecondAnswer: return StoredAnswer::Reload;
    default: return StoredAnswer::Cancel;
    }
}

void CQ3MouseDlg::ShowUnappliedEdits(int profile) {
    m_controls.apply.SetLit(profile >= 0);
    const std::u16string* names[kProfileCount] = {&str_profile1, &str_profile2, &str_profile3, &str_profile4,
                                                  &str_profile5};
    for (int i = 0; i < kProfileCount; ++i) {
        HWND selector = m_controls.selectors[i].Hwnd();
        if (!selector) continue;
        std::wstring caption = Wide(*names[i]);
        if (i == profile) caption += kUnappliedMark;
        SetWindowTextW(selector, caption.c_str());
        InvalidateRect(selector, nullptr, FALSE);
    }
}

void CQ3MouseDlg::CheckEditsAfter(const MSG& message) {
    if (!m_initialized || m_editCheckPosted || !IsOwnWindow(message.hwnd)) return;
    const UINT m = message.message;
    // Input, a command, or a control's or page's own notification: each may
    // have edited the page. Paints and timers edit nothing.
    const bool input = (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST);
    if (!input && m != WM_COMMAND && (m < WM_USER || m == kWmCheckEdits)) return;
    m_editCheckPosted = PostMessageW(m_hWnd, kWmCheckEdits, 0, 0) != FALSE;
}
