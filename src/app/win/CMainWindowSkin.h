// The main window's skin (three full-size bitmaps, the painted texts, the
// name box's colours), the controls that are cut from it and their order for
// the keyboard.
#pragma once

#include <windows.h>

#include <vector>

#include "controls/win/CGDIBitmapBtn.h"
#include "controls/win/CIrrButton.h"
#include "controls/win/CResidenceMark.h"
#include "controls/win/CSkinPage.h"
#include "controls/win/FittedText.h"
#include "controls/win/KeyboardFocus.h"
#include "device/SettingsRecords.h"
#include "platform/win/ScopedHandles.h"
#include "ui/NamedControl.h"

constexpr UINT kProfileNameBoxId = 1000;

struct MainWindowControls {
    CGDIBitmapBtn minimise, close;
    CGDIBitmapBtn tabs[4];
    CGDIBitmapBtn apply, reset, autoSwitch, program;
    CGDIBitmapBtn fallback, about;  // text links of the footer
    CIrrButton selectors[kProfileCount];
    HWND nameBox = nullptr;
    CNamedControl nameBoxName;  // the name box as screen readers hear it
};

// The window's controls in reading order, those of `shownPage` (null: none)
// between the tabs and the profile row.
std::vector<FocusEntry> MainWindowFocusEntries(const MainWindowControls& controls, CSkinPage* shownPage);

class CMainWindowSkin {
public:
    CMainWindowSkin() = default;
    CMainWindowSkin(const CMainWindowSkin&) = delete;
    CMainWindowSkin& operator=(const CMainWindowSkin&) = delete;

    // Loads the skin, sizes and centres `window` on it and creates the controls.
    void Create(HWND window, MainWindowControls& controls);
    // WM_PAINT: the skin and its texts, or the icon while minimised.
    void Paint(HWND window, HICON icon);
    // WM_CTLCOLOREDIT of the name box: sets its colours, returns its brush.
    HBRUSH NameBoxColours(HDC dc) const;
    // The profile's name where the box is, in the off colour, while the box is hidden (off).
    void PaintNameOff(HDC dc) const;
    // The automatic switch's mark goes off and on with the profile's controls.
    void EnableSwitchMark(bool on) {
        EnableWindow(m_autoSwitchMark.Hwnd(), on);
        InvalidateRect(m_autoSwitchMark.Hwnd(), nullptr, FALSE);
    }

private:
    CBitmapResource m_normal, m_over, m_pressed;  // bitmaps 130, 131, 129
    CScopedFont m_textFont;
    CScopedFont m_captionFont;  // the product's name in the title strip
    CScopedBrush m_nameBoxBrush;
    CTextTips m_tips;  // of the painted texts that are cut
    CResidenceMark m_autoSwitchMark;  // the automatic switch needs the program
    HWND m_nameBox = nullptr;
};
