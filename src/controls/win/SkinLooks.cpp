#include "controls/win/SkinLooks.h"

#include "controls/win/CGDIBitmapBtn.h"
#include "ui/Graphics.h"

void CSkinLooks::Load(UINT normal, UINT over, UINT pressed) {
    Adopt(LoadBitmapResource(normal), nullptr, nullptr);
    m_over = CBitmapResource(over);
    m_pressed = CBitmapResource(pressed);
}

void CSkinLooks::Adopt(HBITMAP normal, HBITMAP over, HBITMAP pressed) {
    Release();
    m_looks[0] = normal;
    m_looks[1] = over;
    m_looks[2] = pressed;
}

void CSkinLooks::Release() {
    for (HBITMAP& look : m_looks) {
        if (look) DeleteObject(look);
        look = nullptr;
    }
    m_over = CBitmapResource();
    m_pressed = CBitmapResource();
}

SIZE CSkinLooks::Size(SIZE fallback) const {
    const SIZE size = BitmapSize(m_looks[0]);
    return size.cx == 0 || size.cy == 0 ? fallback : size;
}

void CSkinLooks::Dress(CGDIBitmapBtn& button, const RECT& rect) const {
    const CLookSource over = m_looks[1] ? CLookSource(m_looks[1]) : CLookSource(m_over);
    const CLookSource pressed = m_looks[2] ? CLookSource(m_looks[2]) : CLookSource(m_pressed);
    button.SetSkin(m_looks[0], over, pressed, m_looks[0], rect);
}

void CSkinLooks::PaintBackground(HDC target) const {
    if (!m_looks[0]) return;
    const SIZE size = BitmapSize(m_looks[0]);
    MemoryDC look(target, m_looks[0]);
    BitBlt(target, 0, 0, size.cx, size.cy, look.Get(), 0, 0, SRCCOPY);
}

void CentreOnScreen(HWND window, SIZE size) {
    const int x = (GetSystemMetrics(SM_CXFULLSCREEN) - size.cx) / 2;
    const int y = (GetSystemMetrics(SM_CYFULLSCREEN) - size.cy) / 2;
    SetWindowPos(window, nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void PaintSkinFace(HWND window, HDC dc, const std::function<void(HDC)>& background, HFONT font, COLORREF color,
                   const std::function<void(HDC)>& texts) {
    RECT client{};
    GetClientRect(window, &client);
    OffscreenSurface surface(dc, client.right, client.bottom);
    HDC target = surface.Get();
    PatBlt(target, 0, 0, client.right, client.bottom, BLACKNESS);
    background(target);
    HGDIOBJ oldFont = SelectObject(target, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(target, TRANSPARENT);
    SetTextColor(target, color);
    texts(target);
    SelectObject(target, oldFont);
    surface.CopyTo(dc);
}

void PaintDialogFace(HWND window, HDC dc, const CSkinLooks& looks, COLORREF color,
                     const std::function<void(HDC)>& texts) {
    HFONT font = CreateSkinFont(14, 300);
    PaintSkinFace(window, dc, [&](HDC target) { looks.PaintBackground(target); }, font, color, texts);
    DeleteObject(font);
}
