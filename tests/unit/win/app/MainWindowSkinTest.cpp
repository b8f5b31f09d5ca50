// The main window's skin: where its controls sit and how they look, the
// selectors' slanted shapes, what it paints, and the skin's pictures cut in
// place from their resources.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MainWindowFixture.h"
#include "UiTestSupport.h"
#include "app/MainWindowRules.h"
#include "controls/win/CInfoDlg.h"
#include "ui/Graphics.h"

namespace {

TEST_F(MainWindowTest, ControlsSitAtTheirRectangles) {
    TestMainDlg& w = Start();
    for (int page : {2, 3, 4}) w.ShowPage(page);
    ASSERT_NE(w.PerformancePage(), nullptr);
    ASSERT_NE(w.LightingPage(), nullptr);
    ASSERT_NE(w.MacroPage(), nullptr);
    // Where the window's controls sit in its client area. A profile
    // selector's rectangle is the one around the pixels of its slanted
    // shape; profile 5's outline runs from (557,467) up to (527,437) and then
    // one pixel down to (527,438), a sliver that holds no whole pixel, so its
    // pixels begin at (528,438).
    struct Case {
        const char* what;
        HWND control;
        LONG left, top, right, bottom;
    };
    const Case cases[] = {
        {"minimise", w.MinimiseButton().Hwnd(), 759, 2, 790, 30},
        {"close", w.CloseButton().Hwnd(), 791, 2, 821, 30},
        {"auto-switch", w.AutoSwitchBox().Hwnd(), 372, 479, 390, 499},
        {"program", w.ProgramButton().Hwnd(), 394, 500, 544, 519},
        {"apply", w.ApplyButton().Hwnd(), 722, 507, 799, 542},
        {"reset", w.ResetButton().Hwnd(), 644, 507, 722, 542},
        {"tab 1", w.Tab(1).Hwnd(), 46, 56, 78, 86},
        {"tab 2", w.Tab(2).Hwnd(), 93, 56, 130, 86},
        {"tab 3", w.Tab(3).Hwnd(), 145, 56, 178, 86},
        {"tab 4", w.Tab(4).Hwnd(), 193, 56, 226, 86},
        {"name box", w.NameBox(), 107, 502, 246, 515},
        {"button page", w.ButtonPage()->Hwnd(), 0, 96, 820, 459},
        {"performance page", w.PerformancePage()->Hwnd(), 0, 96, 820, 459},
        {"lighting page", w.LightingPage()->Hwnd(), 0, 96, 820, 459},
        {"macro page", w.MacroPage()->Hwnd(), 0, 93, 820, 543},
        {"profile 1", w.ProfileSelector(0).Hwnd(), 88, 438, 214, 467},
        {"profile 2", w.ProfileSelector(1).Hwnd(), 193, 438, 326, 467},
        {"profile 3", w.ProfileSelector(2).Hwnd(), 304, 438, 437, 468},
        {"profile 4", w.ProfileSelector(3).Hwnd(), 416, 438, 549, 467},
        {"profile 5", w.ProfileSelector(4).Hwnd(), 528, 438, 663, 467},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.control, nullptr) << c.what;
        RECT r = RectIn(c.control, Hwnd());
        EXPECT_EQ(r.left, c.left) << c.what;
        EXPECT_EQ(r.top, c.top) << c.what;
        EXPECT_EQ(r.right, c.right) << c.what;
        EXPECT_EQ(r.bottom, c.bottom) << c.what;
    }
    EXPECT_EQ(GetDlgCtrlID(w.NameBox()), 1000);
    EXPECT_EQ(w.ApplyButton().Text(), L"Apply");
    EXPECT_EQ(w.ApplyButton().textNormal, COLORREF(0x676153));
    EXPECT_EQ(w.ApplyButton().textOver, COLORREF(0xFFFFFF));
    EXPECT_TRUE(w.Tab(2).checkable);
    EXPECT_FALSE(w.Tab(2).overLook);
    EXPECT_FALSE(IsWindowVisible(w.ProgramButton().Hwnd())) << "no auto-switch program yet";

    // Each selector answers clicks inside its own slanted shape only.
    struct Point {
        int x, y;
        int selector;  // -1: none
    } points[] = {
        {140, 452, 0},  {89, 440, 0},  // inside profile 1, near its left edge
        {260, 452, 1},  {370, 452, 2},  {480, 452, 3},
        {600, 452, 4},  {88, 460, -1},  // below the cut corner of profile 1
        {660, 466, -1},  // right of profile 5's lower edge
        {400, 437, -1}, {400, 470, -1},  // above and below the strip
        {10, 452, -1},  {700, 452, -1}, {222, 465, 1},  // right of profile 1's slanted end: profile 2
    };
    for (const Point& p : points) {
        int hit = -1;
        for (int k = 0; k < kProfileCount && hit < 0; ++k) {
            const RECT& b = w.ProfileSelector(k).Bounds();
            if (w.ProfileSelector(k).HitTest(POINT{p.x - b.left, p.y - b.top})) hit = k;
        }
        EXPECT_EQ(hit, p.selector) << p.x << "," << p.y;
    }
}

TEST_F(MainWindowTest, PaintsItsSkinAndTexts) {
    TestMainDlg& w = Start();
    Pixels shown = Capture(Hwnd());
    ASSERT_EQ(shown.width, 822);
    Pixels expected = ReadBitmap(CScopedBitmap(LoadBitmapResource(IDB_MAIN_SKIN_NORMAL)).Get());
    ASSERT_EQ(expected.width, 822);
    // Background where no control and no text lies.
    for (POINT p : {POINT{400, 20}, POINT{700, 480}, POINT{5, 300}})
        EXPECT_EQ(shown.At(p.x, p.y), expected.At(p.x, p.y)) << p.x << "," << p.y;
    int text = 0;
    for (int y = 482; y < 497; ++y)
        for (int x = 30; x < 153; ++x) text += shown.At(x, y) == COLORREF(0x646153);
    EXPECT_GT(text, 10) << "the right-aligned profile name label";

    // What the screen shows of the window, children included, for people to
    // look at: each page in turn.
    const std::wstring screenshots = L"" Q7T_TEST_APP_DIR L"\\screenshots\\";
    std::filesystem::create_directories(screenshots);
    const wchar_t* files[] = {L"main-window.png", L"performance-page.png", L"lighting-page.png", L"macro-page.png"};
    for (int page = 1; page <= 4; ++page) {
        Click(Hwnd(), w.Tab(page).Hwnd());
        RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Pump();
        RECT r{};
        GetWindowRect(Hwnd(), &r);
        Pixels onScreen = Render(
            822, 544, [&](HDC dc) { BitBlt(dc, 0, 0, 822, 544, CWindowDc(nullptr).Get(), r.left, r.top, SRCCOPY); });
        const CScopedBitmap shot(MakeBitmap(822, 544, [&](int x, int y) { return onScreen.At(x, y); }));
        EXPECT_TRUE(SaveBitmapPng(shot.Get(), screenshots + files[page - 1]));
    }
    EXPECT_TRUE(w.Initialized());
}

// Looks cut where the resource lies give the pixels the loaded picture gives,
// bottom-up rows and rectangles running off the picture included.
TEST(BitmapResourceTest, CutsInPlaceMatchCutsOfTheLoadedPicture) {
    const RECT rects[] = {{722, 507, 799, 542}, {0, 0, 822, 544}, {800, 530, 840, 560}, {-5, -5, 10, 10}, {3, 7, 4, 8}};
    for (UINT id : {UINT(IDB_MAIN_SKIN_OVER), UINT(IDB_MAIN_SKIN_PRESSED), UINT(IDB_INFO_OK_NORMAL)}) {
        const CBitmapResource resource(id);
        ASSERT_TRUE(resource.Loaded()) << id;
        const CScopedBitmap loaded(LoadBitmapResource(id));
        const SIZE size = BitmapSize(loaded.Get());
        EXPECT_EQ(resource.Size().cx, size.cx) << id;
        EXPECT_EQ(resource.Size().cy, size.cy) << id;
        for (const RECT& r : rects) {
            const CScopedBitmap inPlace(resource.CopyRect(r)), copied(CopyBitmapRect(loaded.Get(), r));
            ASSERT_NE(inPlace.Get(), nullptr);
            const Pixels a = ReadBitmap(inPlace.Get()), b = ReadBitmap(copied.Get());
            EXPECT_EQ(a.width, r.right - r.left);
            EXPECT_EQ(a.height, r.bottom - r.top);
            EXPECT_TRUE(a.data == b.data) << id << " at " << r.left << "," << r.top;
        }
    }
    EXPECT_FALSE(CBitmapResource(0xFFF0).Loaded());
    EXPECT_EQ(CBitmapResource(0xFFF0).CopyRect({0, 0, 4, 4}), nullptr);
    EXPECT_EQ(CBitmapResource(IDB_MAIN_SKIN_OVER).CopyRect({4, 4, 4, 9}), nullptr);
}

}  // namespace
