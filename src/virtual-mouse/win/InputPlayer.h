// Sends a press plan into the session with SendInput, as the mouse's own
// keyboard and mouse reports would arrive.
#pragma once

#include "virtual-mouse/PressActions.h"

// Plays the steps `plan.repeat` times, then `plan.finally`; pauses sleep.
// False when SendInput refused an input (for example another desktop is in
// front); the rest is still tried.
bool PlayPressPlan(const PressPlan& plan);
