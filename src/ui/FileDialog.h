// The system's file-open dialog as the program uses it.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <string>

// Asks for a program ("*.exe", new-style dialog owned by `owner`); true with
// the chosen path when confirmed.
bool ChooseExeFile(HWND owner, std::u16string& path);

// GetOpenFileNameW, its library loaded on first use; false when it cannot be.
bool ShowOpenFileDialog(OPENFILENAMEW& ofn);
