#include "controls/win/FittedText.h"

#include <commctrl.h>

#include "controls/win/SkinTooltip.h"

TextFit DrawFittedText(HDC dc, const std::wstring& text, const RECT& rect, UINT flags) {
    const int length = int(text.size());
    SIZE line{};
    GetTextExtentPoint32W(dc, text.c_str(), length, &line);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const UINT wrapFlags = (flags & ~UINT(DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS)) | DT_WORDBREAK;
    RECT wrapped = rect;
    if (line.cx > width) DrawTextW(dc, text.c_str(), length, &wrapped, wrapFlags | DT_CALCRECT);
    const TextFit fit =
        ChooseTextFit(line.cx, wrapped.right - wrapped.left, wrapped.bottom - wrapped.top, width, height);
    RECT r = rect;
    switch (fit) {
    case TextFit::OneLine: DrawTextW(dc, text.c_str(), length, &r, flags); break;
    case TextFit::Wrapped:
        // The lines are centred as the one line would be.
        r.top += (height - (wrapped.bottom - wrapped.top)) / 2;
        DrawTextW(dc, text.c_str(), length, &r, wrapFlags);
        break;
    case TextFit::Cut: DrawTextW(dc, text.c_str(), length, &r, flags | DT_SINGLELINE | DT_END_ELLIPSIS); break;
    }
    return fit;
}

void CTextTips::Update(HWND window, UINT index, const RECT& rect, const std::wstring& text, TextFit fit) {
    const bool wanted = fit == TextFit::Cut;
    if (!m_tip && !wanted) return;
    if (!m_tip) {
        m_tip = CreateTooltipWindow(window);
        if (!m_tip) return;
    }
    TOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;  // understood by every comctl32 version
    info.hwnd = window;
    info.uId = index;
    const bool present = SendMessageW(m_tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
    std::wstring copy = text;
    info.lpszText = copy.data();
    info.rect = rect;
    // The tooltip watches the window's mouse messages itself.
    info.uFlags = TTF_SUBCLASS;
    if (!wanted) {
        if (present) SendMessageW(m_tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        return;
    }
    if (!present) {
        SendMessageW(m_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        return;
    }
    SendMessageW(m_tip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
    SendMessageW(m_tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

void CTextTips::Destroy() {
    if (m_tip) DestroyWindow(m_tip);
    m_tip = nullptr;
}
