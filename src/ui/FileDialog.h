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

// Asks for a text file to read (`save` false) or to write (`save` true, the
// new-style dialog asks before replacing one), "*.txt" offered first; true
// with the chosen path when confirmed. `path` holds the file name to offer.
bool ChooseTextFile(HWND owner, bool save, std::u16string& path);
