#include <windows.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/SharedNames.h"
#include "platform/win/ScopedHandles.h"

namespace {

using VoidFn = void(__cdecl*)();
using StatusFn = void(__cdecl*)(int, int);
using WindowFn = void(__cdecl*)(HWND);

template <typename Fn>
Fn Export(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// The library is never freed: a hook that a failing test left in place must
// still find its code.
struct HookTap {
    HMODULE module = LoadLibraryW(L"" Q7T_TEST_BIN_DIR L"\\HookTap.dll");
    VoidFn install = Export<VoidFn>(module, "installhook");
    VoidFn remove = Export<VoidFn>(module, "removehook");
    StatusFn status = Export<StatusFn>(module, "SetHookStatus");
    WindowFn receiver = Export<WindowFn>(module, "SetReciveWindow");
};

void Key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

// Pumps messages for a while and returns the kWmHookKey reports that came.
std::vector<std::pair<WPARAM, LPARAM>> Pump(HWND w, int ms) {
    std::vector<std::pair<WPARAM, LPARAM>> reports;
    const DWORD end = GetTickCount() + ms;
    while (GetTickCount() < end) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.hwnd == w && m.message == kWmHookKey) reports.emplace_back(m.wParam, m.lParam);
            DispatchMessageW(&m);
        }
        Sleep(10);
    }
    return reports;
}

TEST(HookTap, ExportsTheFourEntryPoints) {
    HookTap tap;
    ASSERT_NE(tap.module, nullptr);
    EXPECT_NE(tap.install, nullptr);
    EXPECT_NE(tap.remove, nullptr);
    EXPECT_NE(tap.status, nullptr);
    EXPECT_NE(tap.receiver, nullptr);
}

TEST(HookTap, ReportsPressAndReleaseOnlyWhileSwitchedOn) {
    HookTap tap;
    ASSERT_NE(tap.status, nullptr);
    HWND w = CreateWindowExW(0, L"STATIC", L"receiver", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    tap.install();
    tap.receiver(w);

    tap.status(1, 0);
    tap.status(1, 0);  // already on: no change
    Key(VK_F9, false);
    Key(VK_F9, true);
    auto on = Pump(w, 500);
    ASSERT_EQ(on.size(), 2u);
    EXPECT_EQ(on[0].first, WPARAM(VK_F9));
    EXPECT_EQ(on[0].second & 0x80, 0);
    EXPECT_EQ(on[1].first, WPARAM(VK_F9));
    EXPECT_EQ(on[1].second & 0x80, 0x80);

    tap.status(0, 0);
    Key(VK_F9, false);
    Key(VK_F9, true);
    EXPECT_TRUE(Pump(w, 300).empty());

    tap.remove();
    DestroyWindow(w);
}

// The program loads the library and switches reporting on from its window
// thread, which then sleeps through the mouse's pauses without taking
// messages. Keys must reach the receiver at once all the same: a key that
// waited for that thread would wait in every program of the system.
struct BlockedSwitcher {
    HookTap* tap;
    HANDLE switched;
    HANDLE release;
};

DWORD WINAPI SwitchOnThenBlock(LPVOID argument) {
    auto* s = static_cast<BlockedSwitcher*>(argument);
    s->tap->install();
    s->tap->status(1, 0);
    SetEvent(s->switched);
    WaitForSingleObject(s->release, 10000);  // takes no message meanwhile
    return 0;
}

TEST(HookTap, KeysArriveAtOnceWhileTheSwitchingThreadBlocks) {
    HookTap tap;
    ASSERT_NE(tap.status, nullptr);
    HWND w = CreateWindowExW(0, L"STATIC", L"receiver", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    tap.receiver(w);
    const CScopedHandle switched(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const CScopedHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    BlockedSwitcher switcher{&tap, switched.Get(), release.Get()};
    const CScopedHandle thread(CreateThread(nullptr, 0, SwitchOnThenBlock, &switcher, 0, nullptr));
    ASSERT_TRUE(thread);
    ASSERT_EQ(WaitForSingleObject(switcher.switched, 5000), WAIT_OBJECT_0);

    const DWORD start = GetTickCount();
    Key(VK_F8, false);
    Key(VK_F8, true);
    std::vector<std::pair<WPARAM, LPARAM>> reports;
    while (reports.size() < 2 && GetTickCount() - start < 3000) {
        auto more = Pump(w, 20);
        reports.insert(reports.end(), more.begin(), more.end());
    }
    const DWORD took = GetTickCount() - start;
    SetEvent(switcher.release);
    WaitForSingleObject(thread.Get(), 10000);

    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].first, WPARAM(VK_F8));
    EXPECT_EQ(reports[1].second & 0x80, 0x80);
    // Far below the hook timeout that a blocked hook thread would cost; loose
    // enough for a loaded machine.
    EXPECT_LT(took, 500u);

    tap.status(0, 0);
    Key(VK_F8, false);
    Key(VK_F8, true);
    EXPECT_TRUE(Pump(w, 300).empty());
    DestroyWindow(w);
}

}  // namespace
