#include "ui/TextLabel.h"

bool CTextLabel::Create(HWND parent, const RECT& rect, const std::u16string& text) {
    return CreateEx(0, reinterpret_cast<const wchar_t*>(text.c_str()), WS_CHILD | WS_VISIBLE, rect, parent, 0);
}

bool CTextLabel::FillControlFacts(ControlFacts& facts) const {
    facts.kind = ControlKind::Label;
    facts.name = WindowText(m_hWnd);
    return true;
}

LRESULT CTextLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: ValidateRect(m_hWnd, nullptr); return 0;
    }
    return CWindow::WindowProc(message, wParam, lParam);
}
