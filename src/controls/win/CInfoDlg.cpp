#include "controls/win/CInfoDlg.h"

#include <utility>

#include "controls/SkinColours.h"
#include "localization/TextTable.h"
#include "platform/win/WideText.h"
#include "ui/Graphics.h"

namespace {

constexpr int kDefaultWidth = 330, kDefaultHeight = 160;

// A count, not a flag: a message shown from within another one must not let
// the main window exit when the inner one closes.
int g_infoMessages = 0;

}  // namespace

CInfoDlg::CInfoDlg(HWND parent) : CDialog(IDD_INFO_DIALOG, parent) {}

CInfoDlg::~CInfoDlg() { DestroyWindow(); }

void CInfoDlg::SetSkins(CScopedBitmap normal, CScopedBitmap over, CScopedBitmap pressed) {
    m_skins.Adopt(std::move(normal), std::move(over), std::move(pressed));
    m_skinsGiven = true;
}

BOOL CInfoDlg::OnInitDialog() {
    SetWindowTextW(m_hWnd, WidePtr(kInfoDialogTitle));
    if (!m_skinsGiven) {
        const bool question = mode == 1;
        m_skins.Load(question ? IDB_INFO_QUESTION_NORMAL : IDB_INFO_OK_NORMAL,
                     question ? IDB_INFO_QUESTION_OVER : IDB_INFO_OK_OVER,
                     question ? IDB_INFO_QUESTION_PRESSED : IDB_INFO_OK_PRESSED);
    }
    // No image: keep the usable size.
    CentreOnScreen(m_hWnd, m_skins.Size({kDefaultWidth, kDefaultHeight}));

    const RECT closeRect{300, 0, 329, 29};
    m_close.Create(closeRect, m_hWnd);
    m_skins.Dress(m_close, closeRect);
    m_close.accessibleName = Wide(str_close);

    auto makeButton = [&](CGDIBitmapBtn& button, const RECT& rect, const std::u16string& caption) {
        button.Create(rect, m_hWnd);
        m_skins.Dress(button, rect);
        button.textOver = 0xFFFFFF;
        button.textNormal = kSkinText;
        button.textPressed = 0xFFFFFF;
        button.SetText(Wide(caption));
    };
    if (mode == 1) {
        makeButton(m_ok, RECT{178, 127, 244, 159}, str_ok);
        makeButton(m_cancel, RECT{245, 127, 311, 159}, str_cancel);
    } else {
        makeButton(m_ok, RECT{240, 127, 306, 159}, str_ok);
    }
    // Keep the keyboard focus on the dialog itself, so Enter and Escape are
    // the dialog's keys and never a click of whichever button came first.
    SetFocus(m_hWnd);
    return FALSE;
}

void CInfoDlg::Draw(HDC dc) const {
    PaintDialogFace(m_hWnd, dc, m_skins, kSkinText, [&](HDC target) {
        const std::wstring message = Wide(text);
        RECT messageRect{90, 73, 305, 91};
        DrawTextW(target, message.c_str(), static_cast<int>(message.size()), &messageRect,
                  DT_WORDBREAK | DT_VCENTER | DT_NOCLIP | DT_END_ELLIPSIS);
        const std::wstring title = Wide(str_tips);
        RECT titleRect{10, 9, 100, 23};
        DrawTextW(target, title.c_str(), static_cast<int>(title.size()), &titleRect,
                  DT_SINGLELINE | DT_WORDBREAK | DT_VCENTER | DT_NOCLIP | DT_END_ELLIPSIS);
    });
}

bool CInfoDlg::PreTranslateMessage(MSG& message) {
    // Escape and Enter with the focus on the dialog itself are its Cancel and OK.
    const auto entries = [this] {
        return std::vector<FocusEntry>{{m_ok.Hwnd(), ControlKind::PushButton},
                                       {m_cancel.Hwnd(), ControlKind::PushButton},
                                       {m_close.Hwnd(), ControlKind::PushButton}};
    };
    if (HandleKeyboard(message, entries, {})) return true;
    return CDialog::PreTranslateMessage(message);
}

LRESULT CInfoDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return PaintWindow(m_hWnd, [this](HDC dc) { Draw(dc); });
    case WM_COMMAND: {
        HWND from = reinterpret_cast<HWND>(lParam);
        if (from && HIWORD(wParam) == BN_CLICKED) {
            if (from == m_close.Hwnd() || from == m_cancel.Hwnd()) {
                EndDialog(IDCANCEL);
                return 0;
            }
            if (from == m_ok.Hwnd()) {
                EndDialog(IDOK);
                return 0;
            }
        }
        break;
    }
    }
    return CDialog::WindowProc(message, wParam, lParam);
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
