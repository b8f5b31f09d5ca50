// The performance page's rules: which DPI levels, which report rate, the lift
// height and the two Windows pointer options. The page edits DeviceSettings in
// place; the mouse and Windows see the values at the next Apply. The window
// (buttons/win/CADVDlg) turns clicks and slider moves into calls here and
// shows View().
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "controls/SliderMath.h"
#include "device/SettingsRecords.h"
#include "device/SettingsTable.h"

// The DPI buttons, in button order (ascending): the levels the mouse knows.
constexpr int kDpiChoiceCount = int(kDpiSetting.choices.size());
constexpr std::array<std::uint32_t, kDpiChoiceCount> kDpiChoices = [] {
    std::array<std::uint32_t, kDpiChoiceCount> values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = kDpiSetting.choices[i].stored;
    return values;
}();

// The report rate buttons, in button order: the rate on the skin and the code
// stored (the report interval in milliseconds).
struct RateChoice {
    int hertz;
    std::uint32_t code;
};
constexpr int kRateChoiceCount = int(kReportRateSetting.choices.size());
constexpr std::array<RateChoice, kRateChoiceCount> kRateChoices = [] {
    std::array<RateChoice, kRateChoiceCount> rates{};
    for (std::size_t i = 0; i < rates.size(); ++i)
        rates[i] = {int(kReportRateSetting.choices[i].number), kReportRateSetting.choices[i].stored};
    return rates;
}();
// The button shown checked for a code that matches none (a damaged profile).
constexpr int kFallbackRateChoice = 2;

// The two sliders: their identifiers (the lParam of kWmSliderValue) and ranges.
constexpr unsigned kPointerSpeedSliderId = 512;
constexpr unsigned kLiftHeightSliderId = 513;
constexpr ValueRange kPointerSpeedRange{int(kPointerSpeedSetting.minimum), int(kPointerSpeedSetting.maximum)};
constexpr ValueRange kLiftHeightRange{int(kLiftHeightSetting.minimum), int(kLiftHeightSetting.maximum)};

// The page's four groups, in reading order, with the settings each shows:
// their marks say whether the group works from the mouse alone.
enum class PerformanceGroup { Dpi, LiftHeight, ReportRate, Pointer };
constexpr int kPerformanceGroupCount = 4;
inline constexpr const Setting* kDpiGroup[] = {&kDpiSetting};
inline constexpr const Setting* kLiftHeightGroup[] = {&kLiftHeightSetting};
inline constexpr const Setting* kReportRateGroup[] = {&kReportRateSetting};
inline constexpr const Setting* kPointerGroup[] = {&kPointerSpeedSetting, &kPointerPrecisionSetting};
constexpr std::span<const Setting* const> GroupSettings(PerformanceGroup group) {
    switch (group) {
    case PerformanceGroup::Dpi: return kDpiGroup;
    case PerformanceGroup::LiftHeight: return kLiftHeightGroup;
    case PerformanceGroup::ReportRate: return kReportRateGroup;
    case PerformanceGroup::Pointer: return kPointerGroup;
    }
    return {};
}

// The lift height as the scale painted over its slider reads it: 0.5 at the
// lowest setting to 3 at the highest in even steps, to a tenth, with `unit`
// ("1.6 mm"; "3 mm" without a zero tenth). A setting out of range reads as
// the nearest end.
std::u16string LiftHeightText(int stored, std::u16string_view unit);

// What the page's controls show.
struct PerformanceView {
    std::array<bool, kDpiChoiceCount> dpiChecked{};
    int rateChoice = kFallbackRateChoice;  // index into kRateChoices
    bool precision = false;
    int pointerSpeed = 0;  // slider position asked for
    int liftHeight = 0;
    // A DPI level was just refused because the mouse takes three at most: the
    // page says so until the next DPI click it takes, or a reload.
    bool dpiLimitHint = false;
};

class PerformancePage {
public:
    explicit PerformancePage(DeviceSettings& settings) : m_settings(settings) {}

    // Every control from the settings. Levels that match no button check none.
    void ReloadFromSettings();
    const PerformanceView& View() const { return m_view; }

    // Clicks. Each one ends by rebuilding the levels from the checked DPI
    // buttons, so levels that match no button go at the first click.
    //
    // DPI button `choice` (0..7): it is unchecked only when another one stays
    // checked, checked only while fewer than three are (else the view asks for
    // the hint that three is the most). True when its check changed.
    bool ClickDpi(int choice);
    // Rate button `choice` (0..2): that one checked, its code stored.
    void ClickRate(int choice);
    // The precision box flips, and with it the pointer precision.
    void ClickPrecision();

    // kWmSliderValue: 512 pointer speed, 513 lift height; false for any other
    // identifier (nothing changes).
    bool SliderMoved(unsigned id, int value);

private:
    // The three levels from the checked buttons, ascending, unused ones 0.
    // While the buttons mirror the stored levels it changes nothing.
    void RebuildDpiLevels();

    DeviceSettings& m_settings;
    PerformanceView m_view;
};
