// CResidenceMark: the mark beside a settings group or the automatic switch
// that says whether it works from the mouse alone or needs the program
// running: a glyph on the part of the face it covers, the same text on its
// tooltip and for screen readers.
#pragma once

#include "controls/win/SkinTooltip.h"
#include "device/Residence.h"
#include "platform/win/ScopedHandles.h"
#include "ui/Graphics.h"
#include "ui/Window.h"

class CResidenceMark : public CWindow {
public:
    // `rect` in the parent's client coordinates; `face` is what the parent
    // paints there (its picture in the parent's coordinates).
    bool Create(HWND parent, const RECT& rect, Residence residence, CLookSource face);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool FillControlFacts(ControlFacts& facts) const override;

private:
    void Paint(HDC dc) const;

    Residence m_residence = Residence::Mouse;
    CScopedBitmap m_face;
    SkinTooltip m_tooltip;
    bool m_hovering = false;  // holds the pointer
};
