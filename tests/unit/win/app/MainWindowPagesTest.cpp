// The main window's tabs and pages: each tab shows its page, made once, and
// the macro page turns the profile controls off; the button page's labels
// open the function menu.
#include <windows.h>

#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "controls/win/CXPMenu.h"
#include "localization/TextTable.h"

namespace {

TEST_F(MainWindowTest, TabsShowTheirPageAndTheMacroPageDisablesTheProfileControls) {
    TestMainDlg& w = Start();
    CSkinPage* made[4] = {w.ButtonPage()};
    for (int page : {2, 3, 4, 1, 4, 2}) {
        Click(Hwnd(), w.Tab(page).Hwnd());
        EXPECT_EQ(w.CurrentPage(), page);
        CSkinPage* pages[] = {w.ButtonPage(), w.PerformancePage(), w.LightingPage(), w.MacroPage()};
        // A page is made once, when first shown, and kept.
        ASSERT_NE(pages[page - 1], nullptr) << "page " << page;
        if (!made[page - 1]) made[page - 1] = pages[page - 1];
        EXPECT_EQ(pages[page - 1], made[page - 1]) << "page " << page;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(w.Tab(i + 1).GetCheck(), i + 1 == page) << "tab " << i + 1 << " on page " << page;
            EXPECT_EQ(pages[i] && IsWindowVisible(pages[i]->Hwnd()), i + 1 == page) << "page " << i + 1;
        }
        bool enabled = page != 4;
        for (HWND control : {w.ApplyButton().Hwnd(), w.ResetButton().Hwnd(), w.NameBox(), w.AutoSwitchBox().Hwnd(),
                             w.ProgramButton().Hwnd(), w.ProfileSelector(0).Hwnd(), w.ProfileSelector(4).Hwnd()})
            EXPECT_EQ(IsWindowEnabled(control) != FALSE, enabled) << "page " << page;
    }
    EXPECT_EQ(w.MacroPage()->StoreLocation(), u"Software\\VELDA\\Q7TMouse\\Macro\\");
    w.ShowPage(7);  // nothing happens
    EXPECT_EQ(w.CurrentPage(), 2);
    EXPECT_TRUE(w.Tab(2).GetCheck());
}

TEST_F(MainWindowTest, ButtonPageLabelOpensTheMenuAndAChoiceSetsTheBindingAndTheLabel) {
    saved.push_back({&str_copy, str_copy});
    str_copy = u"Copy";
    TestMainDlg& w = Start();
    CButtonDlg* page = w.ButtonPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->Hwnd(), nullptr) << "SkinPop.dll lies beside the program: the page stays";
    auto menu = [] { return FindWindowW(L"VeldaSkinPopMenu", L"SkinPopMenu"); };

    // A hotspot opens nothing; a label opens the menu.
    Click(page->Hwnd(), page->Hotspot(3).Hwnd());
    EXPECT_EQ(menu(), nullptr);
    Click(page->Hwnd(), page->Label(3).Hwnd());
    EXPECT_NE(menu(), nullptr);

    // Copy from the basic functions: the menu closes, binding and label follow.
    SendMessageW(page->Hwnd(), kWmMenuChoice, 65, 20);
    EXPECT_EQ(menu(), nullptr);
    EXPECT_EQ(settings->bindings[3].type.get(), 65u);
    EXPECT_EQ(page->Label(3).Text(), L"Copy");

    // A choice without a label clicked first changes nothing.
    SendMessageW(page->Hwnd(), kWmMenuChoice, 66, 20);
    EXPECT_EQ(settings->bindings[3].type.get(), 65u);
}

}  // namespace
