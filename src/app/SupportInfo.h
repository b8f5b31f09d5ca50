// What About tells and what "Copy support information" puts on the clipboard
// for a bug report: the version, the system, whether the mouse is connected,
// the state of the profile table and how the last write ended. The support
// text stays in English whatever the language file, so that whoever reads
// the report can; About's own lines come from the text table. Used by the
// About dialog.
#pragma once

#include <string>

#include "device/SettingsRecords.h"

// The program's version as the version resources and the setup carry it ("1.0.0").
std::u16string ProductVersion();

// How the last write to the mouse since the start ended.
enum class LastWrite { None, Written, Failed };

struct SupportFacts {
    std::u16string version;
    std::u16string windowsVersion;  // "10.0.19045"
    bool mouseConnected = false;
    const ConfigInfo* config = nullptr;  // the profile table as the program holds it
    int current = -1;  // the profile shown, 0..4
    int onMouse = -1;  // the profile last written to the mouse, -1 when none is known
    LastWrite lastWrite = LastWrite::None;
};

// The support text: one fact a line, then one line per entry of the table.
std::u16string SupportText(const SupportFacts& facts);
