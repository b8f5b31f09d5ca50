// CLedSetDlg: the lighting page, third page of the main window (template
// 140, looks 143 normal, 141 over, 142 pressed): the preset and custom
// choices, 26 preset swatches, the custom colour's button, sliders, number
// fields and colour strip, the five effect choices and the brightness and
// speed with their up/down buttons. The rules are LightingPage's; the window
// turns clicks, slider values, typed numbers and strip picks into calls on
// it and shows what it says.
#pragma once

#include "controls/win/CBitmapEdit.h"
#include "controls/win/CColorBtn.h"
#include "controls/win/CGDIBitmapBtn.h"
#include "controls/win/CPngHSliderBar.h"
#include "controls/win/CSkinPage.h"
#include "device/SettingsRecords.h"
#include "lighting/LightingPage.h"

constexpr UINT IDD_LIGHTING_PAGE_TEMPLATE = 140;
constexpr UINT IDB_LIGHTING_PAGE_NORMAL = 143;
constexpr UINT IDB_LIGHTING_PAGE_OVER = 141;
constexpr UINT IDB_LIGHTING_PAGE_PRESSED = 142;

// The colour strip, in page pixels: a press inside picks the colour there.
constexpr RECT kColorStripRect{504, 148, 695, 166};

class CLedSetDlg : public CSkinPage {
public:
    CLedSetDlg(HWND parent, DeviceSettings& settings);

    // Sets every control from the settings (after a profile load, reset or switch).
    void ReloadFromSettings();
    void AddFocusEntries(std::vector<FocusEntry>& entries, int firstGroup) override;

    // What tests look at.
    CGDIBitmapBtn& Swatch(int k) { return m_swatches[k]; }
    CGDIBitmapBtn& PresetChoice() { return m_preset; }
    CGDIBitmapBtn& CustomChoice() { return m_custom; }
    CGDIBitmapBtn& EffectChoice(int effect) { return m_effects[effect - 1]; }
    CColorBtn& ColorButton() { return m_colorButton; }
    CPngHSliderBar& Slider(int component) { return m_sliders[component]; }
    CBitmapEdit& Field(LightingValue value) { return m_fields[int(value)]; }

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnButton(HWND button) override;

private:
    void CreateControls();
    // The names and kinds screen readers are told.
    void NameControls();
    void OnFieldChanged(unsigned id);
    // A press, move, release or double click on the page: over the colour
    // strip the pointer is a cross-hair, and a press picks the colour.
    void OnStripMouse(UINT message, LPARAM point);
    // The controls as the model's view says; a field being typed into is
    // left alone while it reads as its number, so typing is never disturbed.
    void ShowView();

    LightingPage m_page;
    CGDIBitmapBtn m_preset, m_custom;
    CGDIBitmapBtn m_swatches[kSwatchCount];
    CGDIBitmapBtn m_effects[kEffectCount];
    CGDIBitmapBtn m_brightUp, m_brightDown, m_speedUp, m_speedDown;
    CColorBtn m_colorButton;
    CResidenceMark m_colourMark, m_effectMark;
    CPngHSliderBar m_sliders[3];
    CBitmapEdit m_fields[kLightingValueCount];
};
