// The program that owns the foreground window.
#pragma once

#include <string>

// The base name of the executable module of the foreground window's process,
// at most 260 characters; "Unknow" when the process cannot be queried.
std::u16string ForegroundProgramName();
