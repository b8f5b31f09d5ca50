// The program that owns the foreground window.
#pragma once

#include <windows.h>

#include <string>

// The base name of the executable module of the process that owns `window`
// (the foreground window), at most 260 characters; "Unknow" when the process
// cannot be queried.
std::u16string ForegroundProgramName(HWND window);
