#include "controls/win/CResidenceMark.h"

#include "controls/SkinColours.h"
#include "controls/win/ResidenceGlyph.h"
#include "platform/win/WideText.h"

bool CResidenceMark::Create(HWND parent, const RECT& rect, Residence residence, CLookSource face) {
    m_residence = residence;
    m_face.Reset(face.CopyRect(rect));
    const std::wstring text = Wide(ResidenceText(residence));
    if (!CreateEx(0, text.c_str(), WS_CHILD | WS_VISIBLE, rect, parent, 0)) return false;
    m_tooltip.SetText(m_hWnd, text);
    return true;
}

void CResidenceMark::Paint(HDC dc) const {
    RECT client{};
    GetClientRect(m_hWnd, &client);
    if (m_face) {
        const CScopedDc memory(CreateCompatibleDC(dc));
        const CSelection face(memory.Get(), m_face.Get());
        BitBlt(dc, 0, 0, client.right, client.bottom, memory.Get(), 0, 0, SRCCOPY);
    }
    // What needs the program is told in the accent colour, what the mouse
    // keeps in the colour of the buttons' texts.
    const bool needsProgram = m_residence == Residence::Program;
    DrawResidenceGlyph(dc, client, needsProgram, needsProgram ? kSkinAccent : kSkinButtonText);
}

bool CResidenceMark::FillControlFacts(ControlFacts& facts) const {
    facts.kind = ControlKind::Label;
    facts.name = WindowText(m_hWnd);
    return true;
}

LRESULT CResidenceMark::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_hWnd, &ps);
        Paint(dc);
        EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: m_tooltip.Relay(m_hWnd, message, wParam, lParam); break;
    }
    return CWindow::WindowProc(message, wParam, lParam);
}
