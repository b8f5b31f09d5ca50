// The owner-drawn list of the macro lists and the event list: rows and their
// item words, selection reports, the in-place rename, drawing with icons
// from a skins folder of known images.
#include <gtest/gtest.h>

#include "UiTestSupport.h"

#include <filesystem>

#include "macros/MacroListRows.h"
#include "macros/win/CListBoxEx.h"

namespace {

constexpr UINT kListId = 257;
constexpr RECT kListRect{10, 10, 230, 210};  // host client = screen: the host sits at (0, 0)
constexpr short kRowHeight = 18;
constexpr COLORREF kBackground = 0x000000;
constexpr COLORREF kText = 0x676153;
constexpr COLORREF kSelectedText = 0xB98C15;
constexpr COLORREF kSelection = 0x141414;
// Solid icons, one colour per file.
constexpr DWORD kUpNormal = 0xFF10C010, kUpSelect = 0xFF10F0F0, kDownNormal = 0xFFC01010, kDownSelect = 0xFFF0F010,
                kDelayNormal = 0xFF1010C0, kDelaySelect = 0xFFF010F0;

COLORREF ToColorRef(DWORD argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

class ListBoxExTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.watched = {kWmListSelect, kWmListTextEdited};
        ASSERT_TRUE(host.Open(420, 300));
        ASSERT_TRUE(list.Create(kListBoxExStyle, kListRect, host.Hwnd(), kListId));
        list.SetRowHeight(kRowHeight);
        list.SetBackground(kBackground);
        list.SetColors(kText, kSelectedText, kSelection);
        list.SetProgramFolder(skins.Path(L""));
        // Something else on the host to click, as the rest of a page would be.
        ASSERT_TRUE(elsewhere.CreateControl(L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{250, 10, 400, 40},
                                            host.Hwnd(), 300));
        Pump();
    }
    void TearDown() override { host.DestroyWindow(); }

    void WriteIcons() {
        std::filesystem::create_directories(skins.Path(L"skins\\Macro_editor"));
        const std::pair<const wchar_t*, DWORD> icons[] = {
            {L"up_normal.png", kUpNormal},     {L"up_select.png", kUpSelect},       {L"down_normal.png", kDownNormal},
            {L"down_select.png", kDownSelect}, {L"delay_normal.png", kDelayNormal}, {L"delay_select.png", kDelaySelect},
        };
        for (const auto& [file, colour] : icons)
            ASSERT_TRUE(
                WritePng(skins.Path(L"skins\\Macro_editor\\") + file, 16, 16, [colour](int, int) { return colour; }));
    }
    void Fill(int rows) {
        for (int i = 0; i < rows; ++i) list.AddRow(ROW_PLAIN, L"Macro " + std::to_wstring(i + 1), 100 + i);
        Pump();
        host.received.clear();
    }
    RECT Row(int index) const {
        RECT r{};
        SendMessageW(list.Hwnd(), LB_GETITEMRECT, index, LPARAM(&r));
        return r;
    }
    // Types into the open rename field as the keyboard would.
    void Type(const std::wstring& text) {
        for (wchar_t c : text) SendMessageW(list.EditWindow(), WM_CHAR, c, 1);
    }
    void Key(UINT message, WPARAM key) {
        PostMessageW(list.EditWindow(), message, key, 1);
        Pump();
    }
    void DoubleClickRow(int index) {
        const RECT r = Row(index);
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        POINT screen{x, y};
        ClientToScreen(list.Hwnd(), &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageW(list.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(list.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        SendMessageW(list.Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(list.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        Pump();
    }

    TempFolder skins;
    HostWindow host;
    CListBoxEx list;
    CWindow elsewhere;
};

struct AddCase {
    std::uint32_t kind, value, word;
};

TEST_F(ListBoxExTest, AddRowStoresTheItemWordAndSelectsTheRow) {
    const AddCase cases[] = {
        {ROW_PLAIN, 0x12345678, 0x12345678},
        {ROW_DOWN, 0x1234567, 0x03234567},
        {ROW_DELAY, 500, 0x040001F4},
    };
    int index = 0;
    for (const auto& c : cases) {
        list.AddRow(c.kind, L"row", c.value);
        EXPECT_EQ(list.ItemWord(index), c.word) << "kind " << c.kind;
        EXPECT_EQ(list.Selection(), index);
        ++index;
    }
    EXPECT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.EditWindow(), nullptr) << "no rename unless asked for";
}

TEST_F(ListBoxExTest, AppendRowLeavesSelectionAndViewAlone) {
    for (int i = 0; i < 30; ++i) list.AppendRow(ROW_PLAIN, L"row", 0xF0000000u + i);
    EXPECT_EQ(list.Selection(), -1);
    EXPECT_EQ(SendMessageW(list.Hwnd(), LB_GETTOPINDEX, 0, 0), 0) << "the list shows its first rows";
    EXPECT_EQ(list.ItemWord(29), 0xF000001Du);
    list.Select(4);
    list.AppendRow(ROW_DOWN, L"more", 0x41);
    EXPECT_EQ(list.Selection(), 4);
    EXPECT_EQ(list.ItemWord(30), 0x03000041u);
}

TEST_F(ListBoxExTest, InsertAndReplaceKeepTheOtherRowsInPlace) {
    list.AddRow(ROW_DOWN, L"A", 0x41);
    list.AddRow(ROW_UP, L"A", 0x41);
    list.InsertRow(1, ROW_DELAY, L"50  ms", 50);
    EXPECT_EQ(list.RowText(1), L"50  ms");
    EXPECT_EQ(list.ItemWord(1), 0x04000032u);
    EXPECT_EQ(list.ItemWord(2), 0x02000041u) << "the row that was there moves down";
    EXPECT_EQ(list.Selection(), 1);

    list.Select(0);
    list.ReplaceRow(1, ROW_DELAY, L"80  ms", 80);
    EXPECT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.RowText(1), L"80  ms");
    EXPECT_EQ(list.ItemWord(1), 0x04000050u);
    EXPECT_EQ(list.Selection(), 1);
    EXPECT_EQ(list.RowText(0), L"A");
    EXPECT_EQ(list.RowText(2), L"A");
    EXPECT_EQ(list.ItemWord(2), 0x02000041u);

    list.ReplaceRow(7, ROW_DELAY, L"none", 1);
    EXPECT_EQ(list.RowCount(), 3) << "no row 7: nothing is inserted";
}

TEST_F(ListBoxExTest, EveryRowHasTheOwnersRowHeight) {
    Fill(3);
    for (int i = 0; i < 3; ++i) {
        const RECT r = Row(i);
        EXPECT_EQ(r.top, i * kRowHeight);
        EXPECT_EQ(r.bottom - r.top, kRowHeight);
    }
}

TEST_F(ListBoxExTest, ClickAndArrowKeyReportTheSelectedRow) {
    Fill(4);
    const RECT r = Row(2);
    SendMessageW(list.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, r.top + 3));
    SendMessageW(list.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(20, r.top + 3));
    Pump();
    auto selects = host.Take(kWmListSelect);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0].wParam, kListId);
    EXPECT_EQ(selects[0].lParam, 2);

    // The pointer stays on row 2 while the keyboard moves on: the report
    // names the row now selected.
    SendMessageW(list.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(20, r.top + 3));
    SendMessageW(list.Hwnd(), WM_KEYDOWN, VK_DOWN, 1);
    Pump();
    selects = host.Take(kWmListSelect);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0].lParam, 3);
    EXPECT_EQ(list.Selection(), 3);
}

TEST_F(ListBoxExTest, SettingTheSelectionInCodeReportsNothing) {
    Fill(3);
    list.Select(1);
    list.AddRow(ROW_PLAIN, L"more", 9);
    Pump();
    EXPECT_TRUE(host.Take(kWmListSelect).empty());
}

TEST_F(ListBoxExTest, PointerTrackingFollowsTheRowUnderThePointer) {
    Fill(3);
    EXPECT_EQ(list.HotRow(), -1);
    SendMessageW(list.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(30, Row(1).top + 2));
    EXPECT_EQ(list.HotRow(), 1);
    SendMessageW(list.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(30, Row(2).bottom + 20));
    EXPECT_EQ(list.HotRow(), -1) << "below the last row";
    SendMessageW(list.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(30, Row(0).top + 2));
    EXPECT_EQ(list.HotRow(), 0);

    list.AddRow(ROW_PLAIN, L"new", 1, true);
    SendMessageW(list.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(30, Row(2).top + 2));
    EXPECT_EQ(list.HotRow(), 0) << "frozen while a rename is open";
}

struct BrushCase {
    bool enabled;
    COLORREF colour;
};

TEST_F(ListBoxExTest, BackgroundBrushFollowsTheEnabledState) {
    const BrushCase cases[] = {{true, kBackground}, {false, GetSysColor(COLOR_INACTIVEBORDER)}};
    for (const auto& c : cases) {
        EnableWindow(list.Hwnd(), c.enabled);
        auto brush = reinterpret_cast<HBRUSH>(
            SendMessageW(host.Hwnd(), WM_CTLCOLORLISTBOX, WPARAM(CWindowDc(list.Hwnd()).Get()), LPARAM(list.Hwnd())));
        LOGBRUSH info{};
        ASSERT_TRUE(GetObjectW(brush, sizeof info, &info)) << (c.enabled ? "enabled" : "disabled");
        EXPECT_EQ(info.lbColor, c.colour) << (c.enabled ? "enabled" : "disabled");
    }
}

// --- the in-place rename ----------------------------------------------------

TEST_F(ListBoxExTest, DoubleClickOpensNoRenameUnlessEditable) {
    Fill(3);
    DoubleClickRow(1);
    EXPECT_EQ(list.EditWindow(), nullptr);
    EXPECT_EQ(list.EditingRow(), -1);

    list.editable = true;
    DoubleClickRow(1);
    ASSERT_NE(list.EditWindow(), nullptr);
    EXPECT_EQ(list.EditingRow(), 1);
    wchar_t text[64] = {};
    GetWindowTextW(list.EditWindow(), text, 64);
    EXPECT_STREQ(text, L"Macro 2");
    EXPECT_EQ(GetFocus(), list.EditWindow());
    // The edit control trades WS_BORDER for a border of its own drawing.
    const LONG_PTR style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    EXPECT_EQ(GetWindowLongPtrW(list.EditWindow(), GWL_STYLE) & style, style);
    RECT field{};
    GetWindowRect(list.EditWindow(), &field);
    MapWindowPoints(nullptr, list.Hwnd(), reinterpret_cast<POINT*>(&field), 2);
    const RECT row = Row(1);
    EXPECT_EQ(field.top, row.top);
    EXPECT_EQ(field.bottom, row.bottom);
}

// A screen reader hears the rename field by the name its owner gives it, with the text being typed.
TEST_F(ListBoxExTest, TheRenameFieldIsNamedForScreenReaders) {
    Fill(3);
    list.editable = true;
    list.renameName = L"Macro name";
    DoubleClickRow(2);
    const CWindow* field = CWindow::FromHandle(list.EditWindow());
    ASSERT_NE(field, nullptr);
    const std::optional<AccessibleFacts> facts = field->Accessible();
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->role, accessible_role::kText);
    EXPECT_TRUE(facts->name == u"Macro name");
    EXPECT_TRUE(facts->value == std::optional<std::u16string>(u"Macro 3"));
}

TEST_F(ListBoxExTest, EscapeRestoresTheOldTextAndPostsNothing) {
    Fill(2);
    list.AddRow(ROW_PLAIN, L"New macro", 0x00ABCDEF, true);
    ASSERT_NE(list.EditWindow(), nullptr);
    Type(L"Typed");
    list.Select(0);
    Key(WM_KEYDOWN, VK_ESCAPE);
    Key(WM_KEYUP, VK_ESCAPE);
    EXPECT_EQ(list.EditWindow(), nullptr);
    EXPECT_EQ(list.EditingRow(), -1);
    EXPECT_EQ(list.RowText(2), L"New macro");
    EXPECT_EQ(list.ItemWord(2), 0x00ABCDEFu);
    EXPECT_EQ(list.Selection(), 2) << "the renamed row is selected again";
    EXPECT_TRUE(host.Take(kWmListTextEdited).empty());
}

enum class Commit { Enter, ClickElsewhere };

TEST_F(ListBoxExTest, EnterAndAClickElsewhereEachCommitOnce) {
    for (Commit way : {Commit::Enter, Commit::ClickElsewhere}) {
        const char* name = way == Commit::Enter ? "Enter" : "click elsewhere";
        list.RemoveAllRows();
        Fill(3);
        list.AddRow(ROW_PLAIN, L"New macro", 0x87654321, true);
        ASSERT_NE(list.EditWindow(), nullptr) << name;
        Type(L"ABCDEFGHIJKLMNOP");  // the field takes ten
        if (way == Commit::Enter) {
            Key(WM_KEYDOWN, VK_RETURN);
            Key(WM_KEYUP, VK_RETURN);
        } else {
            SendMessageW(elsewhere.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            SendMessageW(elsewhere.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
            Pump();
            EXPECT_EQ(GetFocus(), elsewhere.Hwnd()) << name << ": the commit leaves the focus where it went";
        }
        EXPECT_EQ(list.EditWindow(), nullptr) << name;
        EXPECT_EQ(list.RowText(3), L"ABCDEFGHIJ") << name;
        EXPECT_EQ(list.ItemWord(3), 0x87654321u) << name;
        EXPECT_EQ(list.RowCount(), 4) << name;
        EXPECT_EQ(list.Selection(), 3) << name;
        auto edited = host.Take(kWmListTextEdited);
        ASSERT_EQ(edited.size(), 1u) << name;
        EXPECT_EQ(edited[0].wParam, kListId) << name;
        EXPECT_EQ(edited[0].lParam, 3) << name;

        // Later focus changes and keys find no rename to commit.
        SetFocus(list.Hwnd());
        SetFocus(elsewhere.Hwnd());
        Pump();
        EXPECT_TRUE(host.Take(kWmListTextEdited).empty()) << name;
    }
}

TEST_F(ListBoxExTest, RenameSurvivesADialogThatFiltersEnter) {
    // A page of the main window drops Enter before dispatch; the rename
    // field still sees its own keys first.
    Fill(1);
    list.AddRow(ROW_PLAIN, L"old", 5, true);
    Type(L"new");
    MSG message{list.EditWindow(), WM_KEYUP, VK_RETURN, 1, 0, {}};
    CWindow* field = CWindow::FromHandle(list.EditWindow());
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->PreTranslateMessage(message));
    Pump();
    EXPECT_EQ(list.RowText(1), L"new");
    EXPECT_EQ(host.Take(kWmListTextEdited).size(), 1u);
    EXPECT_EQ(SendMessageW(list.Hwnd(), WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0) << "only the field wants them";
}

TEST_F(ListBoxExTest, AddRowDropsAnOpenRenameWithoutKeepingIt) {
    Fill(1);
    list.AddRow(ROW_PLAIN, L"first new", 7, true);
    Type(L"XY");
    list.AddRow(ROW_PLAIN, L"second new", 8, true);
    Pump();
    EXPECT_EQ(list.RowText(1), L"first new");
    EXPECT_EQ(list.EditingRow(), 2);
    EXPECT_TRUE(host.Take(kWmListTextEdited).empty());
}

TEST_F(ListBoxExTest, OnlyOneRenameIsOpenAcrossLists) {
    CListBoxEx other;
    ASSERT_TRUE(other.Create(kListBoxExStyle, RECT{10, 220, 230, 290}, host.Hwnd(), kListId + 1));
    list.AddRow(ROW_PLAIN, L"one", 1, true);
    Type(L"1st");
    other.AddRow(ROW_PLAIN, L"two", 2, true);
    Pump();
    EXPECT_EQ(list.EditWindow(), nullptr);
    EXPECT_EQ(list.RowText(0), L"1st") << "the first rename was committed";
    EXPECT_NE(other.EditWindow(), nullptr);
    auto edited = host.Take(kWmListTextEdited);
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0].wParam, kListId);
}

TEST_F(ListBoxExTest, AListGoingAwayDropsItsOpenRename) {
    HWND field = nullptr;
    {
        CListBoxEx gone;
        ASSERT_TRUE(gone.Create(kListBoxExStyle, RECT{10, 220, 230, 290}, host.Hwnd(), kListId + 1));
        gone.AddRow(ROW_PLAIN, L"one", 1, true);
        field = gone.EditWindow();
        ASSERT_NE(field, nullptr);
        SendMessageW(field, WM_CHAR, L'x', 1);
    }
    Pump();
    EXPECT_FALSE(IsWindow(field));
    EXPECT_TRUE(host.Take(kWmListTextEdited).empty()) << "no report about a list that no longer exists";
}

// --- drawing ------------------------------------------------------------------

// The leftmost column of the row, from `from` on, holding anything but `fill`.
int FirstInk(const Pixels& shot, const RECT& row, int from, COLORREF fill) {
    for (int x = from; x < row.right; ++x)
        for (int y = row.top; y < row.bottom; ++y)
            if (shot.At(x, y) != fill) return x;
    return -1;
}

struct DrawCase {
    const char* name;
    std::uint32_t kind;
    bool selected, iconsPresent;
    DWORD icon;  // 0: no icon
    int textStart;
};

TEST_F(ListBoxExTest, RowsDrawTheirIconAndTextWhereTheirKindSays) {
    const DrawCase cases[] = {
        {"plain", ROW_PLAIN, false, true, 0, 5},
        {"kind 7", 7, false, true, 0, 26},
        {"kind 1", 1, true, true, 0, 26},
        {"press", ROW_DOWN, false, true, kDownNormal, 26},
        {"press selected", ROW_DOWN, true, true, kDownSelect, 26},
        {"release", ROW_UP, false, true, kUpNormal, 26},
        {"release selected", ROW_UP, true, true, kUpSelect, 26},
        {"pause", ROW_DELAY, false, true, kDelayNormal, 26},
        {"pause selected", ROW_DELAY, true, true, kDelaySelect, 26},
        {"press, icon file missing", ROW_DOWN, false, false, 0, 26},
    };
    bool written = false;
    for (const auto& c : cases) {
        if (c.iconsPresent && !written) {
            WriteIcons();
            written = true;
        }
        if (!c.iconsPresent) std::filesystem::remove_all(skins.Path(L"skins"));
        list.RemoveAllRows();
        list.AddRow(ROW_PLAIN, L"above", 1);
        list.AddRow(c.kind, L"Hx", 0x41);
        list.Select(c.selected ? 1 : 0);
        const Pixels shot = Capture(list.Hwnd());
        const RECT row = Row(1);
        const COLORREF fill = c.selected ? kSelection : kBackground;
        EXPECT_EQ(shot.At(row.right - 2, row.top + 1), fill) << c.name;
        if (c.icon) {
            EXPECT_EQ(shot.At(row.left + 5, row.top + 1), ToColorRef(c.icon)) << c.name;
            EXPECT_EQ(shot.At(row.left + 20, row.top + 16), ToColorRef(c.icon)) << c.name;
            EXPECT_EQ(shot.At(row.left + 4, row.top + 1), fill) << c.name;
            EXPECT_EQ(shot.At(row.left + 21, row.top + 8), fill) << c.name;
        }
        const int ink = FirstInk(shot, row, c.icon ? row.left + 21 : row.left, fill);
        EXPECT_GE(ink, row.left + c.textStart) << c.name;
        EXPECT_LE(ink, row.left + c.textStart + 2) << c.name;
    }
}

// Icons are decoded once while the list keeps its rows, not at every paint:
// a repaint after the files went away still shows them, and only a list
// filled anew reads them again.
TEST_F(ListBoxExTest, RowIconsAreReadOnceWhileTheListKeepsItsRows) {
    WriteIcons();
    list.AddRow(ROW_DOWN, L"Hx", 0x41);
    list.AddRow(ROW_UP, L"Hx", 0x41);  // selected
    Capture(list.Hwnd());
    std::filesystem::remove_all(skins.Path(L"skins"));
    const Pixels again = Capture(list.Hwnd());
    EXPECT_EQ(again.At(Row(0).left + 5, Row(0).top + 1), ToColorRef(kDownNormal));
    EXPECT_EQ(again.At(Row(1).left + 5, Row(1).top + 1), ToColorRef(kUpSelect));

    list.RemoveAllRows();
    list.AddRow(ROW_DOWN, L"Hx", 0x41);
    const Pixels refilled = Capture(list.Hwnd());
    EXPECT_EQ(refilled.At(Row(0).left + 5, Row(0).top + 1), kSelection) << "a list filled anew reads its icons";
}

TEST_F(ListBoxExTest, SelectedAndOtherRowsTakeTheOwnersColours) {
    list.AddRow(ROW_PLAIN, L"WWWW", 1);
    list.AddRow(ROW_PLAIN, L"WWWW", 2);
    list.Select(1);
    const Pixels shot = Capture(list.Hwnd());
    auto count = [&](int index, COLORREF colour) {
        const RECT r = Row(index);
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += shot.At(x, y) == colour;
        return n;
    };
    // Antialiased glyph edges blend into the fill; their cores are the text colour.
    EXPECT_GT(count(0, kText), 0);
    EXPECT_EQ(count(0, kSelectedText), 0);
    EXPECT_GT(count(1, kSelectedText), 0);
    EXPECT_EQ(count(1, kText), 0);
    EXPECT_EQ(count(1, kBackground), 0) << "the selected row is filled with the selection colour";
}

}  // namespace
