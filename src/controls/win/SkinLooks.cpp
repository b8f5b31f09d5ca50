#include "controls/win/SkinLooks.h"

#include <utility>

#include "controls/SkinColours.h"
#include "controls/win/CGDIBitmapBtn.h"
#include "ui/Graphics.h"

void CSkinLooks::Load(UINT normal, UINT over, UINT pressed) {
    Adopt(CScopedBitmap(LoadBitmapResource(normal)), {}, {});
    m_over = CBitmapResource(over);
    m_pressed = CBitmapResource(pressed);
}

void CSkinLooks::Adopt(CScopedBitmap normal, CScopedBitmap over, CScopedBitmap pressed) {
    Release();
    m_looks[0] = std::move(normal);
    m_looks[1] = std::move(over);
    m_looks[2] = std::move(pressed);
}

void CSkinLooks::Release() {
    for (CScopedBitmap& look : m_looks) look.Reset();
    m_over = CBitmapResource();
    m_pressed = CBitmapResource();
}

SIZE CSkinLooks::Size(SIZE fallback) const {
    const SIZE size = BitmapSize(m_looks[0].Get());
    return size.cx == 0 || size.cy == 0 ? fallback : size;
}

void CSkinLooks::Dress(CGDIBitmapBtn& button, const RECT& rect) const {
    const CLookSource over = m_looks[1] ? CLookSource(m_looks[1].Get()) : CLookSource(m_over);
    const CLookSource pressed = m_looks[2] ? CLookSource(m_looks[2].Get()) : CLookSource(m_pressed);
    button.SetSkin(m_looks[0].Get(), over, pressed, m_looks[0].Get(), rect);
}

void CSkinLooks::PaintBackground(HDC target) const {
    if (!m_looks[0]) return;
    const SIZE size = BitmapSize(m_looks[0].Get());
    MemoryDC look(target, m_looks[0].Get());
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
    {
        const CSelection face(target, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(target, TRANSPARENT);
        SetTextColor(target, color);
        texts(target);
    }
    surface.CopyTo(dc);
}

void PaintDialogFace(HWND window, HDC dc, const CSkinLooks& looks, COLORREF color,
                     const std::function<void(HDC)>& texts) {
    const CScopedFont font(CreateSkinFont(14, 300));
    PaintSkinFace(
        window, dc, [&](HDC target) { looks.PaintBackground(target); }, font.Get(), color, texts);
}

void DimAsOff(HDC dc, const RECT& rect) {
    const CScopedDc memory(CreateCompatibleDC(dc));
    const CScopedBitmap pixel(CreateCompatibleBitmap(dc, 1, 1));
    if (!memory || !pixel) return;
    const CSelection selected(memory.Get(), pixel.Get());
    SetPixel(memory.Get(), 0, 0, kSkinBackground);
    const BLENDFUNCTION half{AC_SRC_OVER, 0, 150, 0};
    AlphaBlend(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory.Get(), 0, 0, 1, 1, half);
}
