#include "device/SettingsRecords.h"

#include <cstring>

#include "device/FunctionTable.h"
#include "device/SettingsTable.h"

void ResetToDefaults(DeviceSettings& s) {
    std::memset(&s, 0, sizeof s);
    s.magic = kSettingsMagic;
    for (int i = 0; i < kButtonCount; ++i) {
        ButtonBinding& b = s.bindings[i];
        b.type = kDefaultFunction[i];
        SetTextField(b.displayText, *FindFunction(kDefaultFunction[i])->text);
    }
    for (int i = 0; i < kDpiLevelCount; ++i) s.dpiLevels[i] = kDefaultDpiLevels[std::size_t(i)];
    for (const Setting* setting : kSettings)
        if (setting->field) s.*setting->field = setting->standard;
}

bool ResetOutOfRangeFields(DeviceSettings& s) {
    bool reset = false;
    if (!DpiLevelsUsable(s)) {
        for (int i = 0; i < kDpiLevelCount; ++i) s.dpiLevels[i] = kDefaultDpiLevels[std::size_t(i)];
        reset = true;
    }
    for (const Setting* setting : kSettings) {
        if (!setting->field || !setting->heldOnLoad || SettingTakes(*setting, s.*setting->field)) continue;
        s.*setting->field = setting->standard;
        reset = true;
    }
    return reset;
}
