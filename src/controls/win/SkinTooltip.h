// The tooltip of a skinned button, with one tool covering the button's whole
// client area. The button relays its mouse messages to it; the tooltip window
// is made when the first one arrives after a text was set (a window for each
// button of each page at start-up would cost milliseconds apiece), and is
// destroyed with the button.
#pragma once

#include <windows.h>

#include <string>

class SkinTooltip {
public:
    SkinTooltip() = default;
    ~SkinTooltip() { Destroy(); }
    SkinTooltip(const SkinTooltip&) = delete;
    SkinTooltip& operator=(const SkinTooltip&) = delete;

    void SetText(HWND tool, const std::wstring& text);
    void Relay(HWND tool, UINT message, WPARAM wParam, LPARAM lParam);
    void Destroy();
    // The tooltip window; null until the pointer has first come over the tool.
    HWND Handle() const { return m_tip; }
    const std::wstring& Text() const { return m_text; }

private:
    void Show(HWND tool);

    HWND m_tip = nullptr;
    bool m_wanted = false;  // a text was set
    std::wstring m_text;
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

// The hover messages of those buttons: WM_MOUSEMOVE as above, a lost capture
// repaints a hovered button, a lost focus ends the hover. False when the
// message must not be passed on.
bool HandleButtonHover(HWND button, bool& hovering, UINT message, WPARAM wParam, LPARAM lParam);
