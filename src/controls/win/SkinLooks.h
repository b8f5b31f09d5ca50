// The three looks (normal, over, pressed) of a skinned dialog: the dialog
// paints the normal one as its background, and its buttons cut their looks
// out of all three, the normal one again as the disabled look. Loaded from
// resources, the over and pressed looks are read in place, never copied whole.
#pragma once

#include <windows.h>

#include <functional>

#include "platform/win/ScopedHandles.h"
#include "ui/Graphics.h"

class CGDIBitmapBtn;

class CSkinLooks {
public:
    CSkinLooks() = default;
    CSkinLooks(const CSkinLooks&) = delete;
    CSkinLooks& operator=(const CSkinLooks&) = delete;

    // Loads the three bitmap resources (a missing one stays null).
    void Load(UINT normal, UINT over, UINT pressed);
    // Takes the three bitmaps over; they are deleted with these looks.
    void Adopt(CScopedBitmap normal, CScopedBitmap over, CScopedBitmap pressed);
    void Release();

    HBITMAP Normal() const { return m_looks[0].Get(); }
    // The size of the normal look, or `fallback` without one.
    SIZE Size(SIZE fallback) const;
    // Gives `button` its looks cut at `rect` (the dialog's client coordinates).
    void Dress(CGDIBitmapBtn& button, const RECT& rect) const;
    // Copies the normal look to `target` at (0, 0), at its own size.
    void PaintBackground(HDC target) const;

private:
    CScopedBitmap m_looks[3];  // normal, over, pressed; the last two only when adopted
    CBitmapResource m_over, m_pressed;
};

// Composes a skinned window's face off screen, so its texts never flicker over
// the picture, and copies it to `dc`: black over the client area, then
// `background`, then whatever `texts` draws with `font` (the system's GUI font
// when null), transparent, in `color`.
void PaintSkinFace(HWND window, HDC dc, const std::function<void(HDC)>& background, HFONT font, COLORREF color,
                   const std::function<void(HDC)>& texts);

// The face of a skinned dialog: its normal look as the background, and the
// dialogs' font (MS Shell Dlg, 14 pixels, weight 300).
void PaintDialogFace(HWND window, HDC dc, const CSkinLooks& looks, COLORREF color,
                     const std::function<void(HDC)>& texts);

// Makes what is drawn in `rect` look off: the window's background laid over
// it, half through, so a control that cannot be used recedes into the face.
void DimAsOff(HDC dc, const RECT& rect);

// Sizes `window` and centres it on the screen's full-screen work area.
void CentreOnScreen(HWND window, SIZE size);
