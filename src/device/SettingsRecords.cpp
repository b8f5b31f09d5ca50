#include "device/SettingsRecords.h"

#include <cstring>
#include <memory>

#include "device/FunctionTable.h"
#include "device/MouseProtocol.h"

void ResetToDefaults(DeviceSettings& s) {
    std::memset(&s, 0, sizeof s);
    s.magic = kSettingsMagic;
    for (int i = 0; i < kButtonCount; ++i) {
        ButtonBinding& b = s.bindings[i];
        b.type = kDefaultFunction[i];
        SetTextField(b.displayText, *FindFunction(kDefaultFunction[i])->text);
    }
    s.dpiLevels[0] = 500;
    s.dpiLevels[1] = 1000;
    s.dpiLevels[2] = 2000;
    s.reportRate = 1;
    s.customColor = 0x000000FF;
    s.presetColor = 0x000000FF;
    s.customColorInUse = 1;
    s.presetIndex = 0;
    s.lightingEffect = kEffectSpectrum;
    s.pointerPrecision = 0;
    s.pointerSpeed = 10;
    s.lightingBrightness = 5;
    s.lightingSpeed = 3;
    s.liftHeight = 128;
}

namespace {

bool KnownDpi(std::uint32_t dpi) {
    for (const DpiCode& c : kDpiCodes)
        if (c.dpi == dpi) return true;
    return false;
}

bool DpiLevelsUsable(const DeviceSettings& s) {
    int enabled = 0;
    for (int i = 0; i < kDpiLevelCount; ++i) {
        if (s.dpiLevels[i] == 0) continue;
        if (!KnownDpi(s.dpiLevels[i])) return false;
        ++enabled;
    }
    return enabled > 0;
}

}  // namespace

bool ResetOutOfRangeFields(DeviceSettings& s) {
    auto defaults = std::make_unique<DeviceSettings>();
    ResetToDefaults(*defaults);
    bool reset = false;
    auto hold = [&](LE32& field, const LE32& standard, bool usable) {
        if (usable) return;
        field = standard.get();
        reset = true;
    };
    if (!DpiLevelsUsable(s)) {
        for (int i = 0; i < kDpiLevelCount; ++i) s.dpiLevels[i] = defaults->dpiLevels[i].get();
        reset = true;
    }
    std::uint32_t rate = s.reportRate;
    hold(s.reportRate, defaults->reportRate, rate == 1 || rate == 2 || rate == 8);
    hold(s.liftHeight, defaults->liftHeight, s.liftHeight >= kMinLiftHeight && s.liftHeight <= kMaxLiftHeight);
    hold(s.customColor, defaults->customColor, s.customColor <= kMaxColour);
    hold(s.presetColor, defaults->presetColor, s.presetColor <= kMaxColour);
    hold(s.lightingEffect, defaults->lightingEffect,
         s.lightingEffect >= kEffectBreathingAlways && s.lightingEffect <= kEffectSpectrum);
    hold(s.lightingBrightness, defaults->lightingBrightness, s.lightingBrightness <= kMaxLightingBrightness);
    hold(s.lightingSpeed, defaults->lightingSpeed,
         s.lightingSpeed >= kMinLightingSpeed && s.lightingSpeed <= kMaxLightingSpeed);
    hold(s.pointerSpeed, defaults->pointerSpeed,
         s.pointerSpeed >= std::uint32_t(kMinPointerSpeed) && s.pointerSpeed <= std::uint32_t(kMaxPointerSpeed));
    hold(s.pointerPrecision, defaults->pointerPrecision, s.pointerPrecision <= 1);
    return reset;
}
