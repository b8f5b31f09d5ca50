// What the main window does periodically, and only while it is of use: a
// program that waits all day in the notification area must cost nothing
// while nobody looks at it (under Wine every timer tick and every cursor read
// is a round trip to the server). The window applies these rules whenever
// it is shown, hidden, minimised, activated, switches pages or a profile's
// program changes; the native tests check them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "device/SettingsRecords.h"

// How the main window can be seen at the moment.
struct WindowSight {
    bool shown = false;  // on screen: visible and not minimised
    bool inFront = false;  // the foreground window of the system
    int page = 0;  // the page shown, 1..4
};

// The timers that run.
struct PeriodicWork {
    bool hover = false;  // the button page's hover light: only a window in front lights it
    bool repeatCheck = false;  // the macro page's repeat field
    bool foreground = false;  // the profile that follows the program in front
    bool operator==(const PeriodicWork&) const = default;
};

// The hover light while the button page is shown with the window in front;
// the repeat check while the macro page is shown; the foreground check,
// seen or not, while some profile takes part in switching (IsSwitchCandidate).
PeriodicWork PeriodicWorkFor(const WindowSight& sight, const ConfigInfo& config);

// The name of the program in front, asked of the system only when the
// foreground window changed: opening a process and reading its module name
// cost far more than asking which window is in front, and a window keeps its
// process. A name the system could not tell ("Unknow") is asked again at the
// next call: a program that has just started may not be readable yet.
class CForegroundNameCache {
public:
    // `window` identifies the foreground window; `lookUp` reads its program's name.
    std::u16string NameFor(std::uintptr_t window, const std::function<std::u16string()>& lookUp);

private:
    std::optional<std::uintptr_t> window_;
    std::u16string name_;
};
