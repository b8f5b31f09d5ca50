#include "controls/win/CInfoDlg.h"

#include "controls/SkinColours.h"
#include "localization/TextTable.h"
#include "platform/win/WideText.h"

namespace {

constexpr int kDefaultWidth = 330, kDefaultHeight = 160;
constexpr RECT kMessageRect{90, 73, 305, 91};

// A count, not a flag: a message shown from within another one must not let
// the main window exit when the inner one closes.
int g_infoMessages = 0;

}  // namespace

CInfoDlg::CInfoDlg(HWND parent)
    : CSkinnedDialog(IDD_INFO_DIALOG, parent, str_tips, {kDefaultWidth, kDefaultHeight}, kSkinText, false) {}

CInfoDlg::~CInfoDlg() { DestroyWindow(); }

BOOL CInfoDlg::OnInitDialog() {
    SetWindowTextW(m_hWnd, WidePtr(kInfoDialogTitle));
    const bool question = mode != 0;
    UseSkin(question ? IDB_INFO_QUESTION_NORMAL : IDB_INFO_OK_NORMAL,
            question ? IDB_INFO_QUESTION_OVER : IDB_INFO_OK_OVER,
            question ? IDB_INFO_QUESTION_PRESSED : IDB_INFO_OK_PRESSED);
    CreateCloseButton(m_close, RECT{300, 0, 329, 29});
    const RECT okLook{178, 127, 244, 159}, cancelLook{245, 127, 311, 159};
    if (mode == 2) {
        // The question's picture has two buttons: the first answer wears
        // OK's look, the second Cancel's, one place further left each.
        CreateCaptionButton(m_ok, RECT{111, 127, 177, 159}, answers[0]);
        m_skins.Dress(m_ok, okLook);
        CreateCaptionButton(m_second, okLook, answers[1]);
        m_skins.Dress(m_second, cancelLook);
        CreateCaptionButton(m_cancel, cancelLook, answers[2]);
    } else if (mode == 1) {
        CreateCaptionButton(m_ok, okLook, str_ok);
        CreateCaptionButton(m_cancel, cancelLook, str_cancel);
    } else {
        CreateCaptionButton(m_ok, RECT{240, 127, 306, 159}, str_ok);
    }
    m_message.Create(m_hWnd, kMessageRect, text);
    // The focus starts on the default answer, where a screen reader says what
    // Enter does; until the keyboard moves the focus, Enter and Escape stay
    // the dialog's OK and Cancel.
    SetFocus(m_ok.Hwnd());
    return FALSE;
}

void CInfoDlg::PaintTexts(HDC target) const {
    const std::wstring message = Wide(text);
    RECT messageRect = kMessageRect;
    DrawTextW(target, message.c_str(), static_cast<int>(message.size()), &messageRect,
              DT_WORDBREAK | DT_VCENTER | DT_NOCLIP | DT_END_ELLIPSIS);
    const std::wstring title = Wide(str_tips);
    RECT titleRect{10, 9, 100, 23};
    DrawTextW(target, title.c_str(), static_cast<int>(title.size()), &titleRect,
              DT_SINGLELINE | DT_WORDBREAK | DT_VCENTER | DT_NOCLIP | DT_END_ELLIPSIS);
}

std::vector<ClickHandler> CInfoDlg::Clicks() {
    return {{m_close.Hwnd(), [this] { EndDialog(IDCANCEL); }},
            {m_cancel.Hwnd(), [this] { EndDialog(IDCANCEL); }},
            {m_second.Hwnd(), [this] { EndDialog(kInfoSecondAnswer); }},
            {m_ok.Hwnd(), [this] { EndDialog(IDOK); }}};
}

bool CInfoDlg::PreTranslateMessage(MSG& message) {
    // Escape and Enter with the focus on the dialog itself are its Cancel and OK.
    const auto entries = [this] {
        return std::vector<FocusEntry>{{m_ok.Hwnd(), ControlKind::PushButton},
                                       {m_second.Hwnd(), ControlKind::PushButton},
                                       {m_cancel.Hwnd(), ControlKind::PushButton},
                                       {m_close.Hwnd(), ControlKind::PushButton}};
    };
    if (HandleKeyboard(message, entries, {})) return true;
    return CDialog::PreTranslateMessage(message);
}

INT_PTR ShowInfoMessage(const std::u16string& text, int mode, HWND parent) {
    CInfoDlg dialog(parent ? parent : GetActiveWindow());
    dialog.text = text;
    dialog.mode = mode;
    ++g_infoMessages;
    INT_PTR result = dialog.DoModal();
    --g_infoMessages;
    return result;
}

bool InfoMessageShowing() { return g_infoMessages > 0; }

INT_PTR AskInfoQuestion(const std::u16string& text, const std::array<std::u16string, 3>& answers, HWND parent) {
    CInfoDlg dialog(parent ? parent : GetActiveWindow());
    dialog.text = text;
    dialog.mode = 2;
    dialog.answers = answers;
    ++g_infoMessages;
    INT_PTR result = dialog.DoModal();
    --g_infoMessages;
    return result;
}
