// The common ground of the main window's four pages: a child dialog from its
// template that paints its background bitmap (the page's normal look) with
// the page's texts over it, and erases nothing else. The pages' controls are
// made by the page classes.
#pragma once

#include <windows.h>

#include <span>
#include <string>

#include "ui/Dialog.h"

// A text a page paints over its background: single line, vertically
// centred, cut with an ellipsis, left- or right-aligned in its rectangle.
struct PaintedText {
    const std::u16string* text;
    RECT rect;
    bool rightAligned = false;
};

class CSkinPage : public CDialog {
public:
    CSkinPage(UINT templateId, UINT backgroundBitmap, HWND parent);
    ~CSkinPage() override;

    // Creates the page hidden at `rect` (client coordinates of the parent).
    bool CreatePage(const RECT& rect);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A page never ends: Enter and Escape do not close it.
    void OnOK() override {}
    void OnCancel() override {}

    // The page's normal look; loaded before the window is created.
    HBITMAP Background() const { return m_background; }
    // The texts painted over the background in `color` (the table must
    // outlive the page).
    void SetPaintedTexts(std::span<const PaintedText> texts, COLORREF color);

private:
    void Paint();

    UINT m_backgroundId;
    HBITMAP m_background = nullptr;
    HFONT m_font = nullptr;
    std::span<const PaintedText> m_texts;
    COLORREF m_textColor = 0;
};

// "<program folder>skins\<folder>\<file>": an image of the installed skin.
std::wstring SkinFilePath(const wchar_t* folder, const wchar_t* file);
