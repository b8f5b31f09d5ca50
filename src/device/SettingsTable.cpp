#include "device/SettingsTable.h"

bool DpiLevelsUsable(const DeviceSettings& s) {
    int enabled = 0;
    for (const LE32& level : s.dpiLevels) {
        if (level == 0) continue;
        if (!FindChoice(kDpiSetting, level)) return false;
        ++enabled;
    }
    return enabled > 0;
}

std::vector<const Setting*> OutOfRangeSettings(const DeviceSettings& s) {
    std::vector<const Setting*> out;
    for (const Setting* setting : kSettings) {
        bool wrong = setting->kind == SettingKind::DpiLevels
                         ? !DpiLevelsUsable(s)
                         : setting->field && setting->heldOnLoad && !SettingTakes(*setting, s.*setting->field);
        if (wrong) out.push_back(setting);
    }
    return out;
}
