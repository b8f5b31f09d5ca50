#include "controls/win/CIrrButton.h"

#include "controls/win/KeyboardFocus.h"
#include "controls/win/SkinLooks.h"
#include "ui/Graphics.h"

CIrrButton::~CIrrButton() { DestroyWindow(); }

bool CIrrButton::Create(const std::wstring& caption, HRGN region, HWND owner) {
    const CBitmapResource normal(IDB_MAIN_SKIN_NORMAL), pressed(IDB_MAIN_SKIN_PRESSED), over(IDB_MAIN_SKIN_OVER);
    return Create(caption, region, owner, normal, pressed, over, normal);
}

bool CIrrButton::Create(const std::wstring& caption, HRGN region, HWND owner, CLookSource normal, CLookSource pressed,
                        CLookSource over, CLookSource disabled) {
    if (m_hWnd || !region) return false;
    if (!m_region) m_region.Reset(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(m_region.Get(), region, nullptr, RGN_COPY);
    if (GetRgnBox(m_region.Get(), &m_bounds) == NULLREGION) m_bounds = RECT{0, 0, 0, 0};
    OffsetRgn(m_region.Get(), -m_bounds.left, -m_bounds.top);
    m_anchor = {(m_bounds.left + m_bounds.right) / 2, (m_bounds.top + m_bounds.bottom) / 2};

    // Each look keeps only the part of the skin under the button's bounding
    // rectangle, as the other skinned buttons do: five selectors holding four
    // window-sized copies each cost tens of megabytes and start-up time.
    const CLookSource sources[4] = {normal, over, pressed, disabled};
    for (int look = 0; look < 4; ++look) m_images[look].Reset(sources[look].CopyRect(m_bounds));

    if (!CreateControl(L"BUTTON", caption.c_str(), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, m_bounds, owner, 0))
        return false;
    // The window takes a copy of the shape as its region: the system owns a
    // region it was set to.
    CScopedRegion windowRegion(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(windowRegion.Get(), m_region.Get(), nullptr, RGN_COPY);
    if (SetWindowRgn(m_hWnd, windowRegion.Get(), TRUE)) (void)windowRegion.Release();
    return true;
}

void CIrrButton::SetCheck(bool checked) {
    BYTE value = checked ? 1 : 0;
    if (value == m_checked) return;
    m_checked = value;
    Invalidate();
    AnnounceChange(EVENT_OBJECT_STATECHANGE);
}

bool CIrrButton::FillControlFacts(ControlFacts& facts) const {
    facts.kind = ControlKind::PageTab;
    facts.name = WindowText(m_hWnd);
    facts.checked = m_checked != 0;
    return true;
}

bool CIrrButton::HitTest(POINT client) const {
    RECT box{0, 0, m_bounds.right - m_bounds.left, m_bounds.bottom - m_bounds.top};
    return m_region && PtInRect(&box, client) && PtInRegion(m_region.Get(), client.x, client.y);
}

ButtonLook CIrrButton::CurrentLook() const {
    ButtonState state;
    state.checkable = checkable;
    state.checked = m_checked != 0;
    state.pushed = m_pressed;
    state.hovering = m_hovering;
    state.disabled = m_hWnd && !IsWindowEnabled(m_hWnd);
    return ChooseIrrButtonLook(state);
}

COLORREF CIrrButton::TextColor(ButtonLook look) const {
    switch (look) {
    case ButtonLook::Pressed: return textPressed;
    case ButtonLook::Over: return textOver;
    case ButtonLook::Normal:
    case ButtonLook::Disabled: break;
    }
    return textNormal;
}

void CIrrButton::Draw(HDC dc, ButtonLook look) const {
    const int width = m_bounds.right - m_bounds.left, height = m_bounds.bottom - m_bounds.top;
    if (width <= 0 || height <= 0) return;
    HBITMAP image = m_images[static_cast<int>(look)].Get();
    OffscreenSurface surface(dc, width, height);
    PatBlt(surface.Get(), 0, 0, width, height, BLACKNESS);
    if (image) {
        MemoryDC source(dc, image);
        BitBlt(surface.Get(), 0, 0, width, height, source.Get(), 0, 0, SRCCOPY);
    }
    wchar_t caption[260] = {};
    int length = m_hWnd ? GetWindowTextW(m_hWnd, caption, 260) : 0;
    if (length > 0) {
        const CScopedFont font(CreateSkinFont(14, 300));
        const CSelection selectedFont(surface.Get(), font.Get());
        SetBkMode(surface.Get(), TRANSPARENT);
        SetTextColor(surface.Get(), TextColor(look));
        CaptionOffset offset = IrrCaptionOffset(length);
        // The anchor is in the owner's coordinates, as the skin image is.
        int x = m_anchor.x + offset.dx - m_bounds.left;
        const int y = m_anchor.y + offset.dy - m_bounds.top;
        SIZE size{};
        GetTextExtentPoint32W(surface.Get(), caption, length, &size);
        TEXTMETRICW metrics{};
        GetTextMetricsW(surface.Get(), &metrics);
        const int baseline = y + metrics.tmAscent, side = (metrics.tmAscent * 6 + 5) / 11;
        // The offset suits captions of Latin letters; one whose end (with the
        // mark) would leave the shape, wider letters or a longer word, is
        // centred on the anchor instead.
        const int end = x + size.cx + (marked ? 4 + side : 0);
        if (!PtInRegion(m_region.Get(), end, baseline - side / 2)) x = m_anchor.x - m_bounds.left - (end - x) / 2;
        TextOutW(surface.Get(), x, y, caption, length);
        if (marked) {
            // Drawn as a shape: a character for it is missing from many fonts,
            // the Chinese, Japanese and Korean UI fonts among them.
            // Its outline is drawn too: the corners are the outermost pixels.
            const int left = x + size.cx + 4, right = left + side - 1;
            const POINT triangle[3] = {
                {left, baseline - 1 - (side - 1) / 2}, {right, baseline - side}, {right, baseline - 1}};
            const CScopedBrush brush(CreateSolidBrush(TextColor(look)));
            const CScopedPen pen(CreatePen(PS_SOLID, 1, TextColor(look)));
            const CSelection selectedBrush(surface.Get(), brush.Get()), selectedPen(surface.Get(), pen.Get());
            Polygon(surface.Get(), triangle, 3);
        }
        // Even centred, a long name can leave the shape: its tooltip then says it whole.
        m_captionCut = !PtInRegion(m_region.Get(), x + size.cx + (marked ? 4 + side : 0), baseline - side / 2);
    }
    if (m_hWnd && !IsWindowEnabled(m_hWnd)) DimAsOff(surface.Get(), RECT{0, 0, width, height});
    SaveDC(dc);
    SelectClipRgn(dc, m_region.Get());
    surface.CopyTo(dc);
    RestoreDC(dc, -1);
}

bool CIrrButton::OnReflected(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
    if (message != WM_DRAWITEM) return false;
    auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    Draw(draw->hDC, CurrentLook());
    if ((draw->itemState & ODS_FOCUS) && FocusCuesShown()) {
        const CScopedBrush accent(CreateSolidBrush(kSkinAccent));
        FrameRgn(draw->hDC, m_region.Get(), accent.Get(), 1, 1);
    }
    result = TRUE;
    return true;
}

void CIrrButton::UpdateHover(bool inside) {
    if (inside) {
        if (!m_capture || GetCapture() != m_hWnd) {
            SetCapture(m_hWnd);
            m_capture = true;
        }
        if (!m_hovering) {
            m_hovering = true;
            RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
    } else {
        if (m_capture) {
            m_capture = false;
            if (GetCapture() == m_hWnd) ReleaseCapture();
        }
        m_hovering = false;
        RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

void CIrrButton::OnMouseMove(POINT at) {
    if (!m_pressed) UpdateHover(HitTest(at));
}

void CIrrButton::OnLButtonDown() {
    HWND target = GetWindow(m_hWnd, GW_OWNER);
    if (!target) target = GetParent(m_hWnd);
    if (target) PostMessageW(target, WM_COMMAND, 0, LPARAM(m_hWnd));
    m_pressed = true;
    if (!m_capture || GetCapture() != m_hWnd) {
        SetCapture(m_hWnd);
        m_capture = true;
    }
}

LRESULT CIrrButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A double click is a second press, before any other processing.
    if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
    if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_MOUSELEAVE) {
        // A tooltip that says what the caption says shows only while the caption is cut.
        wchar_t caption[260] = {};
        const int length = GetWindowTextW(m_hWnd, caption, 260);
        if (m_captionCut || m_tooltip.Text() != std::wstring(caption, std::size_t(length)))
            m_tooltip.Relay(m_hWnd, message, wParam, lParam);
    }
    const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE:
        OnMouseMove(at);
        if (!SystemButtonTakesMove(wParam)) return 0;
        break;
    case WM_LBUTTONDOWN: OnLButtonDown(); break;
    case WM_LBUTTONUP:
        m_pressed = false;
        if (m_capture) {
            m_capture = false;
            // Losing the capture ends the platform's press tracking, so the
            // release below sends no second click for the same press.
            if (GetCapture() == m_hWnd) ReleaseCapture();
        }
        SendMessageW(m_hWnd, BM_SETSTATE, FALSE, 0);
        UpdateHover(HitTest(at));
        break;
    case WM_CAPTURECHANGED:
        // Another window took the pointer (a menu opened from the button):
        // the hover light goes out, and the next move over the shape brings
        // it back, so it does not stay on after the menu has closed elsewhere.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd) {
            m_capture = false;
            if (m_hovering && !m_pressed) {
                m_hovering = false;
                Invalidate();
            }
        }
        break;
    case WM_NCDESTROY: m_tooltip.Destroy(); break;
    }
    return DefaultProc(message, wParam, lParam);
}
