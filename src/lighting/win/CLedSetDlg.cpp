#include "lighting/win/CLedSetDlg.h"

#include <string>
#include <vector>

#include "controls/NumberBox.h"
#include "controls/SkinColours.h"
#include "controls/win/ClickTable.h"
#include "localization/TextTable.h"
#include "platform/win/WideText.h"
#include "ui/Graphics.h"

namespace {

constexpr RECT kPresetRect{95, 16, 118, 38};
constexpr RECT kCustomRect{423, 16, 445, 38};
constexpr RECT kColorButtonRect{448, 66, 469, 87};
constexpr RECT kEffectRects[kEffectCount] = {
    {144, 225, 165, 244}, {442, 225, 461, 244}, {442, 255, 461, 274}, {144, 255, 165, 274}, {144, 285, 165, 304},
};
// Effect 4 comes only from a stored profile: its choice is shown, never offered.
constexpr int kShownOnlyEffect = 4;
constexpr RECT kBrightUpRect{344, 225, 359, 235}, kBrightDownRect{344, 235, 359, 245};
constexpr RECT kSpeedUpRect{657, 225, 672, 235}, kSpeedDownRect{657, 235, 672, 245};
constexpr RECT kSliderRects[3] = {{500, 59, 656, 74}, {500, 87, 656, 102}, {500, 115, 656, 130}};
constexpr int kTrackLeft = 507, kTrackRight = 650;
constexpr RECT kFieldRects[kLightingValueCount] = {
    {670, 59, 695, 74}, {670, 87, 695, 102}, {670, 115, 695, 130}, {325, 228, 342, 240}, {640, 228, 655, 240},
};

// Swatch k: rows of eight from x = 108 in steps of 32, each 33 pixels wide.
RECT SwatchRect(int k) {
    constexpr int rows[4][2] = {{48, 78}, {81, 111}, {113, 143}, {144, 177}};
    int left = 108 + 32 * (k % 8);
    return {left, rows[k / 8][0], left + 33, rows[k / 8][1]};
}

const PaintedText kTexts[] = {
    {&str_led_preSet, {125, 21, 305, 36}},
    {&str_led_diySet, {450, 21, 658, 36}},
    {&str_led_title, {125, 201, 280, 227}},
    {&str_led_brealways, {165, 224, 240, 245}},
    {&str_led_norbre, {461, 224, 538, 245}},
    {&str_led_apmbre, {461, 254, 585, 275}},
    {&str_led_ledcycle, {165, 254, 240, 275}},
    {&str_led_spectrum, {165, 284, 240, 305}},
    {&str_led_brightness_adjustment, {242, 224, 315, 245}, true},
    {&str_led_speed_adjustment, {540, 224, 630, 245}, true},
};

std::wstring FieldText(HWND field) {
    wchar_t text[260] = {};
    int n = GetWindowTextW(field, text, 260);
    return std::wstring(text, n > 0 ? std::size_t(n) : 0);
}

int FieldNumber(HWND field) {
    std::wstring text = FieldText(field);
    return ReadDecimal(FromWide(text));
}

// Effect n's choice sits beside its painted name (index n - 1).
const std::u16string* const kEffectNames[kEffectCount] = {&str_led_brealways, &str_led_norbre, &str_led_apmbre,
                                                          &str_led_ledcycle, &str_led_spectrum};

}  // namespace

CLedSetDlg::CLedSetDlg(HWND parent, DeviceSettings& settings)
    : CSkinPage(IDD_LIGHTING_PAGE_TEMPLATE, IDB_LIGHTING_PAGE_NORMAL, parent), m_page(settings) {}

BOOL CLedSetDlg::OnInitDialog() {
    CreateControls();
    ReloadFromSettings();
    return TRUE;
}

void CLedSetDlg::CreateControls() {
    LoadButtonLooks(IDB_LIGHTING_PAGE_OVER, IDB_LIGHTING_PAGE_PRESSED);
    SetPaintedTexts(kTexts, kSkinFaceText);

    CreateSkinButton(m_preset, kPresetRect, true);
    CreateSkinButton(m_custom, kCustomRect, true);
    for (int k = 0; k < kSwatchCount; ++k) CreateSkinButton(m_swatches[k], SwatchRect(k), true);
    for (int n = 1; n <= kEffectCount; ++n) CreateSkinButton(m_effects[n - 1], kEffectRects[n - 1], true);
    EnableWindow(m_effects[kShownOnlyEffect - 1].Hwnd(), FALSE);
    CreateSkinButton(m_brightUp, kBrightUpRect, false);
    CreateSkinButton(m_brightDown, kBrightDownRect, false);
    CreateSkinButton(m_speedUp, kSpeedUpRect, false);
    CreateSkinButton(m_speedDown, kSpeedDownRect, false);

    m_colorButton.Create(kColorButtonRect, m_hWnd);
    NameControls();
    // At the right end of each group's first row: the colour and the effect.
    CreateResidenceMark(m_colourMark, {697, 22, 709, 34}, GroupResidence(kColourGroup));
    CreateResidenceMark(m_effectMark, {697, 208, 709, 220}, GroupResidence(kEffectGroup));

    for (int c = 0; c < 3; ++c)
        CreateSkinSlider(m_sliders[c], kRedSliderId + UINT(c), kSliderRects[c], kLightingValueRanges[c], kTrackLeft,
                         kTrackRight);

    for (int i = 0; i < kLightingValueCount; ++i) {
        const RECT& r = kFieldRects[i];
        CBitmapEdit& field = m_fields[i];
        field.Create(r, m_hWnd, kRedFieldId + UINT(i));
        field.minimum = kLightingValueRanges[i].minimum;
        field.maximum = kLightingValueRanges[i].maximum;
        field.SetBackground(Background(), r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
}

void CLedSetDlg::NameControls() {
    // One of each group is chosen: screen readers call them radio buttons.
    for (CGDIBitmapBtn* choice : {&m_preset, &m_custom}) choice->accessibleKind = ControlKind::RadioButton;
    m_preset.accessibleName = Wide(str_led_preSet);
    m_custom.accessibleName = Wide(str_led_diySet);
    m_colorButton.accessibleName = Wide(str_led_diySet);
    for (int k = 0; k < kSwatchCount; ++k) {
        m_swatches[k].accessibleKind = ControlKind::RadioButton;
        // Named by the colour each shows, which is all that tells them apart.
        const std::uint32_t colour = kSwatchColors[std::size_t(k)];  // 0x00BBGGRR
        m_swatches[k].accessibleName = Wide(GroupedName(
            str_led_preSet, ColourName(std::uint8_t(colour), std::uint8_t(colour >> 8), std::uint8_t(colour >> 16))));
    }
    for (int n = 0; n < kEffectCount; ++n) {
        m_effects[n].accessibleKind = ControlKind::RadioButton;
        m_effects[n].accessibleName = Wide(*kEffectNames[n]);
    }
    const std::u16string colourNames[3] = {GroupedName(str_led_diySet, u"R"), GroupedName(str_led_diySet, u"G"),
                                           GroupedName(str_led_diySet, u"B")};
    const std::u16string fieldNames[kLightingValueCount] = {colourNames[0], colourNames[1], colourNames[2],
                                                            str_led_brightness_adjustment, str_led_speed_adjustment};
    for (int c = 0; c < 3; ++c) m_sliders[c].accessibleName = Wide(colourNames[c]);
    for (int i = 0; i < kLightingValueCount; ++i) m_fields[i].accessibleName = Wide(fieldNames[i]);
    m_brightUp.accessibleName = Wide(GroupedName(str_led_brightness_adjustment, u"+"));
    m_brightDown.accessibleName = Wide(GroupedName(str_led_brightness_adjustment, u"-"));
    m_speedUp.accessibleName = Wide(GroupedName(str_led_speed_adjustment, u"+"));
    m_speedDown.accessibleName = Wide(GroupedName(str_led_speed_adjustment, u"-"));
}

void CLedSetDlg::AddFocusEntries(std::vector<FocusEntry>& entries, int firstGroup) {
    // The choice between a preset and the custom colour, the presets, the
    // custom colour's sliders and numbers, then the effects and their two values.
    const int choiceGroup = firstGroup, swatchGroup = firstGroup + 1, effectGroup = firstGroup + 2;
    entries.push_back({m_preset.Hwnd(), ControlKind::RadioButton, choiceGroup, m_preset.GetCheck()});
    entries.push_back({m_custom.Hwnd(), ControlKind::RadioButton, choiceGroup, m_custom.GetCheck()});
    for (const CGDIBitmapBtn& swatch : m_swatches)
        entries.push_back({swatch.Hwnd(), ControlKind::RadioButton, swatchGroup, swatch.GetCheck()});
    for (int c = 0; c < 3; ++c) {
        entries.push_back({m_sliders[c].Hwnd(), ControlKind::Slider});
        entries.push_back({m_fields[c].Hwnd(), ControlKind::Edit});
    }
    for (const CGDIBitmapBtn& effect : m_effects)
        entries.push_back({effect.Hwnd(), ControlKind::RadioButton, effectGroup, effect.GetCheck()});
    entries.push_back({m_fields[int(LightingValue::Brightness)].Hwnd(), ControlKind::Edit});
    entries.push_back({m_brightUp.Hwnd(), ControlKind::PushButton});
    entries.push_back({m_brightDown.Hwnd(), ControlKind::PushButton});
    entries.push_back({m_fields[int(LightingValue::Speed)].Hwnd(), ControlKind::Edit});
    entries.push_back({m_speedUp.Hwnd(), ControlKind::PushButton});
    entries.push_back({m_speedDown.Hwnd(), ControlKind::PushButton});
}

void CLedSetDlg::ReloadFromSettings() {
    m_page.ReloadFromSettings();
    ShowView();
}

void CLedSetDlg::ShowView() {
    const LightingView& view = m_page.View();
    for (int k = 0; k < kSwatchCount; ++k) m_swatches[k].SetCheck(view.swatchChecked[k]);
    m_preset.SetCheck(view.presetChoice);
    m_custom.SetCheck(view.customChoice);
    for (int n = 1; n <= kEffectCount; ++n) m_effects[n - 1].SetCheck(view.effectChecked[n - 1]);
    // The chosen colour source and effect read brighter, as the chosen levels
    // of the performance page do; the effect that is only shown reads off.
    SetTextTone(&str_led_preSet, view.presetChoice ? TextTone::Chosen : TextTone::Face);
    SetTextTone(&str_led_diySet, view.customChoice ? TextTone::Chosen : TextTone::Face);
    for (int n = 1; n <= kEffectCount; ++n)
        SetTextTone(kEffectNames[n - 1], n == kShownOnlyEffect       ? TextTone::Off
                                         : view.effectChecked[n - 1] ? TextTone::Chosen
                                                                     : TextTone::Face);
    if (m_colorButton.Hwnd() && m_colorButton.Color() != COLORREF(view.customColor)) {
        m_colorButton.SetColor(view.customColor);
        m_colorButton.Invalidate();
    }
    for (int c = 0; c < 3; ++c)
        if (m_sliders[c].Hwnd() && m_sliders[c].Thumb().GetPos() != view.values[c]) m_sliders[c].SetPos(view.values[c]);
    for (int i = 0; i < kLightingValueCount; ++i) {
        HWND field = m_fields[i].Hwnd();
        if (!field) continue;
        // A field being typed into keeps its text while it reads as the
        // number ("" and "0" alike); every other field shows the number.
        const std::wstring text = std::to_wstring(view.values[i]);
        bool typing = GetFocus() == field && FieldNumber(field) == view.values[i];
        if (!typing && FieldText(field) != text) SetWindowTextW(field, text.c_str());
    }
}

void CLedSetDlg::OnButton(HWND button) {
    std::vector<ClickHandler> handlers{
        {m_preset.Hwnd(), [this] { m_page.ClickPresetChoice(); }},
        {m_custom.Hwnd(), [this] { m_page.ClickCustomChoice(); }},
        {m_colorButton.Hwnd(), [this] { m_page.ClickCustomChoice(); }},
        {m_brightUp.Hwnd(), [this] { m_page.BrightnessUp(); }},
        {m_brightDown.Hwnd(), [this] { m_page.BrightnessDown(); }},
        {m_speedUp.Hwnd(), [this] { m_page.SpeedUp(); }},
        {m_speedDown.Hwnd(), [this] { m_page.SpeedDown(); }},
    };
    for (int k = 0; k < kSwatchCount; ++k)
        handlers.push_back({m_swatches[k].Hwnd(), [this, k] { m_page.ClickSwatch(k); }});
    for (int n = 1; n <= kEffectCount; ++n)
        handlers.push_back({m_effects[n - 1].Hwnd(), [this, n] { m_page.ClickEffect(n); }});
    DispatchClick(handlers, button);
    ShowView();
}

void CLedSetDlg::OnFieldChanged(unsigned id) {
    std::array<int, kLightingValueCount> numbers{};
    for (int i = 0; i < kLightingValueCount; ++i) numbers[i] = FieldNumber(m_fields[i].Hwnd());
    m_page.FieldChanged(id, numbers);
    ShowView();
}

void CLedSetDlg::OnStripMouse(UINT message, LPARAM point) {
    POINT at{short(LOWORD(point)), short(HIWORD(point))};
    if (!PtInRect(&kColorStripRect, at)) return;
    SetCursor(LoadCursorW(nullptr, IDC_CROSS));
    if (message == WM_LBUTTONDOWN) {
        // Nothing lies over the strip: the colour under the pointer is the
        // page picture's.
        const COLORREF color = Background().Pixel(at.x, at.y);
        if (color != CLR_INVALID) {
            m_page.PickColor(color);
            ShowView();
        }
    }
}

LRESULT CLedSetDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kWmSliderValue:
        if (m_page.SliderMoved(unsigned(lParam), int(wParam))) ShowView();
        return 0;
    case kWmEditTextChanged: OnFieldChanged(unsigned(lParam)); return 0;
    case WM_SETCURSOR:
        if (HWND(wParam) == m_hWnd) {
            POINT at;
            GetCursorPos(&at);
            ScreenToClient(m_hWnd, &at);
            if (PtInRect(&kColorStripRect, at)) {
                SetCursor(LoadCursorW(nullptr, IDC_CROSS));
                return TRUE;
            }
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE: OnStripMouse(message, lParam); break;
    }
    return CSkinPage::WindowProc(message, wParam, lParam);
}
