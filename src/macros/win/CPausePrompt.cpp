#include "macros/win/CPausePrompt.h"

#include <iterator>
#include <string>

#include "controls/win/CInfoDlg.h"
#include "localization/TextTable.h"
#include "macros/MacroListRows.h"
#include "platform/win/WideText.h"

namespace {

constexpr int kFieldId = 100;

HWND Child(HWND parent, const wchar_t* cls, const std::wstring& text, DWORD style, int x, int y, int w, int h, int id) {
    HWND child = CreateWindowExW(0, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return child;
}

}  // namespace

BOOL CPausePrompt::OnInitDialog() {
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    SetWindowTextW(m_hWnd, Wide(str_set_pauses).c_str());
    RECT frame{0, 0, 260, 96};
    AdjustWindowRect(&frame, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE);
    RECT owner{};
    GetWindowRect(m_parent ? m_parent : GetDesktopWindow(), &owner);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    SetWindowPos(m_hWnd, nullptr, (owner.left + owner.right - width) / 2, (owner.top + owner.bottom - height) / 2,
                 width, height, SWP_NOZORDER | SWP_FRAMECHANGED);
    Child(m_hWnd, L"STATIC", Wide(str_pause_prompt), 0, 12, 12, 236, 18, -1);
    m_field =
        Child(m_hWnd, L"EDIT", L"10", WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 12, 34, 236, 22, kFieldId);
    Child(m_hWnd, L"BUTTON", Wide(str_ok), WS_TABSTOP | BS_DEFPUSHBUTTON, 88, 64, 76, 24, IDOK);
    Child(m_hWnd, L"BUTTON", Wide(str_cancel), WS_TABSTOP | BS_PUSHBUTTON, 172, 64, 76, 24, IDCANCEL);
    SetFocus(m_field);
    SendMessageW(m_field, EM_SETSEL, 0, -1);
    return FALSE;  // the focus is set
}

void CPausePrompt::OnOK() {
    wchar_t text[16] = {};
    GetWindowTextW(m_field, text, int(std::size(text)));
    std::optional<std::uint32_t> ms = ReadEveryPauseField(FromWide(text));
    if (!ms) {
        ShowInfoMessage(FormatMessageTemplate(str_pause_limit, FromWide(std::to_wstring(kLongestMousePause))), 0,
                        m_hWnd);
        SetFocus(m_field);
        SendMessageW(m_field, EM_SETSEL, 0, -1);
        return;
    }
    m_ms = *ms;
    EndDialog(IDOK);
}

std::optional<std::uint32_t> AskEveryPause(HWND parent) {
    CPausePrompt prompt(parent);
    if (prompt.DoModal() != IDOK) return std::nullopt;
    return prompt.Milliseconds();
}
