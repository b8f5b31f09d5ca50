// The rules of the main window that do not need a window: the messages and
// timers it answers, what each page tab shows and enables, the shapes of the
// five profile selector buttons, which device notifications concern the
// mouse, the key filter, the duplicate test of auto-switch programs and what
// Reset does to the current profile's entry.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "device/SettingsRecords.h"
#include "platform/SharedNames.h"

// Window messages the main window accepts, also from other processes.
constexpr unsigned kWmTrayNotify = 1132;  // WM_TRAY_NOTIFY: lParam is the mouse message
constexpr unsigned kWmHideConfig = 1798;  // WM_HIDE_CONFIG
constexpr unsigned kWmShowConfig = 1799;  // WM_SHOW_CONFIG
// Commands of the notification menu.
constexpr unsigned kCommandShow = 24576;
constexpr unsigned kCommandExit = 24577;
constexpr unsigned kCommandAbout = 24578;
// Profile n (0..4) of the notification menu: made current and applied.
constexpr unsigned kCommandFirstProfile = 24580;
// Icons of the notification menu's items (item values).
constexpr unsigned kShowItemIcon = 153;
constexpr unsigned kExitItemIcon = 152;

// Periods of the main window's timers (platform/TimerIds.h).
constexpr unsigned kForegroundPeriodMs = 1300;
constexpr unsigned kReconnectPeriodMs = 2000;

constexpr int kPageCount = 4;

// What ShowPage(n) does: the tab that is marked (1..4), the page that is
// shown (the other pages are hidden, the other tabs unmarked), and whether the
// profile controls (selector, name box, Apply, Reset, auto-switch) are enabled.
struct PagePlan {
    int tab;
    int page;
    bool profileControlsEnabled;
};
// Nothing for a page number outside 1..4.
std::optional<PagePlan> PlanForPage(int page);

struct PolygonPoint {
    int x, y;
};
// The outline of profile selector k (0..4) in client coordinates, closed
// back to its first point: the window region of its button.
std::span<const PolygonPoint> ProfileSelectorPolygon(int index);

// The file name of a chosen program without its folder.
std::u16string ProgramFileName(std::u16string_view path);
// Whether one of the five profiles already has exactly this program name.
bool IsProgramNameTaken(const ConfigInfo& config, std::u16string_view name);

// Whether any macro slot of any of the five profiles holds the identifier
// (0 marks an empty slot and is never held). The macro page deletes no
// macro that this finds.
bool MacroBoundInProfiles(const ConfigInfo& config, std::uint32_t identifier);

// The result of choosing a program for the current profile.
enum class ProgramChoice {
    Stored,  // stored as the profile's program name
    Duplicate,  // another profile (or this one) already has it: str_msg7, nothing stored
    NoProfile,  // no current profile: nothing stored
};
// Stores `name` as the program of profile `current` unless it is taken. With
// `enableAutoSwitch` the profile's auto-switch word becomes 1.
ProgramChoice ChooseProgram(ConfigInfo& config, int current, std::u16string_view name, bool enableAutoSwitch);
// Unchecking the auto-switch box: the program name is emptied and the
// auto-switch word cleared.
void ClearProgram(ConfigInfo& config, int current);

// What Reset does to the records after the user confirmed: defaults, no
// macros, no program (the auto-switch word is kept), the profile's own name.
void ResetCurrentProfile(DeviceSettings& settings, ConfigInfo& config, int current);

// The position the progress bar shows for a requested one: the request when
// it lies in the range, otherwise the minimum.
int ShownProgressPosition(int requested, int minimum, int maximum);
