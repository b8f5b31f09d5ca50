// What a program-action event from the mouse does. The driver posts the
// event word as WM_DEVICE_EVENT; bits 30, 15 and 14 mark a program action,
// bits 8..11 name the button (0..6 a binding, 9..11 a screenshot) and bits
// 12..15 the kind of action, which repeats byte 2 of the code stored in the
// mouse for that button.
#pragma once

#include <cstdint>
#include <string>

#include "device/SettingsRecords.h"

constexpr std::uint32_t kProgramActionBits = 0x4000C000;

// Kinds of action, as (word >> 8) & 0xF0.
constexpr std::uint32_t kEventPlaySound = 0xC0;
constexpr std::uint32_t kEventOpenProgram = 0xD0;
constexpr std::uint32_t kEventOpenFile = 0xE0;
constexpr std::uint32_t kEventOpenFolder = 0xF0;

// Button numbers of the three screenshot functions.
constexpr int kEventDesktopShot = 9;
constexpr int kEventWindowShot = 10;
constexpr int kEventRegionShot = 11;

// PlaySoundW flags: SND_FILENAME | SND_ASYNC.
constexpr std::uint32_t kPlaySoundFlags = 0x00020001;

enum class EventActionKind {
    None,
    PlaySound,  // PlaySoundW(target, no module, SND_FILENAME | SND_ASYNC)
    Open,  // ShellExecuteW(no owner, "open", target, no parameters, no folder, SW_SHOWNORMAL)
    Run,  // WinExec(command, SW_SHOWNORMAL), found from the program's own folder
};

struct EventAction {
    EventActionKind kind = EventActionKind::None;
    // The path to play or open (already quoted where the kind asks for it).
    std::u16string target;
    // The command line to run.
    std::string command;

    bool operator==(const EventAction&) const = default;
};

// The action of event word `word`, taking the target paths from `settings`
// (the profile being edited). Nothing for words that are not program
// actions, for button numbers 7, 8 and 12..15, for unknown kinds and for an
// empty target path.
EventAction ChooseEventAction(std::uint32_t word, const DeviceSettings& settings);

// Carries out actions; the Win32 adapter calls the system, tests record.
// Each says false when it could not be done (the target does not exist, the
// system refused it).
class IEventActionRunner {
public:
    virtual ~IEventActionRunner() = default;
    virtual bool PlaySoundFile(const std::u16string& path) = 0;
    virtual bool Open(const std::u16string& path) = 0;
    virtual bool Run(const std::string& command) = 0;
};

// False when the action could not be done; true when it was, or there was none.
bool PerformEventAction(const EventAction& action, IEventActionRunner& runner);

// What the user is told when the action of event word `word` could not be
// done: the button (numbered from 1) and the target or program, in
// str_action_failed. A screenshot's word names the screenshot, not the
// button: the button is the one `settings` bind to it and the screenshot's
// name stands for the program (named by the screenshot when no button binds
// it any more, the profile changed since).
std::u16string EventActionFailureText(std::uint32_t word, const EventAction& action, const DeviceSettings& settings);
