// What a profile holds besides its buttons, as data: each setting of the
// settings record with its name in the profile text, its field, the values it
// may take, its default and where it takes effect. The record's defaults and
// load check (SettingsRecords), the performance and lighting pages, the
// profile text and q7tctl read these entries, so that every value the mouse or
// Windows takes is written here once. The DPI levels the mouse knows are its
// wire table (kDpiCodes in MouseProtocol.h); the report rate stores the wire
// code itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "device/MouseProtocol.h"
#include "device/Residence.h"
#include "device/SettingsRecords.h"

// Where a setting takes effect.
enum class SettingHome {
    Mouse,  // sent to the mouse at Apply; it keeps the value without the program
    Windows,  // handed to Windows at Apply (the pointer options)
    Program,  // only the program reads it (which swatch the lighting page shows)
};

enum class SettingKind {
    Number,  // minimum..maximum
    OnOff,  // 0 or 1
    Colour,  // 0x00BBGGRR, up to maximum
    Choice,  // one of `choices`
    DpiLevels,  // one to kDpiLevelCount of `choices`, ascending, the unused levels 0
};

// One value a choice setting may hold.
struct SettingChoice {
    std::uint32_t stored;  // what the record holds
    std::uint32_t number;  // what the page and the text show (hertz, dots per inch); 0 when named
    std::string_view textKey;  // the name's language key when named (its English text is the text's word)
};

struct Setting {
    std::string_view word;  // the setting's name in the profile text
    LE32 DeviceSettings::*field;  // null for the DPI levels, which are an array
    SettingKind kind;
    std::uint32_t minimum;
    std::uint32_t maximum;
    std::span<const SettingChoice> choices;
    std::uint32_t standard;  // the default of a new profile
    SettingHome home;
    // A loaded profile's value outside the setting is replaced by its default
    // (ResetOutOfRangeFields): true for what the mouse or Windows take.
    bool heldOnLoad;
};

// The DPI buttons and the text's DPI levels: the mouse's wire table, in
// ascending order.
inline constexpr std::array<SettingChoice, std::size(kDpiCodes)> kDpiChoiceTable = [] {
    std::array<SettingChoice, std::size(kDpiCodes)> choices{};
    for (std::size_t i = 0; i < choices.size(); ++i) choices[i] = {kDpiCodes[i].dpi, kDpiCodes[i].dpi, {}};
    return choices;
}();
inline constexpr std::array<std::uint32_t, kDpiLevelCount> kDefaultDpiLevels = {500, 1000, 2000};

// The report rates in the page's button order; the mouse takes the report
// interval in milliseconds.
inline constexpr SettingChoice kReportRateChoices[] = {{8, 125, {}}, {2, 500, {}}, {1, 1000, {}}};

// The lighting effects, 1..5, named as the lighting page names them.
inline constexpr SettingChoice kEffectChoices[] = {
    {kEffectBreathingAlways, 0, "str_led_brealways"}, {kEffectNormalBreathing, 0, "str_led_norbre"},
    {kEffectApmBreathing, 0, "str_led_apmbre"},       {kEffectColourCycle, 0, "str_led_ledcycle"},
    {kEffectSpectrum, 0, "str_led_spectrum"},
};

constexpr std::uint32_t kMaxColour = 0x00FFFFFF;  // 0x00BBGGRR
constexpr std::uint32_t kDefaultColour = 0x000000FF;  // red

inline constexpr Setting kDpiSetting{"dpi",           nullptr, SettingKind::DpiLevels, 1,   kDpiLevelCount,
                                     kDpiChoiceTable, 0,       SettingHome::Mouse,     true};
inline constexpr Setting kReportRateSetting{
    "report-rate", &DeviceSettings::reportRate, SettingKind::Choice, 0, 0, kReportRateChoices, 1, SettingHome::Mouse,
    true};
inline constexpr Setting kPointerSpeedSetting{
    "pointer-speed", &DeviceSettings::pointerSpeed, SettingKind::Number, 1, 20, {}, 10, SettingHome::Windows, true};
inline constexpr Setting kPointerPrecisionSetting{"pointer-precision",
                                                  &DeviceSettings::pointerPrecision,
                                                  SettingKind::OnOff,
                                                  0,
                                                  1,
                                                  {},
                                                  0,
                                                  SettingHome::Windows,
                                                  true};
inline constexpr Setting kLiftHeightSetting{
    "lift-height", &DeviceSettings::liftHeight, SettingKind::Number, 116, 143, {}, 128, SettingHome::Mouse, true};
inline constexpr Setting kEffectSetting{"lighting",
                                        &DeviceSettings::lightingEffect,
                                        SettingKind::Choice,
                                        0,
                                        0,
                                        kEffectChoices,
                                        kEffectSpectrum,
                                        SettingHome::Mouse,
                                        true};
inline constexpr Setting kBrightnessSetting{
    "brightness", &DeviceSettings::lightingBrightness, SettingKind::Number, 0, 10, {}, 5, SettingHome::Mouse, true};
// The mouse has no effect speed 0.
inline constexpr Setting kLightingSpeedSetting{
    "lighting-speed", &DeviceSettings::lightingSpeed, SettingKind::Number, 1, 5, {}, 3, SettingHome::Mouse, true};
// Any value but 0 picks the custom colour.
inline constexpr Setting kColourInUseSetting{
    "colour", &DeviceSettings::customColorInUse, SettingKind::OnOff, 0, 1, {}, 1, SettingHome::Mouse, false};
inline constexpr Setting kCustomColourSetting{"custom-colour",
                                              &DeviceSettings::customColor,
                                              SettingKind::Colour,
                                              0,
                                              kMaxColour,
                                              {},
                                              kDefaultColour,
                                              SettingHome::Mouse,
                                              true};
inline constexpr Setting kPresetColourSetting{"preset-colour",
                                              &DeviceSettings::presetColor,
                                              SettingKind::Colour,
                                              0,
                                              kMaxColour,
                                              {},
                                              kDefaultColour,
                                              SettingHome::Mouse,
                                              true};
// The lighting page's 26 swatches; the text writes it on the preset-colour line.
inline constexpr Setting kSwatchSetting{
    "swatch", &DeviceSettings::presetIndex, SettingKind::Number, 0, 25, {}, 0, SettingHome::Program, false};

// Every setting, in the order the profile text writes them.
inline constexpr const Setting* kSettings[] = {
    &kDpiSetting,         &kReportRateSetting,   &kPointerSpeedSetting, &kPointerPrecisionSetting,
    &kLiftHeightSetting,  &kEffectSetting,       &kBrightnessSetting,   &kLightingSpeedSetting,
    &kColourInUseSetting, &kCustomColourSetting, &kPresetColourSetting, &kSwatchSetting,
};

// Whether a setting works from the mouse alone: what the mouse keeps does;
// what Windows is handed or only the program reads needs the program.
constexpr bool LivesOnMouse(const Setting& setting) { return setting.home == SettingHome::Mouse; }

// A group of settings shown together works from the mouse alone when all of them do.
constexpr Residence GroupResidence(std::span<const Setting* const> settings) {
    for (const Setting* setting : settings)
        if (!LivesOnMouse(*setting)) return Residence::Program;
    return Residence::Mouse;
}

// The choice of `setting` whose stored value is `stored`, or null.
constexpr const SettingChoice* FindChoice(const Setting& setting, std::uint32_t stored) {
    for (const SettingChoice& choice : setting.choices)
        if (choice.stored == stored) return &choice;
    return nullptr;
}

// Whether `value` is one the setting takes (the DPI levels are checked as a
// whole by DpiLevelsUsable).
constexpr bool SettingTakes(const Setting& setting, std::uint32_t value) {
    if (setting.kind == SettingKind::Choice) return FindChoice(setting, value) != nullptr;
    return value >= setting.minimum && value <= setting.maximum;
}

// One to three levels, each one the mouse knows; unused levels are 0.
bool DpiLevelsUsable(const DeviceSettings& settings);

// The settings of a loaded profile that ResetOutOfRangeFields gives their
// default, in table order: what the dry run tells before its plan.
std::vector<const Setting*> OutOfRangeSettings(const DeviceSettings& settings);
