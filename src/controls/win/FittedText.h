// Texts painted over a skin that may be longer than their rectangle: each is
// drawn on one line, on more lines where its rectangle has room, or cut with
// an ellipsis, and then the whole text is the rectangle's tooltip.
#pragma once

#include <windows.h>

#include <string>

#include "controls/TextFit.h"

// Draws `text` in `rect` with `flags` (DT_SINGLELINE and its alignment and
// vertical centring for one line) in the font selected into `dc`.
TextFit DrawFittedText(HDC dc, const std::wstring& text, const RECT& rect, UINT flags);

// The tooltips of a window's cut texts, one tool per text index.
class CTextTips {
public:
    CTextTips() = default;
    ~CTextTips() { Destroy(); }
    CTextTips(const CTextTips&) = delete;
    CTextTips& operator=(const CTextTips&) = delete;

    // The text at `index` was painted in `rect` of `window`: a tool with the
    // whole text while it is cut, none otherwise.
    void Update(HWND window, UINT index, const RECT& rect, const std::wstring& text, TextFit fit);
    void Destroy();
    HWND Handle() const { return m_tip; }

private:
    HWND m_tip = nullptr;
};
