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
