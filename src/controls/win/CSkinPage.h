// The common ground of the main window's four pages: a child dialog from its
// template that paints its background bitmap (the page's normal look) with
// the page's texts over it, and erases nothing else. The pages' controls are
// made by the page classes.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <vector>

#include "controls/SliderMath.h"
#include "controls/win/CGDIBitmapBtn.h"
#include "controls/win/CPngHSliderBar.h"
#include "controls/win/CResidenceMark.h"
#include "controls/win/FittedText.h"
#include "controls/win/KeyboardFocus.h"
#include "platform/win/ScopedHandles.h"
#include "ui/Dialog.h"

// A text a page paints over its background: single line, vertically
// centred, cut with an ellipsis, left- or right-aligned or centred in its
// rectangle.
struct PaintedText {
    const std::u16string* text;
    RECT rect;
    bool rightAligned = false;
    bool centred = false;
    // In the small size of the skin's own labels (the check boxes' numbers,
    // a scale's unit) instead of the page's: the em height in pixels.
    int smallEm = 0;
};

class CSkinPage : public CDialog {
public:
    CSkinPage(UINT templateId, UINT backgroundBitmap, HWND parent);
    ~CSkinPage() override;

    // Creates the page hidden at `rect` (client coordinates of the parent).
    bool CreatePage(const RECT& rect);
    // The page's controls in reading order, for the keyboard; `firstGroup`
    // and up are free for the page's groups.
    virtual void AddFocusEntries(std::vector<FocusEntry>& entries, int firstGroup) {
        (void)entries;
        (void)firstGroup;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A click of one of the page's buttons (told apart by window handle).
    virtual void OnButton(HWND button) { (void)button; }
    // A page never ends: Enter and Escape do not close it.
    void OnOK() override {}
    void OnCancel() override {}

    // The page's normal look; found before the window is created.
    const CBitmapResource& Background() const { return m_background; }
    // The over and pressed looks the page's buttons are cut from.
    void LoadButtonLooks(UINT overBitmap, UINT pressedBitmap);
    // A button at `rect` with the page's looks (the normal one also when disabled).
    void CreateSkinButton(CGDIBitmapBtn& button, const RECT& rect, bool checkable);
    // A slider at `rect` over the page's picture, with the skin's thumb
    // (skins\Icon\Slider.png), its range and the page's x span of its track.
    void CreateSkinSlider(CPngHSliderBar& slider, UINT id, const RECT& rect, ValueRange range, int trackLeft,
                          int trackRight);
    // The texts painted over the background in `color` (the table must
    // outlive the page).
    void SetPaintedTexts(std::span<const PaintedText> texts, COLORREF color);
    // How one of the painted texts (found by its text) stands out from the
    // others: the chosen one of a group, or one of a control that is off.
    enum class TextTone { Face, Chosen, Off };
    void SetTextTone(const std::u16string* text, TextTone tone);
    // The mark at `rect` that says where the group it sits on works.
    void CreateResidenceMark(CResidenceMark& mark, const RECT& rect, Residence residence);

private:
    void Draw(HDC dc);
    COLORREF ToneColour(const std::u16string* text) const;

    UINT m_backgroundId;
    CBitmapResource m_background;
    CBitmapResource m_over, m_pressed;
    CScopedFont m_font;
    CScopedFont m_smallFont;
    int m_smallEm = 0;  // of m_smallFont
    std::span<const PaintedText> m_texts;
    COLORREF m_textColor = 0;
    CTextTips m_tips;  // of the painted texts that are cut
    std::vector<std::pair<const std::u16string*, TextTone>> m_tones;  // of texts not in the face's tone
};

// "<program folder>skins\<folder>\<file>": an image of the installed skin.
std::wstring SkinFilePath(const wchar_t* folder, const wchar_t* file);
