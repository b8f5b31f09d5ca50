// What the log-on launcher (Start.exe) does, without its window: start the
// program at once when the mouse is there, or wait for the mouse to arrive and
// start it then. The program refuses to run without the mouse, so started at
// log-on without one it would only say "not connected" and end. Start.exe
// turns its start and its WM_DEVICECHANGE messages into calls here; the
// native tests drive it with broadcasts as Windows gives them.
#pragma once

#include <cstdint>
#include <span>

enum class LaunchStep {
    StartProgram,  // start the program, then end
    Wait,  // the mouse is not there: listen for its arrival
    Ignore,  // nothing to do for this notification
};

class CLaunchRule {
public:
    // At start: the mouse there starts the program at once; otherwise the
    // launcher listens for arrivals.
    LaunchStep Start(bool mousePresent);
    // Once it listens (`listening` false when it could not register for
    // arrivals) and has looked for the mouse again, so that one plugged in
    // between the two looks is not missed.
    LaunchStep Listening(bool listening, bool mousePresent);
    // On WM_DEVICECHANGE: `event` is wParam, `broadcast` the bytes lParam
    // points at, as many as its size field says (empty without one). Only
    // the arrival of a device interface whose path holds the mouse's
    // hardware ID starts the program, and only once: a mouse announces
    // several interfaces, and the launcher may hear more before it ends.
    LaunchStep DeviceChanged(std::uintptr_t event, std::span<const std::uint8_t> broadcast);

private:
    bool started_ = false;
};
