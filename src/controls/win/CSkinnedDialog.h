// CSkinnedDialog: what the program's small skinned modal dialogs share (the
// information box, the combination-key dialog, the macro manager). Their
// face is three looks of one picture (normal, lit, pressed) that the window
// is sized on and centred with; the close button in a corner and the
// captioned buttons (OK, Cancel) are cut from the looks; the face is painted
// whole and the buttons are dispatched through a table of {control, handler}.
// Each dialog keeps its title, its layout, its texts and what its buttons do.
#pragma once

#include <string>
#include <vector>

#include "controls/win/CGDIBitmapBtn.h"
#include "controls/win/ClickTable.h"
#include "controls/win/SkinLooks.h"
#include "platform/win/ScopedHandles.h"
#include "ui/Dialog.h"

// Each dialog destroys its window in its own destructor, before its buttons
// go and while its handlers are still there.
class CSkinnedDialog : public CDialog {
public:
    // Uses these looks instead of the bitmap resources the dialog loads.
    void SetSkins(CScopedBitmap normal, CScopedBitmap over, CScopedBitmap pressed);
    // Renders the dialog's own face (the normal look and its texts) at (0, 0).
    void Draw(HDC dc) const;

protected:
    // `caption` is the title painted on the face (a text-table entry), the
    // dialog's name for screen readers: its window title stays the program's
    // own, by which the main window finds it. `defaultSize` is kept when the
    // looks cannot be loaded; `faceText` is the colour of the texts painted on
    // the face; `movesWithMouse` lets the borderless window be dragged from
    // anywhere on it.
    CSkinnedDialog(UINT templateId, HWND parent, const std::u16string& caption, SIZE defaultSize, COLORREF faceText,
                   bool movesWithMouse);

    // From OnInitDialog: the looks (unless SetSkins gave others), then the
    // window sized on them and centred on the screen.
    void UseSkin(UINT normal, UINT over, UINT pressed);
    // The close button: a cut of the looks with no caption, named for screen readers.
    void CreateCloseButton(CGDIBitmapBtn& button, const RECT& rect);
    // A captioned button (OK, Cancel): its text in the skin's colour, lit white.
    void CreateCaptionButton(CGDIBitmapBtn& button, const RECT& rect, const std::u16string& caption);

    // The texts on the face, over the normal look.
    virtual void PaintTexts(HDC dc) const = 0;
    // The dialog's buttons and what a click on each does.
    virtual std::vector<ClickHandler> Clicks() = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool FillControlFacts(ControlFacts& facts) const override;

    CSkinLooks m_skins;

private:
    const std::u16string& m_caption;
    SIZE m_defaultSize;
    COLORREF m_faceText;
    bool m_movesWithMouse;
    bool m_skinsGiven = false;
};
