// The macro manager with the program's own template and skin bitmaps, over
// macros stored in the registry (Wine's HKEY_LOCAL_MACHINE, below a test key
// of its own): its layout, the preselected row, what OK, the close button and
// WM_CLOSE leave for the caller, re-reading the list, moving by dragging. The
// last test puts the manager beside two lists as the macro page has them and
// saves the picture as macro-lists.png in the test folder.
#include <windows.h>

#include <windowsx.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "UiTestSupport.h"
#include "localization/TextTable.h"
#include "macros/MacroListRows.h"
#include "macros/MacroStore.h"
#include "macros/win/CDlgMacro.h"
#include "platform/win/Win32Registry.h"

namespace {

// A registry whose HKEY_LOCAL_MACHINE is a fresh key, removed afterwards.
class TestRegistry : public CWin32Registry {
public:
    static std::unique_ptr<TestRegistry> Make() {
        static int counter = 0;
        std::wstring path = L"Software\\Q7TMouseTests\\manager-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(++counter);
        CScopedKey root;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, root.Out(),
                            nullptr) != ERROR_SUCCESS)
            return nullptr;
        return std::unique_ptr<TestRegistry>(new TestRegistry(std::move(root), std::move(path)));
    }
    ~TestRegistry() override {
        m_root.Reset();  // closed before its tree is deleted
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, m_path.c_str());
    }
    void RemoveMacros() { RegDeleteTreeW(m_root.Get(), L"Software\\VELDA\\Q7TMouse\\Macro"); }

private:
    TestRegistry(CScopedKey root, std::wstring path)
        : CWin32Registry(root.Get()), m_root(std::move(root)), m_path(std::move(path)) {}
    CScopedKey m_root;
    std::wstring m_path;
};

// Runs `during` once the manager is on screen, inside its modal loop.
std::function<void(CDlgMacro&)>* g_during = nullptr;

void CALLBACK WhileOpen(HWND, UINT, UINT_PTR id, DWORD) {
    HWND window = FindWindowW(nullptr, kMacroManagerTitle);
    if (!window || !IsWindowVisible(window) || !g_during) return;
    KillTimer(nullptr, id);
    auto* manager = dynamic_cast<CDlgMacro*>(CWindow::FromHandle(window));
    auto* during = std::exchange(g_during, nullptr);
    if (manager) (*during)(*manager);
}

INT_PTR RunModal(CDlgMacro& manager, std::function<void(CDlgMacro&)> during) {
    g_during = &during;
    SetTimer(nullptr, 0, 10, WhileOpen);
    INT_PTR result = manager.DoModal();
    g_during = nullptr;
    return result;
}

void Click(HWND button) {
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}

void ClickRow(CListBoxEx& list, int index) {
    RECT r{};
    SendMessageW(list.Hwnd(), LB_GETITEMRECT, index, LPARAM(&r));
    SendMessageW(list.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, r.top + 2));
    SendMessageW(list.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(20, r.top + 2));
}

RECT RectIn(HWND child, HWND parent) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void ExpectRect(const RECT& got, const RECT& want, const char* what) {
    EXPECT_EQ(got.left, want.left) << what;
    EXPECT_EQ(got.top, want.top) << what;
    EXPECT_EQ(got.right, want.right) << what;
    EXPECT_EQ(got.bottom, want.bottom) << what;
}

// Macros in the registry get increasing identifiers, so they are listed in
// this order.
constexpr std::uint32_t kFirstMacro = 0x000101;

class MacroManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(registry, nullptr);
        saved = {{&str_ok, str_ok}, {&str_macro_list, str_macro_list}};
        str_ok = u"OK";
        str_macro_list = u"Macros";
        SetCursorPos(1270, 1010);
    }
    void TearDown() override {
        for (auto& [key, text] : saved) *key = text;
    }
    void Store(int count, std::uint32_t first = kFirstMacro) {
        for (int i = 0; i < count; ++i) {
            std::u16string name = u"Macro ";
            name += char16_t(u'A' + (first - kFirstMacro) + i);
            ASSERT_TRUE(SaveMacro(*registry, MacroRecord::Build(first + i, name, 1, {0xC0000041, 0xE0000041})));
        }
    }

    std::unique_ptr<TestRegistry> registry = TestRegistry::Make();
    std::vector<std::pair<std::u16string*, std::u16string>> saved;
};

TEST_F(MacroManagerTest, OpensCentredWithItsControlsInPlace) {
    Store(14);  // more than the list shows: its scroll bar is on
    CDlgMacro manager(*registry);
    const INT_PTR result = RunModal(manager, [](CDlgMacro& m) {
        HWND window = m.Hwnd();
        wchar_t title[64] = {};
        GetWindowTextW(window, title, 64);
        EXPECT_STREQ(title, L"VeldaQ7TMacro");
        RECT frame{};
        GetWindowRect(window, &frame);
        EXPECT_EQ(frame.right - frame.left, 242);
        EXPECT_EQ(frame.bottom - frame.top, 257);
        EXPECT_EQ(frame.left, (GetSystemMetrics(SM_CXFULLSCREEN) - 242) / 2);
        EXPECT_EQ(frame.top, (GetSystemMetrics(SM_CYFULLSCREEN) - 257) / 2);

        ExpectRect(RectIn(m.OkButton().Hwnd(), window), {163, 224, 229, 256}, "OK");
        ExpectRect(RectIn(m.CloseButton().Hwnd(), window), {211, 0, 241, 27}, "close");
        ExpectRect(RectIn(m.List().Hwnd(), window), {5, 30, 234, 219}, "list");
        EXPECT_EQ(m.OkButton().Text(), L"OK");
        EXPECT_TRUE(m.CloseButton().Text().empty());
        EXPECT_EQ(GetDlgCtrlID(m.List().Hwnd()), 10001);
        EXPECT_EQ(GetWindowLongPtrW(m.List().Hwnd(), GWL_STYLE) & 0xFFFFFFFF, 0x50200061);
        EXPECT_FALSE(m.List().editable);

        ASSERT_EQ(m.List().RowCount(), 14);
        EXPECT_EQ(m.List().RowText(0), L"Macro A");
        EXPECT_EQ(m.List().ItemWord(1), kFirstMacro + 1);
        RECT second{};
        SendMessageW(m.List().Hwnd(), LB_GETITEMRECT, 1, LPARAM(&second));
        EXPECT_EQ(second.top, 16);
        EXPECT_EQ(second.bottom, 32);
        PostMessageW(window, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
}

struct PreselectCase {
    int initialPosition;
    int selected;
    std::uint32_t identifier;  // chosen with OK; 0: no row, nothing to load
};

TEST_F(MacroManagerTest, InitialPositionPreselectsAndOkReturnsThatRow) {
    Store(5);
    const PreselectCase cases[] = {
        {3, 2, kFirstMacro + 2},
        {1, 0, kFirstMacro},
        {0, -1, 0},
        {6, -1, 0},
    };
    for (const auto& c : cases) {
        CDlgMacro manager(*registry);
        manager.initialPosition = c.initialPosition;
        manager.chosenIdentifier = 0xDEAD;
        int shown = -2;
        const INT_PTR result = RunModal(manager, [&](CDlgMacro& m) {
            shown = m.List().Selection();
            Click(m.OkButton().Hwnd());
        });
        EXPECT_EQ(shown, c.selected) << "initial position " << c.initialPosition;
        EXPECT_EQ(result, IDOK) << "initial position " << c.initialPosition;
        EXPECT_EQ(manager.chosenIndex, c.selected) << "initial position " << c.initialPosition;
        EXPECT_EQ(manager.chosenIdentifier, c.identifier) << "initial position " << c.initialPosition;
    }
}

TEST_F(MacroManagerTest, TheRowClickedLastIsChosen) {
    Store(4);
    CDlgMacro manager(*registry);
    manager.initialPosition = 1;
    const INT_PTR result = RunModal(manager, [](CDlgMacro& m) {
        ClickRow(m.List(), 3);
        Click(m.OkButton().Hwnd());
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(manager.chosenIndex, 3);
    EXPECT_EQ(manager.chosenIdentifier, kFirstMacro + 3);
}

TEST_F(MacroManagerTest, EnterInTheListIsOk) {
    Store(3);
    CDlgMacro manager(*registry);
    manager.initialPosition = 2;
    const INT_PTR result =
        RunModal(manager, [](CDlgMacro& m) { PostMessageW(m.List().Hwnd(), WM_KEYDOWN, VK_RETURN, 1); });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(manager.chosenIndex, 1);
    EXPECT_EQ(manager.chosenIdentifier, kFirstMacro + 1);
}

enum class Leave { CloseButton, WmClose, Escape };

TEST_F(MacroManagerTest, CloseButtonWmCloseAndEscapeCancelWithoutChoosing) {
    Store(3);
    for (Leave way : {Leave::CloseButton, Leave::WmClose, Leave::Escape}) {
        CDlgMacro manager(*registry);
        manager.initialPosition = 2;
        manager.chosenIndex = 77;
        manager.chosenIdentifier = 0xDEAD;
        const INT_PTR result = RunModal(manager, [way](CDlgMacro& m) {
            ClickRow(m.List(), 0);
            if (way == Leave::CloseButton) Click(m.CloseButton().Hwnd());
            if (way == Leave::WmClose) PostMessageW(m.Hwnd(), WM_CLOSE, 0, 0);
            if (way == Leave::Escape) PostMessageW(m.List().Hwnd(), WM_KEYDOWN, VK_ESCAPE, 1);
        });
        EXPECT_EQ(result, IDCANCEL) << int(way);
        EXPECT_EQ(manager.chosenIndex, 77) << int(way);
        EXPECT_EQ(manager.chosenIdentifier, 0xDEADu) << int(way);
    }
}

TEST_F(MacroManagerTest, WithoutStoredMacrosOkStillEnds) {
    CDlgMacro manager(*registry);
    manager.initialPosition = 1;
    int rows = -1;
    const INT_PTR result = RunModal(manager, [&](CDlgMacro& m) {
        rows = m.List().RowCount();
        Click(m.OkButton().Hwnd());
    });
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(manager.chosenIdentifier, 0u);
    EXPECT_EQ(manager.chosenIndex, -1);
}

TEST_F(MacroManagerTest, RefreshReadsTheStoreAgainAndKeepsTheRowsWithoutIt) {
    Store(2);
    CDlgMacro manager(*registry);
    std::vector<int> rows;
    RunModal(manager, [&](CDlgMacro& m) {
        rows.push_back(m.List().RowCount());
        Store(1, kFirstMacro + 2);
        SendMessageW(m.Hwnd(), kWmRefreshMacros, 0, 0);
        rows.push_back(m.List().RowCount());
        registry->RemoveMacros();
        SendMessageW(m.Hwnd(), kWmRefreshMacros, 0, 0);
        rows.push_back(m.List().RowCount());
        PostMessageW(m.Hwnd(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(rows, (std::vector<int>{2, 3, 3}));
}

TEST_F(MacroManagerTest, PressingTheSurfaceStartsAWindowMove) {
    CDlgMacro manager(*registry);
    MSG move{};
    POINT expected{};
    bool queued = false;
    RunModal(manager, [&](CDlgMacro& m) {
        expected = {60, 240};
        SendMessageW(m.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(expected.x, expected.y));
        ClientToScreen(m.Hwnd(), &expected);
        // Taken off the queue here, so no move loop starts in the test.
        queued = PeekMessageW(&move, m.Hwnd(), WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE);
        PostMessageW(m.Hwnd(), WM_CLOSE, 0, 0);
    });
    ASSERT_TRUE(queued);
    EXPECT_EQ(move.wParam, WPARAM(HTCAPTION));
    EXPECT_EQ(GET_X_LPARAM(move.lParam), expected.x);
    EXPECT_EQ(GET_Y_LPARAM(move.lParam), expected.y);
}

TEST_F(MacroManagerTest, PaintsItsBackgroundAndTitle) {
    CDlgMacro manager(*registry);
    Pixels shot, skin;
    RunModal(manager, [&](CDlgMacro& m) {
        shot = Capture(m.Hwnd());
        PostMessageW(m.Hwnd(), WM_CLOSE, 0, 0);
    });
    skin = ReadBitmap(CScopedBitmap(LoadBitmapResource(IDB_MACRO_MANAGER_NORMAL)).Get());
    ASSERT_EQ(shot.width, 242);
    ASSERT_EQ(skin.width, 242);
    int title = 0, elsewhere = 0;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 210; ++x) {
            const bool differs = shot.At(x, y) != skin.At(x, y);
            const bool inTitle = x >= 10 && x < 100 && y >= 6 && y < 26;
            (inTitle ? title : elsewhere) += differs;
        }
    EXPECT_GT(title, 20) << "the title is drawn";
    EXPECT_EQ(elsewhere, 0) << "the rest of the title strip is the background bitmap";
}

// --- the picture --------------------------------------------------------------

// A window like the macro page: its two lists on the page's dark ground.
class PageHost : public HostWindow {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT)
            return PaintWindow(m_hWnd, [this](HDC dc) {
                RECT all{};
                GetClientRect(m_hWnd, &all);
                const CScopedBrush ground(CreateSolidBrush(0x1D1915));
                FillRect(dc, &all, ground.Get());
            });
        return HostWindow::WindowProc(message, wParam, lParam);
    }
};

void PageList(CListBoxEx& list, HWND parent, const RECT& rect, UINT id) {
    ASSERT_TRUE(list.Create(kListBoxExStyle, rect, parent, id));
    list.SetRowHeight(18);
    list.SetBackground(0x000000);
    list.SetColors(0x676153, 0xB98C15, 0x141414);
}

TEST_F(MacroManagerTest, PictureOfTheListsAndTheManager) {
    Store(3);
    PageHost page;
    ASSERT_TRUE(page.Open(460, 280));
    CListBoxEx macros, events;
    PageList(macros, page.Hwnd(), {10, 10, 220, 270}, 256);
    PageList(events, page.Hwnd(), {230, 10, 450, 270}, 257);
    macros.editable = true;
    std::vector<MacroListRow> stored;
    ASSERT_TRUE(EnumerateMacros(*registry, stored));
    for (const MacroListRow& row : stored)
        macros.AddRow(ROW_PLAIN, std::wstring(row.name.begin(), row.name.end()), row.identifier);
    events.AddRow(ROW_DOWN, L"A", 0x41);
    events.AddRow(ROW_DELAY, L"120  ms", 120);
    events.AddRow(ROW_UP, L"A", 0x41);
    events.AddRow(ROW_DOWN, L"Ctrl", 0x11);
    events.AddRow(ROW_UP, L"Ctrl", 0x11);
    events.Select(1);

    CDlgMacro manager(*registry);
    manager.initialPosition = 2;
    ASSERT_TRUE(manager.Create());
    SetWindowPos(manager.Hwnd(), HWND_TOP, 470, 10, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    EXPECT_EQ(manager.List().Selection(), 1);

    // The macro page's new macro: its rename is open with a name half typed.
    macros.AddRow(ROW_PLAIN, L"New macro", 0x00ABCDEF, true);
    ASSERT_NE(macros.EditWindow(), nullptr);
    for (wchar_t c : std::wstring(L"Jump sh")) SendMessageW(macros.EditWindow(), WM_CHAR, c, 1);
    RedrawWindow(page.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RedrawWindow(manager.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    ASSERT_EQ(GetFocus(), macros.EditWindow()) << "the rename is still open for the picture";

    RECT field{};
    GetWindowRect(macros.EditWindow(), &field);  // the page sits at (0, 0) of the screen
    const int width = 470 + 242 + 10, height = 280;
    CScopedBitmap picture;
    {
        const CWindowDc screen(nullptr);
        picture.Reset(CreateCompatibleBitmap(screen.Get(), width, height));
        MemoryDC dc(screen.Get(), picture.Get());
        BitBlt(dc.Get(), 0, 0, width, height, screen.Get(), 0, 0, SRCCOPY);
    }
    EXPECT_TRUE(SaveBitmapPng(picture.Get(), L"" Q7T_TEST_APP_DIR L"\\macro-lists.png"));
    const Pixels shot = ReadBitmap(picture.Get());

    // The manager's second row is selected: its left end shows the selection colour.
    RECT second{};
    SendMessageW(manager.List().Hwnd(), LB_GETITEMRECT, 1, LPARAM(&second));
    EXPECT_EQ(shot.At(470 + 5 + 2, 10 + 30 + second.top + 1), COLORREF(0x111111));
    // The rename field keeps the look of the selected row it covers.
    EXPECT_EQ(shot.At(field.right - 4, (field.top + field.bottom) / 2), COLORREF(0x141414));
    manager.DestroyWindow();
}

}  // namespace
