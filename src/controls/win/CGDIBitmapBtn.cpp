#include "controls/win/CGDIBitmapBtn.h"

#include <algorithm>

#include "controls/win/KeyboardFocus.h"
#include "controls/win/SkinLooks.h"
#include "platform/win/WideText.h"
#include "ui/Graphics.h"

CGDIBitmapBtn::~CGDIBitmapBtn() { DestroyWindow(); }

bool CGDIBitmapBtn::Create(const RECT& rect, HWND owner) {
    return CreateControl(L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, owner, 0);
}

void CGDIBitmapBtn::SetSkin(CLookSource normal, CLookSource over, CLookSource pressed, CLookSource disabled,
                            const RECT& rect) {
    const CLookSource skins[4] = {normal, over, pressed, disabled};
    for (int look = 0; look < 4; ++look) {
        if (!skins[look]) continue;
        if (HBITMAP copy = skins[look].CopyRect(rect)) m_images[look].Reset(copy);
    }
    ModifyStyle(WS_BORDER | WS_TABSTOP, 0);
    Invalidate();
}

void CGDIBitmapBtn::SetText(const std::wstring& text) {
    const bool renamed = text != m_caption;
    m_caption = text;
    Invalidate();
    if (renamed) AnnounceChange(EVENT_OBJECT_NAMECHANGE);
}

void CGDIBitmapBtn::SetTooltip(const std::wstring& text) { m_tooltip.SetText(m_hWnd, text); }

void CGDIBitmapBtn::SetCheck(bool checked) {
    if (checked == m_checked) return;
    m_checked = checked;
    Invalidate();
    AnnounceChange(EVENT_OBJECT_STATECHANGE);
}

void CGDIBitmapBtn::SetLit(bool lit) {
    if (lit == m_lit) return;
    m_lit = lit;
    Invalidate();
}

ButtonLook CGDIBitmapBtn::CurrentLook() const {
    ButtonState state;
    state.checkable = checkable;
    state.checked = m_checked;
    state.pushed = m_hWnd && (SendMessageW(m_hWnd, BM_GETSTATE, 0, 0) & BST_PUSHED);
    state.hovering = m_hovering || m_lit;
    state.overLook = overLook;
    state.disabled = m_hWnd && !IsWindowEnabled(m_hWnd);
    return ChooseBitmapButtonLook(state);
}

COLORREF CGDIBitmapBtn::TextColor(ButtonLook look) const {
    switch (look) {
    case ButtonLook::Pressed: return textPressed;
    case ButtonLook::Over: return textOver;
    case ButtonLook::Disabled: return kDisabledTextColor;
    case ButtonLook::Normal: break;
    }
    return textNormal;
}

void CGDIBitmapBtn::Draw(HDC dc, ButtonLook look) const {
    RECT client{};
    GetClientRect(m_hWnd, &client);
    HBITMAP image = m_images[static_cast<int>(look)].Get();
    // Off, the picture recedes into the face; a caption then takes its own off colour.
    const bool dim = look == ButtonLook::Disabled && dimWhenOff;
    if (m_caption.empty()) {
        if (!image) return;
        MemoryDC source(dc, image);
        BitBlt(dc, 0, 0, client.right, client.bottom, source.Get(), 0, 0, SRCCOPY);
        if (dim) DimAsOff(dc, client);
        return;
    }
    OffscreenSurface surface(dc, client.right, client.bottom);
    BitBlt(surface.Get(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    if (image) {
        MemoryDC source(dc, image);
        BitBlt(surface.Get(), 0, 0, client.right, client.bottom, source.Get(), 0, 0, SRCCOPY);
    }
    if (dim) DimAsOff(surface.Get(), client);
    const CScopedFont font(CreateSkinFont(14, 300));
    {
        const CSelection selectedFont(surface.Get(), font.Get());
        SetBkMode(surface.Get(), TRANSPARENT);
        SetTextColor(surface.Get(), TextColor(look));
        SIZE extent{};
        GetTextExtentPoint32W(surface.Get(), m_caption.c_str(), static_cast<int>(m_caption.size()), &extent);
        // Centred between textLeft and 5 pixels before the right edge; a
        // caption longer than that takes up to 4 pixels more on each side
        // (the same centre) before it is cut.
        const int spare = std::min(textLeft, 4);
        RECT text{textLeft - spare, client.bottom / 2 - extent.cy / 2, client.right - 5 + spare, client.bottom};
        m_captionCut = extent.cx > text.right - text.left;
        DrawTextW(surface.Get(), m_caption.c_str(), static_cast<int>(m_caption.size()), &text,
                  DT_SINGLELINE | DT_CENTER | DT_END_ELLIPSIS | DT_NOCLIP);
    }
    surface.CopyTo(dc);
}

bool CGDIBitmapBtn::OnReflected(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
    if (message != WM_DRAWITEM) return false;
    auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    ButtonState state;
    state.checkable = checkable;
    state.checked = m_checked;
    state.pushed = (draw->itemState & ODS_SELECTED) != 0;
    state.hovering = m_hovering || m_lit;
    state.overLook = overLook;
    state.disabled = (draw->itemState & ODS_DISABLED) != 0;
    Draw(draw->hDC, ChooseBitmapButtonLook(state));
    if ((draw->itemState & ODS_FOCUS) && FocusCuesShown()) DrawFocusFrame(draw->hDC, draw->rcItem);
    result = TRUE;
    return true;
}

bool CGDIBitmapBtn::FillControlFacts(ControlFacts& facts) const {
    facts.kind = accessibleKind.value_or(checkable || toggle ? ControlKind::CheckBox : ControlKind::PushButton);
    const std::wstring& name = !accessibleName.empty() ? accessibleName
                               : !m_caption.empty()    ? m_caption
                                                       : m_tooltip.Text();
    facts.name = GroupedName(FromWide(accessibleGroup), FromWide(name));
    facts.checked = m_checked;
    return true;
}

LRESULT CGDIBitmapBtn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A tooltip that says what the caption says shows only while the caption is cut.
    const bool tipSaysMore = m_tooltip.Text() != m_caption || m_captionCut;
    if (tipSaysMore && ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_MOUSELEAVE))
        m_tooltip.Relay(m_hWnd, message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE:
    case WM_CAPTURECHANGED:
    case WM_KILLFOCUS:
        if (!HandleButtonHover(m_hWnd, m_hovering, message, wParam, lParam)) return 0;
        if (message == WM_MOUSEMOVE && !SystemButtonTakesMove(wParam)) return 0;
        break;
    case WM_LBUTTONDOWN: {
        HWND root = GetAncestor(m_hWnd, GA_ROOT);
        if (root && GetActiveWindow() != root) SetActiveWindow(root);
        if (toggle) {
            m_checked = !m_checked;
            Invalidate();
            AnnounceChange(EVENT_OBJECT_STATECHANGE);
        }
        if (notify) PostMessageW(GetParent(m_hWnd), kWmButtonPressNotify, WM_LBUTTONDOWN, LPARAM(m_hWnd));
        break;
    }
    case WM_LBUTTONUP:
        if (notify) PostMessageW(GetParent(m_hWnd), kWmButtonPressNotify, WM_LBUTTONUP, LPARAM(m_hWnd));
        break;
    case WM_NCDESTROY: m_tooltip.Destroy(); break;
    }
    return DefaultProc(message, wParam, lParam);
}
