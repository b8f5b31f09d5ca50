// The menu library as the button page drives it: the list of 88-byte records,
// keys as a Windows menu takes them, and exactly one kWmMenuChoice.
#include <windows.h>
#include <gtest/gtest.h>

#include <optional>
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

}  // namespace
