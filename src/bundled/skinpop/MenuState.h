// SkinPop.dll's open menu as its parts share it: the entries from the
// page's list, the two levels on screen and the look. SkinPop.cpp runs the
// menu; MenuPaint.cpp paints its levels and their marks.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/SharedNames.h"
#include "platform/win/ScopedHandles.h"

namespace skinpop {

constexpr std::uint32_t kTopLevel = 0xFF;
constexpr int kTextUnits = 40;  // 39 characters and the NUL
// An entry is at least this wide, wider when its text needs it.
constexpr int kItemWidth = 150;
// Left of an entry's text, and right of it for a submenu's arrow.
constexpr int kTextLeft = 12, kTextRight = 22;
// With marks, each entry is wider by a column for its mark, right of the text.
constexpr int kMarkColumn = 20;
constexpr int kMarkSize = 12;
constexpr int kDefaultItemHeight = 26;
constexpr int kMaxRecords = 256;
constexpr wchar_t kClassName[] = L"VeldaSkinPopMenu";

#pragma pack(push, 1)
struct MenuItemRecord {
    std::uint32_t parent;
    std::uint32_t id;
    wchar_t text[kTextUnits];
};
#pragma pack(pop)
static_assert(sizeof(MenuItemRecord) == 88);

// Image positions: plain entry normal, over, pressed, fourth; then the same
// four for an entry with a submenu.
enum Look { kNormal = 0, kOver = 1, kDown = 2 };

struct Entry {
    std::uint32_t id;
    std::wstring text;
    std::vector<int> children;  // positions of the submenu's entries
    std::uint8_t mark = kMarkNone;
};

struct Level {
    HWND window = nullptr;
    std::vector<int> entries;  // positions in the list
    int highlight = -1;  // index in `entries`
    int pressed = -1;
    int group = -1;  // position of the top-level entry a submenu belongs to
    HWND tips = nullptr;  // the marks' tooltips, owned by `window`
};

struct Menu {
    HWND owner = nullptr;
    std::vector<Entry> entries;
    std::vector<bool> topLevel;
    Level levels[2];
    CScopedBitmap images[8];
    COLORREF textNormal = 0, textOver = 0, frame = 0;
    int itemHeight = kDefaultItemHeight;
    int itemWidth = kItemWidth;  // the widest entry's, without the marks
    int width = kItemWidth;  // with them
    std::wstring markTexts[2];  // what kMarkMouse and kMarkProgram say
    CScopedFont font;
    bool closing = false;
};

extern HINSTANCE g_module;
extern Menu* g_menu;  // null while no menu is open

inline bool HasSubmenu(const Menu& menu, int position) { return !menu.entries[std::size_t(position)].children.empty(); }

inline RECT ItemRect(const Menu& menu, int index) {
    return RECT{0, index * menu.itemHeight, menu.width, (index + 1) * menu.itemHeight};
}

// An entry's mark, in the column right of its text (left of a submenu's arrow).
RECT MarkRect(const Menu& menu, int index, bool sub);
// What the entry at list position `position` has its mark say; null without one.
const wchar_t* MarkText(const Menu& menu, int position);
void Paint(HWND window, int levelIndex);
// The marks' tooltips of a level: one tool on each marked entry's mark.
void AddMarkTips(int levelIndex);
void RelayToTips(int levelIndex, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace skinpop
