// The write progress dialog: its size, place, bar and face, and its end
// when the main window closes it.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MainWindowFixture.h"
#include "UiTestSupport.h"
#include "app/win/CProgressDlg.h"
#include "localization/TextTable.h"

namespace {

class ProgressDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = str_probar_msg1;
        str_probar_msg1 = u"Writing the settings into the mouse...";
    }
    void TearDown() override { str_probar_msg1 = saved; }
    GraphicsSession graphics;
    std::u16string saved;
};

TEST_F(ProgressDialogTest, SizedByItsPictureCentredWithTheBarAtItsPlace) {
    auto picture = LoadImageFile(L"" Q7T_TEST_APP_DIR L"\\skins\\Progress_Bar\\Progress_Normal.png");
    ASSERT_TRUE(picture) << "the skin image beside the test program";
    const int width = int(picture->GetWidth()), height = int(picture->GetHeight());

    CProgressDlg dialog;
    ASSERT_TRUE(dialog.Open());
    wchar_t title[64] = {};
    GetWindowTextW(dialog.Hwnd(), title, 64);
    EXPECT_STREQ(title, L"VeldaQ7TProcessDlg");
    EXPECT_EQ(GetWindow(dialog.Hwnd(), GW_OWNER), nullptr) << "made without an owner";
    EXPECT_TRUE(IsWindowVisible(dialog.Hwnd()));
    RECT r{};
    GetWindowRect(dialog.Hwnd(), &r);
    EXPECT_EQ(r.right - r.left, width);
    EXPECT_EQ(r.bottom - r.top, height);
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXFULLSCREEN) - width) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYFULLSCREEN) - height) / 2);
    RECT bar = RectIn(dialog.Bar().Hwnd(), dialog.Hwnd());
    EXPECT_EQ(bar.left, 35);
    EXPECT_EQ(bar.top, 47);
    EXPECT_EQ(bar.right, 295);
    EXPECT_EQ(bar.bottom, 56);
    EXPECT_EQ(dialog.Bar().maximum, 100);

    struct Case {
        int requested, shown;
    };
    for (Case c : {Case{10, 10}, Case{0, 0}, Case{101, 0}, Case{-1, 0}, Case{100, 100}}) {
        dialog.SetProgress(c.requested);
        EXPECT_EQ(dialog.RequestedPosition(), c.requested);
        EXPECT_EQ(dialog.Bar().position, c.shown) << c.requested;
    }
    dialog.SetProgress(60);
    EXPECT_EQ(dialog.Bar().FillWidth(), 260 * 60 / 100);

    // The face: the picture, and the message in grey in its rectangle.
    Pixels face = Render(width, height, [&](HDC dc) { dialog.Draw(dc); });
    int grey = 0;
    for (int y = 20; y < 47; ++y)
        for (int x = 35; x < width; ++x) {
            COLORREF c = face.At(x, y);
            grey += GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c) && GetRValue(c) > 0x60 &&
                    GetRValue(c) < 0xA0;
        }
    EXPECT_GT(grey, 10) << "str_probar_msg1";

    std::filesystem::create_directories(L"" Q7T_TEST_APP_DIR L"\\screenshots");
    const CScopedBitmap shot(MakeBitmap(width, height, [&](int x, int y) { return face.At(x, y); }));
    EXPECT_TRUE(SaveBitmapPng(shot.Get(), L"" Q7T_TEST_APP_DIR L"\\screenshots\\progress-dialog.png"));
}

TEST_F(ProgressDialogTest, ClosedByTheMainWindowItEndsAndLaterPositionsAreHarmless) {
    CProgressDlg dialog;
    ASSERT_TRUE(dialog.Open());
    HWND window = dialog.Hwnd();
    PostMessageW(window, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(dialog.Hwnd(), nullptr);
    dialog.SetProgress(70);  // the write goes on after the mouse was removed
    EXPECT_EQ(dialog.RequestedPosition(), 70);
}

}  // namespace
