// The timers of the program's windows, listed together so that a new one is
// seen beside the others: the main window's, and those of its pages (child
// windows, each with timers of its own). The periods stay with the code that
// runs them.
#pragma once

// Main window: switching profiles by the program in the foreground.
constexpr unsigned kForegroundTimer = 18;
// Main window: enabling a mouse plugged in again until the driver takes it.
constexpr unsigned kReconnectTimer = 200;
// Macro page: reading the repeat count field as it is typed.
constexpr unsigned kRepeatCheckTimer = 153;
