// CTextLabel: a text that screen readers read where its parent paints it (a
// message on a skinned face). The window draws nothing and lets the pointer
// through, so the parent, painted without clipping its children, shows
// through it as before. Used by the information dialog.
#pragma once

#include <string>

#include "ui/Window.h"

class CTextLabel : public CWindow {
public:
    // `rect` in the parent's client coordinates: where the text is painted.
    bool Create(HWND parent, const RECT& rect, const std::u16string& text);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool FillControlFacts(ControlFacts& facts) const override;
};
