#include "controls/win/CSkinnedDialog.h"

#include <windowsx.h>

#include <utility>

#include "controls/SkinColours.h"
#include "localization/TextTable.h"
#include "platform/win/WideText.h"
#include "ui/Graphics.h"

CSkinnedDialog::CSkinnedDialog(UINT templateId, HWND parent, const std::u16string& caption, SIZE defaultSize,
                               COLORREF faceText, bool movesWithMouse)
    : CDialog(templateId, parent),
      m_caption(caption),
      m_defaultSize(defaultSize),
      m_faceText(faceText),
      m_movesWithMouse(movesWithMouse) {}

void CSkinnedDialog::SetSkins(CScopedBitmap normal, CScopedBitmap over, CScopedBitmap pressed) {
    m_skins.Adopt(std::move(normal), std::move(over), std::move(pressed));
    m_skinsGiven = true;
}

void CSkinnedDialog::UseSkin(UINT normal, UINT over, UINT pressed) {
    if (!m_skinsGiven) m_skins.Load(normal, over, pressed);
    // No image: keep the usable size.
    CentreOnScreen(m_hWnd, m_skins.Size(m_defaultSize));
}

void CSkinnedDialog::CreateCloseButton(CGDIBitmapBtn& button, const RECT& rect) {
    button.Create(rect, m_hWnd);
    m_skins.Dress(button, rect);
    button.accessibleName = Wide(str_close);
}

void CSkinnedDialog::CreateCaptionButton(CGDIBitmapBtn& button, const RECT& rect, const std::u16string& caption) {
    button.Create(rect, m_hWnd);
    m_skins.Dress(button, rect);
    button.textNormal = kSkinText;
    button.textOver = button.textPressed = kSkinTextLit;
    button.SetText(Wide(caption));
}

bool CSkinnedDialog::FillControlFacts(ControlFacts& facts) const {
    facts.kind = ControlKind::Dialog;
    facts.name = m_caption;
    return true;
}

void CSkinnedDialog::Draw(HDC dc) const {
    PaintDialogFace(m_hWnd, dc, m_skins, m_faceText, [this](HDC target) { PaintTexts(target); });
}

LRESULT CSkinnedDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return PaintWindow(m_hWnd, [this](HDC dc) { Draw(dc); });
    case WM_COMMAND: {
        HWND from = reinterpret_cast<HWND>(lParam);
        if (from && HIWORD(wParam) == BN_CLICKED && DispatchClick(Clicks(), from)) return 0;
        break;
    }
    case WM_LBUTTONDOWN: {
        if (!m_movesWithMouse) break;
        // The borderless dialog moves with the mouse from anywhere on it.
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(m_hWnd, &at);
        PostMessageW(m_hWnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
        return 0;
    }
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
