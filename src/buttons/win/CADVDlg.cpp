#include "buttons/win/CADVDlg.h"

#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "controls/SkinColours.h"
#include "controls/win/ClickTable.h"
#include "localization/TextTable.h"
#include "platform/win/WideText.h"

namespace {

constexpr RECT kDpiRects[kDpiChoiceCount] = {
    {131, 124, 181, 139}, {206, 124, 253, 139}, {277, 124, 323, 139}, {352, 124, 397, 139},
    {131, 154, 181, 169}, {206, 154, 253, 169}, {277, 154, 323, 169}, {352, 154, 397, 169},
};
constexpr RECT kRateRects[kRateChoiceCount] = {{134, 253, 192, 273}, {201, 253, 259, 273}, {269, 253, 332, 273}};
constexpr RECT kPrecisionRect{476, 282, 490, 296};
constexpr RECT kLiftSliderRect{485, 130, 689, 145};
constexpr RECT kSpeedSliderRect{485, 262, 689, 277};
constexpr int kTrackLeft = 492, kTrackRight = 683;

// The page's painted texts; the last one, under the DPI buttons, only while
// a fourth level was just refused.
const PaintedText kTexts[] = {
    {&str_dpititle, {132, 83, 352, 103}},
    {&str_pointer_speed_title, {470, 220, 613, 236}},
    // In the size of the check boxes' own labels; the lift scale's unit in that of its numbers.
    {&str_pointer_improve, {495, 280, 665, 296}, false, false, 11},
    {&str_millimetres, {690, 114, 710, 126}, false, false, 9},
    {&str_rate, {132, 220, 292, 240}},
    {&str_pointer_silent_height_title, {470, 83, 613, 103}},
    {&str_dpi_limit, {132, 178, 408, 196}},
};
constexpr std::span<const PaintedText> kTextsWithoutHint(kTexts, std::size(kTexts) - 1);

// The marks at the right end of each group's title row, in the group order.
constexpr RECT kMarkRects[] = {{397, 87, 409, 99}, {687, 87, 699, 99}, {397, 224, 409, 236}, {687, 222, 699, 234}};

}  // namespace

CADVDlg::CADVDlg(HWND parent, DeviceSettings& settings)
    : CSkinPage(IDD_PERFORMANCE_PAGE_TEMPLATE, IDB_PERFORMANCE_PAGE_NORMAL, parent), m_page(settings) {}

BOOL CADVDlg::OnInitDialog() {
    CreateControls();
    ReloadFromSettings();
    return TRUE;
}

void CADVDlg::CreateControls() {
    LoadButtonLooks(IDB_PERFORMANCE_PAGE_OVER, IDB_PERFORMANCE_PAGE_PRESSED);
    SetPaintedTexts(kTextsWithoutHint, kSkinFaceText);
    CreateSkinSlider(m_lift, kLiftHeightSliderId, kLiftSliderRect, kLiftHeightRange, kTrackLeft, kTrackRight);
    CreateSkinSlider(m_speed, kPointerSpeedSliderId, kSpeedSliderRect, kPointerSpeedRange, kTrackLeft, kTrackRight);
    // The page sets the checks itself: no button toggles on its own.
    CreateSkinButton(m_precision, kPrecisionRect, true);
    for (int i = 0; i < kDpiChoiceCount; ++i) CreateSkinButton(m_dpi[i], kDpiRects[i], true);
    for (int i = 0; i < kRateChoiceCount; ++i) CreateSkinButton(m_rate[i], kRateRects[i], true);
    for (int g = 0; g < kPerformanceGroupCount; ++g)
        CreateResidenceMark(m_marks[g], kMarkRects[g], GroupResidence(GroupSettings(PerformanceGroup(g))));

    m_lift.accessibleName = Wide(str_pointer_silent_height_title);
    m_lift.accessibleValue = [](int stored) { return LiftHeightText(stored, str_millimetres); };
    m_speed.accessibleName = Wide(str_pointer_speed_title);
    m_precision.accessibleName = Wide(str_pointer_improve);
    for (int i = 0; i < kDpiChoiceCount; ++i)
        m_dpi[i].accessibleName = Wide(GroupedName(str_dpititle, FromWide(std::to_wstring(kDpiChoices[i]))));
    for (int i = 0; i < kRateChoiceCount; ++i) {
        m_rate[i].accessibleKind = ControlKind::RadioButton;
        m_rate[i].accessibleName =
            Wide(GroupedName(str_rate, FromWide(std::to_wstring(kRateChoices[i].hertz) + L" Hz")));
    }
}

void CADVDlg::AddFocusEntries(std::vector<FocusEntry>& entries, int firstGroup) {
    // Row by row: the DPI levels and the lift height, then the report rate
    // and the pointer's speed and precision.
    const int dpiGroup = firstGroup, rateGroup = firstGroup + 1;
    for (const CGDIBitmapBtn& dpi : m_dpi) entries.push_back({dpi.Hwnd(), ControlKind::CheckBox, dpiGroup});
    entries.push_back({m_lift.Hwnd(), ControlKind::Slider});
    for (const CGDIBitmapBtn& rate : m_rate)
        entries.push_back({rate.Hwnd(), ControlKind::RadioButton, rateGroup, rate.GetCheck()});
    entries.push_back({m_speed.Hwnd(), ControlKind::Slider});
    entries.push_back({m_precision.Hwnd(), ControlKind::CheckBox});
}

void CADVDlg::ReloadFromSettings() {
    m_page.ReloadFromSettings();
    ShowView();
}

void CADVDlg::ShowView() {
    const PerformanceView& view = m_page.View();
    for (int i = 0; i < kDpiChoiceCount; ++i) m_dpi[i].SetCheck(view.dpiChecked[i]);
    for (int i = 0; i < kRateChoiceCount; ++i) m_rate[i].SetCheck(view.rateChoice == i);
    m_precision.SetCheck(view.precision);
    if (m_lift.Hwnd()) m_lift.SetPos(view.liftHeight);
    if (m_speed.Hwnd()) m_speed.SetPos(view.pointerSpeed);
    if (view.dpiLimitHint != m_dpiLimitShown) {
        m_dpiLimitShown = view.dpiLimitHint;
        SetPaintedTexts(m_dpiLimitShown ? std::span<const PaintedText>(kTexts) : kTextsWithoutHint, kSkinFaceText);
        InvalidateRect(m_hWnd, nullptr, FALSE);
    }
}

void CADVDlg::OnButton(HWND button) {
    std::vector<ClickHandler> handlers{{m_precision.Hwnd(), [this] { m_page.ClickPrecision(); }}};
    for (int i = 0; i < kDpiChoiceCount; ++i) handlers.push_back({m_dpi[i].Hwnd(), [this, i] { m_page.ClickDpi(i); }});
    for (int i = 0; i < kRateChoiceCount; ++i)
        handlers.push_back({m_rate[i].Hwnd(), [this, i] { m_page.ClickRate(i); }});
    DispatchClick(handlers, button);
    ShowView();
}

void CADVDlg::OnSliderValue(int value, unsigned id) {
    if (m_page.SliderMoved(id, value)) ShowView();
}

LRESULT CADVDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kWmSliderValue: OnSliderValue(int(wParam), unsigned(lParam)); return 0;
    }
    return CSkinPage::WindowProc(message, wParam, lParam);
}
