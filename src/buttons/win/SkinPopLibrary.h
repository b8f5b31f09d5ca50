// SkinPop.dll, the skinned pop-up menu of the button page: its entries are
// looked up here alone. The button page loads the library, which then stays
// loaded for the life of the program; the main window only closes a menu
// that may be open.
#pragma once

#include <windows.h>

struct SkinPopEntries {
    // CreateSkinPop(owner, item height, 0, text colour, lit text colour, frame
    // colour, the eight menu pictures, the items, their count).
    using Create = int(__cdecl*)(HWND, int, int, COLORREF, COLORREF, COLORREF, const wchar_t*, const wchar_t*,
                                 const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*,
                                 const wchar_t*, const void*, int);
    using Destroy = void(__cdecl*)();
    Create create = nullptr;
    Destroy destroy = nullptr;
};

// The library's entries: both, or neither when the library or one of them is
// missing. `load` loads the library when it is not yet; without it only a
// library already loaded counts.
SkinPopEntries FindSkinPop(bool load);

// Closes the open menu, if any; nothing before the library was loaded.
void CloseSkinPopMenu();
