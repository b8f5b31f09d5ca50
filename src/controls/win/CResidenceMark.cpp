#include "controls/win/CResidenceMark.h"

#include "controls/SkinColours.h"
#include "controls/win/ResidenceGlyph.h"
#include "controls/win/SkinLooks.h"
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
    // Beside a control that is off, the mark is off with it.
    if (!IsWindowEnabled(m_hWnd)) DimAsOff(dc, client);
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
        // Held while the pointer is over it, so that the move that leaves
        // takes the tooltip away (nothing polls for it).
        m_tooltip.Relay(m_hWnd, message, wParam, lParam);
        if (!HandleButtonHover(m_hWnd, m_hovering, message, wParam, lParam)) return 0;
        break;
    case WM_CAPTURECHANGED:
    case WM_KILLFOCUS: HandleButtonHover(m_hWnd, m_hovering, message, wParam, lParam); break;
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: m_tooltip.Relay(m_hWnd, message, wParam, lParam); break;
    }
    return CWindow::WindowProc(message, wParam, lParam);
}
