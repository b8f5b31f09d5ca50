#include "app/PeriodicWork.h"

#include "app/ForegroundSwitch.h"

PeriodicWork PeriodicWorkFor(const WindowSight& sight, const ConfigInfo& config) {
    PeriodicWork work;
    work.hover = sight.shown && sight.inFront && sight.page == 1;
    work.repeatCheck = sight.shown && sight.page == 4;
    for (const ProfileEntry& entry : config.profiles) work.foreground = work.foreground || IsSwitchCandidate(entry);
    return work;
}

std::u16string CForegroundNameCache::NameFor(std::uintptr_t window, const std::function<std::u16string()>& lookUp) {
    if (window_ == window) return name_;
    name_ = lookUp();
    if (name_ == kUnknownProgramName)
        window_.reset();
    else
        window_ = window;
    return name_;
}
