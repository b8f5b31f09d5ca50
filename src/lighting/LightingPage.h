// The lighting page's rules: where the colour comes from (one of 26 preset
// swatches or the custom colour), the custom colour's three components, the
// effect and its brightness or speed. The page edits DeviceSettings in place;
// the mouse sees the colour and effect at the next Apply. The window
// (lighting/win/CLedSetDlg) turns clicks, slider moves, typed numbers and
// strip picks into calls here and shows View().
#pragma once

#include <array>
#include <cstdint>

#include "controls/SliderMath.h"
#include "device/SettingsRecords.h"
#include "device/SettingsTable.h"

constexpr int kSwatchCount = int(kSwatchSetting.maximum) + 1;
// The colour each preset swatch stores (0x00BBGGRR), in swatch order; the
// page image paints them, the settings take these values.
constexpr std::array<std::uint32_t, kSwatchCount> kSwatchColors = {
    0x7E05FA, 0x0012FA, 0x0179F8, 0x00EDF9, 0x09F0C1, 0x00F927, 0x2AA418, 0x93E713, 0xDFE90D,
    0xFAC101, 0xFA8E05, 0xF96F00, 0xF80024, 0xE3185A, 0xE21B7F, 0xE218C1, 0x54FAE6, 0x30B900,
    0x7D63FA, 0x233BC4, 0x1603DE, 0xAD7A17, 0x12B900, 0xC05A4A, 0xEE4E6F, 0xB95401,
};

// The page's two groups, the colour and the effect, with the settings each
// shows (the swatch a colour was picked from is the program's memory only,
// so it is not among them: the colour it stored is).
inline constexpr const Setting* kColourGroup[] = {&kColourInUseSetting, &kCustomColourSetting, &kPresetColourSetting};
inline constexpr const Setting* kEffectGroup[] = {&kEffectSetting, &kBrightnessSetting, &kLightingSpeedSetting};

constexpr int kEffectCount = int(kEffectSetting.choices.size());  // effects 1..5

// The page's five numbers, in field order; the identifiers of the three
// sliders (769..771) and the five fields (772..776) follow this order.
enum class LightingValue { Red, Green, Blue, Brightness, Speed };
constexpr int kLightingValueCount = 5;
constexpr unsigned kRedSliderId = 769;
constexpr unsigned kRedFieldId = 772;
// What each number may hold: a colour component a byte, brightness and speed
// their settings' ranges. The speed starts at 1: the mouse has no effect
// speed 0, so a typed 0 is corrected to 1 in the field and never stored.
constexpr std::array<ValueRange, kLightingValueCount> kLightingValueRanges = {
    {{0, 255},
     {0, 255},
     {0, 255},
     {int(kBrightnessSetting.minimum), int(kBrightnessSetting.maximum)},
     {int(kLightingSpeedSetting.minimum), int(kLightingSpeedSetting.maximum)}}};

// What the page's controls show.
struct LightingView {
    std::array<bool, kSwatchCount> swatchChecked{};
    bool presetChoice = false;
    bool customChoice = false;
    std::uint32_t customColor = 0;  // shown by the colour button
    std::array<int, kLightingValueCount> values{0, 0, 0, 0, 1};  // fields; the first three also the sliders
    std::array<bool, kEffectCount> effectChecked{};  // effect n at index n - 1
};

class LightingPage {
public:
    explicit LightingPage(DeviceSettings& settings) : m_settings(settings) {}

    // Every control from the settings.
    void ReloadFromSettings();
    const LightingView& View() const { return m_view; }

    // Clicks; each ends with ReloadFromSettings.
    void ClickSwatch(int swatch);  // 0..25
    void ClickPresetChoice();
    void ClickCustomChoice();  // the custom choice and the colour button alike
    void ClickEffect(int effect);  // 1..5
    void BrightnessUp();
    void BrightnessDown();
    void SpeedUp();
    void SpeedDown();

    // kWmSliderValue from slider 769..771: that component of the custom
    // colour, which becomes the colour in use. False for other identifiers.
    bool SliderMoved(unsigned id, int position);
    // kWmEditTextChanged from field 772..776 with the numbers all five
    // fields hold now; the sender's number takes effect. False for other
    // identifiers (the numbers are still read back).
    bool FieldChanged(unsigned id, const std::array<int, kLightingValueCount>& fields);
    // A pick on the colour strip: `color` (0x00BBGGRR) becomes the custom
    // colour in use. The choices keep their checks until the next reload.
    void PickColor(std::uint32_t color);

private:
    void SetComponent(int component, int value);
    void ShowCustomColor(std::uint32_t color);
    void Step(LightingValue value, int delta);

    DeviceSettings& m_settings;
    LightingView m_view;
};
