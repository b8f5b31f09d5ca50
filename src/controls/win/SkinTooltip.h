// The tooltip of a skinned control, over the control's whole client area. The
// control relays its mouse messages to it; the tooltip window is made when
// the first one arrives after a text was set (a window for each button of
// each page at start-up would cost milliseconds apiece), and is destroyed
// with the control. It shows and goes by the pointer's events and two
// one-shot timers (controls/TooltipTiming.h), never by polling: the system's
// tooltip, left to itself, checks ten times a second whether the pointer
// has left, for as long as it rests on the control.
#pragma once

#include <windows.h>

#include <string>

#include "controls/TooltipTiming.h"

class SkinTooltip {
public:
    SkinTooltip() = default;
    ~SkinTooltip() { Destroy(); }
    SkinTooltip(const SkinTooltip&) = delete;
    SkinTooltip& operator=(const SkinTooltip&) = delete;

    void SetText(HWND tool, const std::wstring& text);
    // Every mouse message of the tool (WM_MOUSEFIRST..WM_MOUSELAST, WM_MOUSELEAVE).
    void Relay(HWND tool, UINT message, WPARAM wParam, LPARAM lParam);
    void Destroy();
    // The tooltip window; null until the pointer has first come over the tool.
    HWND Handle() const { return m_tip; }
    const std::wstring& Text() const { return m_text; }

private:
    static void CALLBACK OnTimer(HWND tool, UINT message, UINT_PTR id, DWORD time);
    void Step(TipEvent event);
    bool MakeWindow();
    void Show();
    void Hide();

    HWND m_tool = nullptr;
    HWND m_tip = nullptr;
    bool m_wanted = false;  // a text was set
    std::wstring m_text;
    TipPhase m_phase = TipPhase::Away;
};

// A tooltip window owned by `owner` (made with the common controls' classes
// registered), shown whether or not its owner is active; null on failure.
HWND CreateTooltipWindow(HWND owner);

// Hover tracking shared by CGDIBitmapBtn and CColorBtn (mouse-move handler):
// the button takes the mouse capture while the pointer is over it, gives it
// up when the pointer leaves (unless the left button is held), and relays
// every move it handles to its parent in the parent's coordinates. Returns
// false when the move must not be passed on (left button held from outside).
bool TrackButtonHover(HWND button, bool& hovering, WPARAM keys, LPARAM point);

// Whether a mouse move goes on to the system's button procedure: only while
// the left button is held, when it follows the pointer off and back onto
// the pressed button. For a pointer that merely rests on a button, Wine's
// procedure tracks it for a hot look our skinned buttons never draw, with a
// 1 ms timer until it leaves: some 1,000 wake-ups a second.
inline bool SystemButtonTakesMove(WPARAM keys) { return (keys & MK_LBUTTON) != 0; }

// The hover messages of those buttons: WM_MOUSEMOVE as above, a lost capture
// repaints a hovered button, a lost focus ends the hover. False when the
// message must not be passed on.
bool HandleButtonHover(HWND button, bool& hovering, UINT message, WPARAM wParam, LPARAM lParam);
