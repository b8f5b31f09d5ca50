// CADVDlg: the performance page, second page of the main window (template
// 136, looks 139 normal, 137 over, 138 pressed): eight DPI buttons, three
// report rate buttons, the pointer precision box and the lift-height and
// pointer-speed sliders. The rules are PerformancePage's; the window turns
// clicks and slider values into calls on it and shows what it says.
#pragma once

#include "buttons/PerformancePage.h"
#include "controls/win/CGDIBitmapBtn.h"
#include "controls/win/CPngHSliderBar.h"
#include "controls/win/CSkinPage.h"
#include "device/SettingsRecords.h"

constexpr UINT IDD_PERFORMANCE_PAGE_TEMPLATE = 136;
constexpr UINT IDB_PERFORMANCE_PAGE_NORMAL = 139;
constexpr UINT IDB_PERFORMANCE_PAGE_OVER = 137;
constexpr UINT IDB_PERFORMANCE_PAGE_PRESSED = 138;

class CADVDlg : public CSkinPage {
public:
    CADVDlg(HWND parent, DeviceSettings& settings);

    // Sets every control from the settings (after a profile load, reset or switch).
    void ReloadFromSettings();
    void AddFocusEntries(std::vector<FocusEntry>& entries, int firstGroup) override;

    // What tests look at.
    CGDIBitmapBtn& DpiButton(int choice) { return m_dpi[choice]; }
    CGDIBitmapBtn& RateButton(int choice) { return m_rate[choice]; }
    CGDIBitmapBtn& PrecisionBox() { return m_precision; }
    CPngHSliderBar& LiftHeightSlider() { return m_lift; }
    CPngHSliderBar& PointerSpeedSlider() { return m_speed; }

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnButton(HWND button) override;

private:
    void CreateControls();
    void OnSliderValue(int value, unsigned id);
    // The controls as the model's view says.
    void ShowView();

    PerformancePage m_page;
    bool m_dpiLimitShown = false;  // the hint under the DPI buttons is painted
    CGDIBitmapBtn m_dpi[kDpiChoiceCount];
    CGDIBitmapBtn m_rate[kRateChoiceCount];
    CGDIBitmapBtn m_precision;
    CPngHSliderBar m_lift, m_speed;
    CResidenceMark m_marks[kPerformanceGroupCount];
};
