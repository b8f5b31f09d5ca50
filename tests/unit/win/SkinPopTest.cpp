// The menu library as the button page drives it: the list of 88-byte records,
// keys as a Windows menu takes them, exactly one kWmMenuChoice, the entry it
// starts on, and what a screen reader hears of it.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "buttons/FunctionMenu.h"
#include "platform/SharedNames.h"

namespace {

using CreateFn = int(__cdecl*)(HWND, int, int, COLORREF, COLORREF, COLORREF, const wchar_t*, const wchar_t*,
                               const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*,
                               const wchar_t*, const void*, int);
using DestroyFn = void(__cdecl*)();

template <typename Fn>
Fn Export(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

struct SkinPop {
    HMODULE module = LoadLibraryW(L"" Q7T_TEST_BIN_DIR L"\\SkinPop.dll");
    CreateFn create = Export<CreateFn>(module, "CreateSkinPop");
    DestroyFn destroy = Export<DestroyFn>(module, "DestroySkinPop");
};

SkinPop& Library() {
    static SkinPop library;
    return library;
}

HWND MenuWindow() { return FindWindowW(L"VeldaSkinPopMenu", L"SkinPopMenu"); }

struct Owner {
    HWND window = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ~Owner() { DestroyWindow(window); }
};

bool Open(HWND owner, const std::vector<MenuItemRecord>& items) {
    const wchar_t* none = L"C:\\nowhere\\skins\\Menu\\MenuNor.BMP";  // drawn plain without the images
    return Library().create(owner, 26, 0, 0x676153, 0xFFFFFF, 0xB98C15, none, none, none, none, none, none, none, none,
                            items.data(), int(items.size())) == 1;
}

// The choices posted to `owner` (taken off the queue without dispatching).
std::vector<std::pair<WPARAM, LPARAM>> Choices(HWND owner) {
    std::vector<std::pair<WPARAM, LPARAM>> choices;
    MSG message;
    while (PeekMessageW(&message, owner, kWmMenuChoice, kWmMenuChoice, PM_REMOVE))
        choices.emplace_back(message.wParam, message.lParam);
    return choices;
}

void Keys(const std::vector<WPARAM>& keys) {
    for (WPARAM key : keys) {
        HWND menu = MenuWindow();
        if (!menu) return;
        SendMessageW(menu, WM_KEYDOWN, key, 0);
    }
}

// A plain command 7, the group 19 with 128 and 129, the group 5 with 6.
std::vector<MenuItemRecord> List() {
    return {MakeMenuItem(kTopLevelParent, 7, u"Seven"),
            MakeMenuItem(kTopLevelParent, 19, u"Advanced"),
            MakeMenuItem(kTopLevelParent, 5, u"Five"),
            MakeMenuItem(1, 128, u"Sound"),
            MakeMenuItem(1, 129, u"Program"),
            MakeMenuItem(2, 6, u"Six"),
            MakeMenuItem(5, 99, u"under a child: not shown")};
}

TEST(SkinPopLibrary, ExportsBothEntryPoints) {
    ASSERT_NE(Library().module, nullptr);
    EXPECT_NE(Library().create, nullptr);
    EXPECT_NE(Library().destroy, nullptr);
}

TEST(SkinPopLibrary, KeysChooseAsInAWindowsMenu) {
    ASSERT_NE(Library().create, nullptr);
    const struct {
        std::vector<WPARAM> keys;
        std::optional<std::pair<WPARAM, LPARAM>> choice;
    } cases[] = {
        {{VK_DOWN, VK_RETURN}, std::pair<WPARAM, LPARAM>{7, 7}},
        {{VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, std::pair<WPARAM, LPARAM>{129, 19}},
        {{VK_DOWN, VK_DOWN, VK_RETURN, VK_RETURN}, std::pair<WPARAM, LPARAM>{128, 19}},
        {{VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN}, std::pair<WPARAM, LPARAM>{6, 5}},
        {{VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN}, std::pair<WPARAM, LPARAM>{7, 7}},
        {{VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_ESCAPE}, std::nullopt},
        {{VK_ESCAPE}, std::nullopt},
    };
    for (const auto& c : cases) {
        Owner owner;
        ASSERT_TRUE(Open(owner.window, List()));
        ASSERT_NE(MenuWindow(), nullptr);
        Keys(c.keys);
        std::vector<std::pair<WPARAM, LPARAM>> choices = Choices(owner.window);
        if (c.choice) {
            ASSERT_EQ(choices.size(), 1u) << c.keys.size();
            EXPECT_EQ(choices[0], *c.choice);
        } else {
            EXPECT_TRUE(choices.empty());
        }
        // Chosen or escaped, the menu is gone.
        EXPECT_EQ(MenuWindow(), nullptr);
        Library().destroy();
    }
}

TEST(SkinPopLibrary, DestroyClosesAndMayBeCalledWithNothingOpen) {
    ASSERT_NE(Library().create, nullptr);
    Library().destroy();
    Library().destroy();
    Owner owner;
    ASSERT_TRUE(Open(owner.window, List()));
    ASSERT_NE(MenuWindow(), nullptr);
    Library().destroy();
    EXPECT_EQ(MenuWindow(), nullptr);
    Library().destroy();
    EXPECT_TRUE(Choices(owner.window).empty());
}

TEST(SkinPopLibrary, RefusesWhatItCannotShow) {
    ASSERT_NE(Library().create, nullptr);
    Owner owner;
    std::vector<MenuItemRecord> onlyChildren = {MakeMenuItem(3, 1, u"x")};
    EXPECT_FALSE(Open(owner.window, onlyChildren));
    EXPECT_FALSE(Open(nullptr, List()));
    EXPECT_FALSE(Open(owner.window, {}));
    EXPECT_EQ(MenuWindow(), nullptr);
}

// Asked to start on an entry, the menu lights it (opening its submenu when
// it lies in one): Enter then chooses it.
TEST(SkinPopLibrary, StartsOnTheEntryItIsAskedFor) {
    ASSERT_NE(Library().create, nullptr);
    const struct {
        WPARAM position;
        std::vector<WPARAM> keys;
        std::optional<std::pair<WPARAM, LPARAM>> choice;
    } cases[] = {
        {0, {VK_RETURN}, std::pair<WPARAM, LPARAM>{7, 7}},
        {4, {VK_RETURN}, std::pair<WPARAM, LPARAM>{129, 19}},
        {3, {VK_DOWN, VK_RETURN}, std::pair<WPARAM, LPARAM>{129, 19}},
        {5, {VK_RETURN}, std::pair<WPARAM, LPARAM>{6, 5}},
        {2, {VK_RETURN, VK_RETURN}, std::pair<WPARAM, LPARAM>{6, 5}},  // a group: Enter opens it
        {4, {VK_LEFT, VK_UP, VK_RETURN}, std::pair<WPARAM, LPARAM>{7, 7}},
        {6, {VK_RETURN}, std::nullopt},  // not shown: nothing lit
        {42, {VK_RETURN}, std::nullopt},
        {4, {VK_ESCAPE, VK_ESCAPE}, std::nullopt},
    };
    for (const auto& c : cases) {
        Owner owner;
        ASSERT_TRUE(Open(owner.window, List()));
        SendMessageW(MenuWindow(), kWmMenuStartAt, c.position, 0);
        Keys(c.keys);
        std::vector<std::pair<WPARAM, LPARAM>> choices = Choices(owner.window);
        if (c.choice) {
            ASSERT_EQ(choices.size(), 1u) << c.position;
            EXPECT_EQ(choices[0], *c.choice) << c.position;
        } else {
            EXPECT_TRUE(choices.empty()) << c.position;
        }
        Library().destroy();
    }
}

struct HeardEntry {
    std::wstring name;
    LONG role = 0;
    LONG state = 0;
};

// The entries of a level window, asked through the system as a screen reader asks.
std::vector<HeardEntry> Entries(HWND level, LONG* focus = nullptr) {
    std::vector<HeardEntry> entries;
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(level, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))) ||
        !object)
        return entries;
    LONG count = 0;
    object->get_accChildCount(&count);
    for (LONG i = 1; i <= count; ++i) {
        VARIANT child;
        VariantInit(&child);
        child.vt = VT_I4;
        child.lVal = i;
        HeardEntry entry;
        BSTR name = nullptr;
        if (object->get_accName(child, &name) == S_OK && name) entry.name = name;
        SysFreeString(name);
        VARIANT value;
        VariantInit(&value);
        if (object->get_accRole(child, &value) == S_OK && value.vt == VT_I4) entry.role = value.lVal;
        VariantInit(&value);
        if (object->get_accState(child, &value) == S_OK && value.vt == VT_I4) entry.state = value.lVal;
        entries.push_back(entry);
    }
    if (focus) {
        VARIANT lit;
        VariantInit(&lit);
        *focus = object->get_accFocus(&lit) == S_OK && lit.vt == VT_I4 ? lit.lVal : -1;
    }
    object->Release();
    return entries;
}

// The focus events raised on the menu's windows: (window, child).
std::vector<std::pair<HWND, LONG>> g_focusEvents;

TEST(SkinPopLibrary, ScreenReadersHearEachEntryAndTheHighlightAsTheFocus) {
    ASSERT_NE(Library().create, nullptr);
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    g_focusEvents.clear();
    HWINEVENTHOOK hook = SetWinEventHook(
        EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr,
        [](HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
            // The window's own focus (child 0) is the system's; the entries' are the menu's.
            if (object == OBJID_CLIENT && child > CHILDID_SELF) g_focusEvents.emplace_back(window, child);
        },
        0, GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    SetCursorPos(100, 100);
    Owner owner;
    ASSERT_TRUE(Open(owner.window, List()));
    HWND menu = MenuWindow();
    // The menu opens with its corner under the pointer, on its border:
    // nothing is lit until the keys move the highlight.
    MSG pending;
    while (PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&pending);
    g_focusEvents.clear();
    std::vector<HeardEntry> entries = Entries(menu);
    ASSERT_EQ(entries.size(), 3u);
    const wchar_t* names[] = {L"Seven", L"Advanced", L"Five"};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, names[i]);
        EXPECT_EQ(entries[i].role, ROLE_SYSTEM_MENUITEM) << i;
        EXPECT_FALSE(entries[i].state & STATE_SYSTEM_FOCUSED) << i;
        EXPECT_EQ((entries[i].state & STATE_SYSTEM_HASPOPUP) != 0, i != 0) << i;
    }

    Keys({VK_DOWN, VK_DOWN});
    LONG focus = 0;
    entries = Entries(menu, &focus);
    EXPECT_EQ(focus, 2);
    EXPECT_TRUE(entries[1].state & STATE_SYSTEM_FOCUSED);
    EXPECT_FALSE(entries[0].state & STATE_SYSTEM_FOCUSED);

    Keys({VK_RIGHT, VK_DOWN});
    HWND submenu = FindWindowW(L"VeldaSkinPopMenu", L"SkinPopSubmenu");
    ASSERT_NE(submenu, nullptr);
    entries = Entries(submenu, &focus);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].name, L"Program");
    EXPECT_EQ(focus, 2);

    // Out-of-context events reach this thread through its queue.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    const std::vector<std::pair<HWND, LONG>> expected = {{menu, 1}, {menu, 2}, {submenu, 1}, {submenu, 2}};
    EXPECT_EQ(g_focusEvents, expected);
    UnhookWinEvent(hook);
    Library().destroy();
    // A closed menu tells nothing.
    EXPECT_TRUE(Entries(menu).empty());
    CoUninitialize();
}

}  // namespace
