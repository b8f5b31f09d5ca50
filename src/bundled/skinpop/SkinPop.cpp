// SkinPop.dll: the skinned popup menu of the button page. The page hands over
// a flat list of entries (88-byte records: parent position, id, text), the
// look (item height, three colours, eight images of skins\Menu\) and its
// window; the menu stays open while the page goes on, and the choice comes
// back as one kWmMenuChoice posted to that window. Two levels: top-level
// entries and the submenus built from the parent fields.
//
// The first level is an activated popup that takes the keyboard; a submenu
// never takes activation, so a click anywhere but in the menu deactivates
// the first level and closes the menu, as a Windows menu does. Screen
// readers hear each level as a popup menu of entries (MenuAccessible.h);
// the page may ask the menu to start on an entry (kWmMenuStartAt) and give
// each entry a mark that says where its function works (kWmMenuMarks).
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bundled/skinpop/MenuAccessible.h"
#include "bundled/skinpop/MenuState.h"
#include "platform/SharedNames.h"
#include "platform/win/ScopedHandles.h"

namespace skinpop {
HINSTANCE g_module = nullptr;
Menu* g_menu = nullptr;
}  // namespace skinpop

using namespace skinpop;

namespace {

void CloseMenu();
void SetHighlight(int levelIndex, int index);
void AnnounceHighlight(int levelIndex);

RECT WorkAreaAt(POINT point) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

// Moves a w x h rectangle with its top-left corner at `at` inside the work
// area; `leftOf` is where a submenu goes when there is no room to the right.
POINT KeepInside(POINT at, int w, int h, int leftOf) {
    RECT work = WorkAreaAt(at);
    if (at.x + w > work.right) at.x = leftOf >= 0 ? leftOf - w : work.right - w;
    if (at.y + h > work.bottom) at.y = work.bottom - h;
    if (at.x < work.left) at.x = work.left;
    if (at.y < work.top) at.y = work.top;
    return at;
}

HWND CreateLevelWindow(int levelIndex, POINT at, int count, int leftOf) {
    Menu& menu = *g_menu;
    int h = count * menu.itemHeight;
    at = KeepInside(at, menu.width, h, leftOf);
    // Owned by the owner's top-level window so the menu stays above it.
    HWND root = GetAncestor(menu.owner, GA_ROOT);
    DWORD exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | (levelIndex ? WS_EX_NOACTIVATE : 0);
    // Titled, though no caption shows them, so tools can tell the two levels apart.
    const wchar_t* title = levelIndex ? L"SkinPopSubmenu" : L"SkinPopMenu";
    HWND window = CreateWindowExW(exStyle, kClassName, title, WS_POPUP | WS_BORDER, at.x, at.y, menu.width + 2, h + 2,
                                  root, nullptr, g_module, nullptr);
    if (window) SetWindowLongPtrW(window, GWLP_USERDATA, levelIndex);
    return window;
}

void Redraw(int levelIndex) {
    if (g_menu && g_menu->levels[levelIndex].window) InvalidateRect(g_menu->levels[levelIndex].window, nullptr, FALSE);
}

// The marks' tooltips of a level: one tool on each marked entry's mark.
void CloseSubmenu() {
    Level& sub = g_menu->levels[1];
    if (sub.window) {
        HWND window = sub.window;
        sub.window = nullptr;
        NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPEND, window, OBJID_CLIENT, CHILDID_SELF);
        DestroyWindow(window);
    }
    sub = Level{};
}

// Opens the submenu of the top-level entry at index `index` of the first level.
void OpenSubmenu(int index, bool highlightFirst) {
    Menu& menu = *g_menu;
    int position = menu.levels[0].entries[std::size_t(index)];
    if (menu.levels[1].window && menu.levels[1].group == position) {
        if (highlightFirst && menu.levels[1].highlight < 0) SetHighlight(1, 0);
        return;
    }
    CloseSubmenu();
    RECT first;
    GetWindowRect(menu.levels[0].window, &first);
    POINT at{first.right, first.top + 1 + index * menu.itemHeight - 1};
    Level& sub = menu.levels[1];
    sub.entries = menu.entries[std::size_t(position)].children;
    sub.group = position;
    sub.highlight = highlightFirst ? 0 : -1;
    sub.window = CreateLevelWindow(1, at, int(sub.entries.size()), first.left);
    if (!sub.window) return;
    AddMarkTips(1);
    ShowWindow(sub.window, SW_SHOWNOACTIVATE);
    NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPSTART, sub.window, OBJID_CLIENT, CHILDID_SELF);
    AnnounceHighlight(1);
}

void Choose(int levelIndex, int index) {
    Menu& menu = *g_menu;
    int position = menu.levels[levelIndex].entries[std::size_t(index)];
    if (HasSubmenu(menu, position)) return;
    HWND owner = menu.owner;
    WPARAM id = menu.entries[std::size_t(position)].id;
    LPARAM group = levelIndex == 0 ? LPARAM(id) : LPARAM(menu.entries[std::size_t(menu.levels[1].group)].id);
    // Closed first: whatever the owner does next, the menu is gone and no
    // second choice can follow.
    CloseMenu();
    PostMessageW(owner, kWmMenuChoice, id, group);
}

int HitTest(LPARAM lParam) {
    int y = short(HIWORD(lParam));
    int x = short(LOWORD(lParam));
    if (x < 0 || x >= g_menu->width || y < 0) return -1;
    return y / g_menu->itemHeight;
}

// A screen reader hears the lit entry as the focus, as in a Windows menu.
void AnnounceHighlight(int levelIndex) {
    const Level& level = g_menu->levels[levelIndex];
    if (level.window && level.highlight >= 0 && IsWindowVisible(level.window))
        NotifyWinEvent(EVENT_OBJECT_FOCUS, level.window, OBJID_CLIENT, level.highlight + 1);
}

void SetHighlight(int levelIndex, int index) {
    Level& level = g_menu->levels[levelIndex];
    if (index >= int(level.entries.size())) index = -1;
    if (level.highlight == index) return;
    level.highlight = index;
    if (level.pressed != index) level.pressed = -1;
    Redraw(levelIndex);
    AnnounceHighlight(levelIndex);
}

// The marks the page gives for the list it opened the menu with, one per
// entry; the first level widens by their column where it stands.
bool TakeMarks(const MenuMarks* marks) {
    Menu& menu = *g_menu;
    if (!marks || marks->size != sizeof(MenuMarks) || marks->count != menu.entries.size() || !marks->marks)
        return false;
    for (int k = 0; k < 2; ++k)
        menu.markTexts[k] = marks->texts[k] ? reinterpret_cast<const wchar_t*>(marks->texts[k]) : L"";
    for (std::size_t i = 0; i < menu.entries.size(); ++i)
        menu.entries[i].mark = marks->marks[i] <= kMarkProgram ? marks->marks[i] : std::uint8_t(kMarkNone);
    CloseSubmenu();
    menu.width = menu.itemWidth + kMarkColumn;
    HWND first = menu.levels[0].window;
    RECT r{};
    GetWindowRect(first, &r);
    const POINT at = KeepInside({r.left, r.top}, menu.width, r.bottom - r.top, -1);
    SetWindowPos(first, nullptr, at.x, at.y, menu.width + 2, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    AddMarkTips(0);
    Redraw(0);
    return true;
}

// Starts on the entry at list position `position`: lit, in its submenu when it lies in one.
void StartAt(int position) {
    Menu& menu = *g_menu;
    const std::vector<int>& top = menu.levels[0].entries;
    for (int i = 0; i < int(top.size()); ++i) {
        const std::vector<int>& children = menu.entries[std::size_t(top[std::size_t(i)])].children;
        int child = -1;
        for (int k = 0; k < int(children.size()); ++k)
            if (children[std::size_t(k)] == position) child = k;
        if (top[std::size_t(i)] != position && child < 0) continue;
        SetHighlight(0, i);
        if (child < 0) return;
        OpenSubmenu(i, false);
        SetHighlight(1, child);
        return;
    }
}

void OnKey(WPARAM key) {
    Menu& menu = *g_menu;
    int active = menu.levels[1].window ? 1 : 0;
    // A submenu opened by the pointer takes the keys once something in it is highlighted.
    if (active == 1 && menu.levels[1].highlight < 0 && key != VK_DOWN && key != VK_UP) active = 0;
    Level& level = menu.levels[active];
    int count = int(level.entries.size());
    switch (key) {
    case VK_DOWN: SetHighlight(active, level.highlight < 0 ? 0 : (level.highlight + 1) % count); break;
    case VK_UP: SetHighlight(active, level.highlight <= 0 ? count - 1 : level.highlight - 1); break;
    case VK_RIGHT:
        if (active == 0 && level.highlight >= 0 && HasSubmenu(menu, level.entries[std::size_t(level.highlight)]))
            OpenSubmenu(level.highlight, true);
        break;
    case VK_RETURN:
        if (level.highlight < 0) break;
        if (active == 0 && HasSubmenu(menu, level.entries[std::size_t(level.highlight)]))
            OpenSubmenu(level.highlight, true);
        else
            Choose(active, level.highlight);
        break;
    case VK_LEFT:
        if (menu.levels[1].window) {
            CloseSubmenu();
            AnnounceHighlight(0);
        }
        break;
    case VK_ESCAPE:
        if (menu.levels[1].window) {
            CloseSubmenu();
            AnnounceHighlight(0);
        } else {
            CloseMenu();
        }
        break;
    default: break;
    }
}

LRESULT CALLBACK MenuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    int levelIndex = int(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!g_menu || g_menu->closing) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: Paint(window, levelIndex); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return levelIndex ? MA_NOACTIVATE : MA_ACTIVATE;
    case WM_MOUSEMOVE: {
        RelayToTips(levelIndex, window, message, wParam, lParam);
        int index = HitTest(lParam);
        SetHighlight(levelIndex, index);
        if (levelIndex == 0 && index >= 0 && index < int(g_menu->levels[0].entries.size())) {
            if (HasSubmenu(*g_menu, g_menu->levels[0].entries[std::size_t(index)]))
                OpenSubmenu(index, false);
            else
                CloseSubmenu();
        }
        return 0;
    }
    case WM_LBUTTONDOWN: {
        int index = HitTest(lParam);
        if (index < 0 || index >= int(g_menu->levels[levelIndex].entries.size())) return 0;
        g_menu->levels[levelIndex].pressed = index;
        Redraw(levelIndex);
        if (levelIndex == 0 && HasSubmenu(*g_menu, g_menu->levels[0].entries[std::size_t(index)]))
            OpenSubmenu(index, false);
        return 0;
    }
    case WM_LBUTTONUP: {
        int index = HitTest(lParam);
        Level& level = g_menu->levels[levelIndex];
        bool same = index >= 0 && index == level.pressed;
        level.pressed = -1;
        Redraw(levelIndex);
        if (same) Choose(levelIndex, index);
        return 0;
    }
    case WM_KEYDOWN: OnKey(wParam); return 0;
    case kWmMenuStartAt:
        if (levelIndex == 0) StartAt(int(wParam));
        return 0;
    case kWmMenuMarks: return levelIndex == 0 && TakeMarks(reinterpret_cast<const MenuMarks*>(lParam)) ? 1 : 0;
    case WM_GETOBJECT:
        if (static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT))
            if (LRESULT answer = AnswerMenuObject(window, wParam)) return answer;
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_ACTIVATE:
        // Another window took the activation: a click outside the menu.
        if (levelIndex == 0 && LOWORD(wParam) == WA_INACTIVE) {
            HWND next = reinterpret_cast<HWND>(lParam);
            if (next != g_menu->levels[1].window) CloseMenu();
        }
        return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool RegisterMenuClass() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(g_module, kClassName, &wc)) return true;
    wc.style = CS_DROPSHADOW;
    wc.lpfnWndProc = MenuProc;
    wc.hInstance = g_module;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    return RegisterClassExW(&wc) != 0;
}

void CloseMenu() {
    Menu* menu = g_menu;
    if (!menu || menu->closing) return;
    menu->closing = true;
    for (Level& level : menu->levels)
        if (level.window) {
            NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPEND, level.window, OBJID_CLIENT, CHILDID_SELF);
            DestroyWindow(level.window);
        }
    g_menu = nullptr;
    delete menu;  // its images and font with it
}

// The list as the page gives it: entries whose parent is neither a top-level
// marker nor the position of a top-level entry are not shown.
bool ReadEntries(Menu& menu, const MenuItemRecord* records, int count) {
    menu.entries.resize(std::size_t(count));
    menu.topLevel.assign(std::size_t(count), false);
    for (int i = 0; i < count; ++i) {
        const MenuItemRecord& record = records[i];
        int length = 0;
        while (length < kTextUnits - 1 && record.text[length] != 0) ++length;
        menu.entries[std::size_t(i)] = Entry{record.id & 0xFFFF, std::wstring(record.text, std::size_t(length)), {}};
        menu.topLevel[std::size_t(i)] = (record.parent & 0xFF) == kTopLevel;
    }
    for (int i = 0; i < count; ++i) {
        std::uint32_t parent = records[i].parent & 0xFF;
        if (parent == kTopLevel) {
            menu.levels[0].entries.push_back(i);
        } else if (int(parent) < count && menu.topLevel[parent]) {
            menu.entries[parent].children.push_back(i);
        }
    }
    return !menu.levels[0].entries.empty();
}

// Entries as wide as the widest text needs (a translation's may be longer
// than the width the skin's images were drawn for), within a limit.
int ItemWidth(const Menu& menu) {
    const CWindowDc screen(nullptr);
    const CSelection font(screen.Get(), menu.font.Get());
    int widest = 0;
    for (const Entry& entry : menu.entries) {
        SIZE size{};
        GetTextExtentPoint32W(screen.Get(), entry.text.c_str(), int(entry.text.size()), &size);
        widest = std::max(widest, int(size.cx));
    }
    return std::clamp(widest + kTextLeft + kTextRight, kItemWidth, 2 * kItemWidth);
}

// The level `window` shows, or null when it is not one of the open menu's.
const Level* LevelOf(HWND window, int* levelIndex = nullptr) {
    if (!g_menu || g_menu->closing || !window) return nullptr;
    for (int i = 0; i < 2; ++i)
        if (g_menu->levels[i].window == window) {
            if (levelIndex) *levelIndex = i;
            return &g_menu->levels[i];
        }
    return nullptr;
}

}  // namespace

int MenuEntryCount(HWND window) {
    const Level* level = LevelOf(window);
    return level ? int(level->entries.size()) : 0;
}

bool DescribeMenuEntry(HWND window, int index, AccessibleFacts& facts) {
    const Level* level = LevelOf(window);
    if (!level || index < 0 || index >= int(level->entries.size())) return false;
    const int position = level->entries[std::size_t(index)];
    const std::wstring& text = g_menu->entries[std::size_t(position)].text;
    const wchar_t* mark = MarkText(*g_menu, position);
    facts = DescribeMenuItem({std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()),
                              index == level->highlight, HasSubmenu(*g_menu, position),
                              mark ? std::u16string_view(reinterpret_cast<const char16_t*>(mark)) : u""});
    return true;
}

bool MenuEntryScreenRect(HWND window, int index, RECT& rect) {
    const Level* level = LevelOf(window);
    if (!level || index < 0 || index >= int(level->entries.size())) return false;
    rect = ItemRect(*g_menu, index);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return true;
}

int MenuHighlight(HWND window) {
    const Level* level = LevelOf(window);
    return level ? level->highlight : -1;
}

bool PressMenuEntry(HWND window, int index) {
    int levelIndex = 0;
    const Level* level = LevelOf(window, &levelIndex);
    if (!level || index < 0 || index >= int(level->entries.size())) return false;
    if (levelIndex == 0 && HasSubmenu(*g_menu, level->entries[std::size_t(index)]))
        OpenSubmenu(index, true);
    else
        Choose(levelIndex, index);
    return true;
}

extern "C" {

// Opens the menu at the pointer. Item height (26 for the skin's images), an
// unused 0, text colours normal and highlighted, the frame colour, the eight
// image paths, and the list. Returns 1 when the menu is open.
__declspec(dllexport) int __cdecl CreateSkinPop(HWND owner, int itemHeight, int, COLORREF textNormal, COLORREF textOver,
                                                COLORREF frame, const wchar_t* image1, const wchar_t* image2,
                                                const wchar_t* image3, const wchar_t* image4, const wchar_t* image5,
                                                const wchar_t* image6, const wchar_t* image7, const wchar_t* image8,
                                                const void* list, int count) {
    CloseMenu();
    if (!IsWindow(owner) || !list || count <= 0 || count > kMaxRecords || !RegisterMenuClass()) return 0;
    auto* menu = new Menu;
    menu->owner = owner;
    menu->itemHeight = itemHeight > 0 && itemHeight < 100 ? itemHeight : kDefaultItemHeight;
    menu->textNormal = textNormal;
    menu->textOver = textOver;
    menu->frame = frame;
    const wchar_t* paths[8] = {image1, image2, image3, image4, image5, image6, image7, image8};
    for (int i = 0; i < 8; ++i)
        if (paths[i])
            menu->images[i].Reset(
                static_cast<HBITMAP>(LoadImageW(nullptr, paths[i], IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
    menu->font.Reset(CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, FF_SWISS,
                                 L"MS Shell Dlg"));
    g_menu = menu;
    if (!ReadEntries(*menu, static_cast<const MenuItemRecord*>(list), count)) {
        CloseMenu();
        return 0;
    }
    menu->itemWidth = menu->width = ItemWidth(*menu);
    POINT at;
    GetCursorPos(&at);
    menu->levels[0].window = CreateLevelWindow(0, at, int(menu->levels[0].entries.size()), -1);
    if (!menu->levels[0].window) {
        CloseMenu();
        return 0;
    }
    ShowWindow(menu->levels[0].window, SW_SHOW);
    SetForegroundWindow(menu->levels[0].window);
    SetFocus(menu->levels[0].window);
    NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPSTART, menu->levels[0].window, OBJID_CLIENT, CHILDID_SELF);
    return 1;
}

__declspec(dllexport) void __cdecl DestroySkinPop() { CloseMenu(); }

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = module;
        DisableThreadLibraryCalls(module);
    }
    return TRUE;
}
