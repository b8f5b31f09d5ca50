// What the notification icon says, from the texts of the table: its tooltip
// with and without the mouse, its balloons, the room the shell gives them, and
// the per-user note that the close button's balloon was shown.
#include "app/TrayNotice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SavedTexts.h"
#include "TestText.h"
#include "app/MainWindowRules.h"
#include "localization/TextTable.h"
#include "platform/fake/MemoryRegistry.h"

namespace {

// The texts the rules read, set for a test and restored after it.
class TrayNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        str_program_title = u"Q7T Gaming Mouse";
        str_exit = u"Exit";
        str_tray_running = u"Running.";
        str_tray_unplugged_tip = u"%s: not connected";
        str_tray_unplugged = u"Not connected.";
        str_tray_closed = u"Still here; to end it choose %s.";
    }

private:
    CSavedTexts saved_;
};

TEST_F(TrayNoticeTest, WhatTheIconSaysInEachCase) {
    const TrayBalloon unplugged{u"Q7T Gaming Mouse", u"Not connected."};
    const TrayBalloon closed{u"Q7T Gaming Mouse", u"Still here; to end it choose Exit."};
    struct Case {
        const char* what;
        bool connected;
        std::u16string tip;
        std::optional<TrayBalloon> onShow;
    } cases[] = {
        {"mouse there", true, u"Q7T Gaming Mouse", std::nullopt},
        {"mouse away", false, u"Q7T Gaming Mouse: not connected", unplugged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Narrow(TrayTip(c.connected)), Narrow(c.tip));
        EXPECT_EQ(BalloonOnShow(c.connected), c.onShow);
    }
    EXPECT_EQ(BalloonOnClose(false), closed) << "the first close";
    EXPECT_EQ(BalloonOnClose(true), std::nullopt) << "told before";
    EXPECT_EQ(StartBalloon(), (TrayBalloon{u"Q7T Gaming Mouse", u"Running."}));
}

TEST_F(TrayNoticeTest, LongTextsAreCutToTheRoomTheShellGivesWithAnEllipsis) {
    struct Case {
        std::size_t length, room;
        bool cut;
    } cases[] = {{63, 64, false}, {64, 64, true}, {300, 256, true}, {0, 64, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " in " + std::to_string(c.room));
        const std::u16string text(c.length, u'x');
        const std::u16string fitted = FitTrayText(text, c.room);
        EXPECT_LT(fitted.size(), c.room);
        if (c.cut) {
            EXPECT_EQ(fitted.back(), u'\u2026');
            EXPECT_EQ(fitted.substr(0, fitted.size() - 1), text.substr(0, fitted.size() - 1));
        } else {
            EXPECT_EQ(fitted, text);
        }
    }
    str_program_title = std::u16string(200, u'N');
    EXPECT_EQ(StartBalloon().title.size(), kBalloonTitleChars - 1);
    EXPECT_EQ(TrayTip(false).size(), kTrayTipChars - 1);
}

// The shipped English texts fit where the shell shows them, uncut.
TEST_F(TrayNoticeTest, ShippedTextsFitUncut) {
    LoadLanguage((std::filesystem::path(Q7T_TEST_DATA_DIR) / "language.xml").u16string());
    std::vector<std::pair<std::u16string, std::size_t>> shown{{TrayTip(true), kTrayTipChars},
                                                              {TrayTip(false), kTrayTipChars}};
    for (const std::optional<TrayBalloon>& b :
         {std::optional(StartBalloon()), BalloonOnShow(false), BalloonOnClose(false)}) {
        ASSERT_TRUE(b);
        shown.push_back({b->title, kBalloonTitleChars});
        shown.push_back({b->text, kBalloonTextChars});
    }
    for (const auto& [text, room] : shown) {
        SCOPED_TRACE(Narrow(text));
        EXPECT_LT(text.size(), room);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find(u'\u2026'), std::u16string::npos) << "cut";
        EXPECT_EQ(text.find(u"%s"), std::u16string::npos) << "a template left unfilled";
    }
    EXPECT_NE(TrayTip(false).find(str_program_title), std::u16string::npos) << "the tooltip names the product";
}

TEST(CloseNotice, RememberedOncePerUser) {
    CMemoryRegistry user;
    EXPECT_FALSE(CloseNoticeShown(user)) << "no key yet";
    ASSERT_TRUE(RememberCloseNotice(user));
    EXPECT_TRUE(CloseNoticeShown(user));
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    ASSERT_TRUE(user.GetValue(kUserSettingsKey, kCloseNoticeValue, type, data));
    EXPECT_EQ(type, kRegDword);
    EXPECT_EQ(data, (std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(user.OpenHandleCount(), 0u);
}

TEST(CloseNotice, ValuesThatDoNotSayShown) {
    struct Case {
        const char* what;
        std::uint32_t type;
        std::vector<std::uint8_t> data;
    } cases[] = {
        {"zero", kRegDword, {0, 0, 0, 0}},
        {"a string", kRegSz, {'1', 0}},
        {"short", kRegDword, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMemoryRegistry user;
        user.PutValue(kUserSettingsKey, kCloseNoticeValue, c.type, c.data);
        EXPECT_FALSE(CloseNoticeShown(user));
    }
    CMemoryRegistry refusing;
    refusing.denyWrites = true;
    EXPECT_FALSE(RememberCloseNotice(refusing));
    EXPECT_FALSE(CloseNoticeShown(refusing));
}

}  // namespace

namespace {

TEST_F(TrayNoticeTest, TheMenuListsTheProfilesByNameWithTheOneOnTheMouseChecked) {
    str_profile1 = u"Tab 1", str_profile2 = u"Tab 2", str_profile3 = u"Tab 3", str_profile4 = u"Tab 4";
    str_profile5 = u"Tab 5", str_config = u"Show", str_about = u"About";
    auto config = std::make_unique<ConfigInfo>();
    const char16_t* names[kProfileCount] = {u"Work", u"", u"Game", u"Old", u"Draw"};
    for (int i = 0; i < kProfileCount; ++i) {
        config->profiles[i].magic = i == 3 ? 0 : kProfileEntryMagic;  // entry 4 never set up
        SetTextField(config->profiles[i].profileName, names[i]);
    }
    struct Case {
        const char* what;
        int onMouse;
        bool connected;
    } cases[] = {{"profile 3 on the mouse", 2, true}, {"none known", -1, true}, {"mouse away", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TrayMenuItem> menu = TrayMenu(*config, c.onMouse, c.connected);
        const char16_t* texts[] = {u"Work", u"Tab 2", u"Game", u"Tab 4", u"Draw", u"Show", u"About", u"Exit"};
        const unsigned commands[] = {kCommandFirstProfile,
                                     kCommandFirstProfile + 1,
                                     kCommandFirstProfile + 2,
                                     kCommandFirstProfile + 3,
                                     kCommandFirstProfile + 4,
                                     kCommandShow,
                                     kCommandAbout,
                                     kCommandExit};
        ASSERT_EQ(menu.size(), std::size(texts));
        for (std::size_t i = 0; i < menu.size(); ++i) {
            SCOPED_TRACE(i);
            const bool profile = i < std::size_t(kProfileCount);
            EXPECT_EQ(Narrow(menu[i].text), Narrow(texts[i]));
            EXPECT_EQ(menu[i].command, commands[i]);
            EXPECT_EQ(menu[i].checked, profile && int(i) == c.onMouse);
            EXPECT_EQ(menu[i].enabled, !profile || c.connected) << "a profile is written to the mouse";
            EXPECT_EQ(menu[i].separatorBefore, menu[i].command == kCommandShow);
            EXPECT_EQ(TrayMenuProfile(menu[i].command), profile ? std::optional<int>(int(i)) : std::nullopt);
        }
    }
    EXPECT_EQ(TrayMenuProfile(kCommandFirstProfile + kProfileCount), std::nullopt);
}

}  // namespace
