// The main window's key filter: Enter, Escape and Space neither end the
// window nor press a focused button.
#include <windows.h>

#include <gtest/gtest.h>

#include "MainWindowFixture.h"

namespace {

TEST_F(MainWindowTest, KeyFilterDiscardsEnterEscapeAndSpaceForTheWindowAndItsChildren) {
    TestMainDlg& w = Start();
    struct Case {
        HWND target;
        UINT message;
        WPARAM key;
        bool discarded;
    };
    const Case cases[] = {
        {w.NameBox(), WM_KEYDOWN, VK_RETURN, true},
        {w.NameBox(), WM_KEYUP, VK_ESCAPE, true},
        {w.ApplyButton().Hwnd(), WM_KEYDOWN, VK_SPACE, true},
        {Hwnd(), WM_KEYDOWN, VK_ESCAPE, true},
        {w.ButtonPage()->Hwnd(), WM_KEYDOWN, VK_RETURN, true},
        {w.NameBox(), WM_KEYDOWN, 'A', false},
        {w.NameBox(), WM_CHAR, VK_RETURN, false},
    };
    for (const Case& c : cases) {
        MSG msg{c.target, c.message, c.key, 0, 0, {}};
        EXPECT_EQ(w.PreTranslateMessage(msg), c.discarded) << c.message << " " << c.key;
    }
    HostWindow other;
    ASSERT_TRUE(other.Open(50, 50));
    MSG foreign{other.Hwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_FALSE(w.PreTranslateMessage(foreign)) << "other windows of the thread keep their keys";
    other.DestroyWindow();

    // Escape sent straight to the window does not end it either.
    SendMessageW(Hwnd(), WM_COMMAND, IDCANCEL, 0);
    SendMessageW(Hwnd(), WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(w.Ended());
    EXPECT_TRUE(IsWindow(Hwnd()));
}

}  // namespace
