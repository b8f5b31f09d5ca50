// The profiles of the notification menu and the fallback of the automatic
// switch, through the main window's controller on the fakes: a profile chosen
// from the menu is shown and applied once the page's edits are settled, and
// the fallback profile comes back once a listed program left the front.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MainWindowControllerFixture.h"
#include "app/ForegroundSwitch.h"
#include "platform/ByteOrder.h"

namespace {

class TrayProfilesTest : public MainWindowControllerTest {
protected:
    void SetUp() override {
        MainWindowControllerTest::SetUp();
        for (int i = 0; i < 3; ++i) files.files[store.ProfilePath(i)] = ProfileFile(1000 * (i + 1), u"P");
        registry.PutValue(kSettingsKey, u"FirstRun", kRegBinary, {1, 0, 0, 0});
        controller.LoadProfiles();
        mainView.RefreshControls();
        ASSERT_EQ(store.CurrentProfile(), 0);
        // Profile 2 follows game.exe; a switch reads the stored table.
        config->profiles[1].autoSwitch = 1;
        SetTextField(config->profiles[1].programName, u"game.exe");
        ASSERT_TRUE(store.SaveConfigInfo());
        log.clear();
    }
    long Count(const std::string& prefix) const {
        std::vector<std::string> lines = Lines();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    std::uint32_t FileDpi(int index) { return ReadLE32(files.files[store.ProfilePath(index)].data() + 22012); }
};

TEST_F(TrayProfilesTest, AProfileChosenFromTheMenuIsShownAndAppliedWithProgress) {
    struct Case {
        const char* what;
        bool edited;  // the page holds an edit of profile 1 (DPI 1500)
        EditsAnswer answer;
        int chosen;
        int shownAfter;
        long writes;  // the writes that reached the mouse
        std::uint32_t firstFileDpi;  // profile 1's file afterwards
    } cases[] = {
        {"another profile, no edits", false, EditsAnswer::Cancel, 2, 2, 1, 1000},
        {"the shown profile, no edits: applied again", false, EditsAnswer::Cancel, 0, 0, 1, 1000},
        {"edits kept by the user: nothing happens", true, EditsAnswer::Cancel, 2, 0, 0, 1000},
        {"edits applied, then the other profile", true, EditsAnswer::Apply, 2, 2, 2, 1500},
        {"edits discarded, then the other profile", true, EditsAnswer::Discard, 2, 2, 1, 1000},
        {"edits of the profile chosen applied once", true, EditsAnswer::Apply, 0, 0, 1, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files.files[store.ProfilePath(0)] = ProfileFile(1000, u"P");
        mainView.editsAnswer = EditsAnswer::Discard;
        controller.SelectProfile(0);
        mainView.editQuestions.clear();
        if (c.edited) settings->dpiLevels[0] = 1500;
        mainView.editsAnswer = c.answer;
        log.clear();
        controller.ChooseProfile(c.chosen);
        EXPECT_EQ(mainView.editQuestions.size(), c.edited ? 1u : 0u);
        EXPECT_EQ(store.CurrentProfile(), c.shownAfter);
        EXPECT_TRUE(mainView.marked[std::size_t(c.shownAfter)]);
        EXPECT_EQ(Count("setting 12"), c.writes);
        EXPECT_EQ(Count("progress-open"), c.writes) << "each write shows the Apply button's progress";
        EXPECT_EQ(FileDpi(0), c.firstFileDpi);
        if (c.writes > 0) {
            EXPECT_EQ(controller.ProfileOnMouse(), c.shownAfter);
            EXPECT_EQ(mainView.onMouse, c.shownAfter) << "the selector of the profile on the mouse";
            EXPECT_EQ(controller.LastWriteResult(), LastWrite::Written);
        }
    }
}

TEST_F(TrayProfilesTest, TheMouseMarkFollowsWritesNotTheProfileShown) {
    EXPECT_EQ(mainView.onMouse, 0) << "at start-up the profile the table marks current";
    controller.SelectProfile(2);
    EXPECT_EQ(store.CurrentProfile(), 2);
    EXPECT_EQ(controller.ProfileOnMouse(), 0) << "shown, not applied";
    controller.Apply();
    EXPECT_EQ(controller.ProfileOnMouse(), 2);
    EXPECT_EQ(mainView.onMouse, 2);
    device.present = false;
    controller.SelectProfile(1);
    controller.Apply();
    EXPECT_EQ(controller.ProfileOnMouse(), 2) << "a write that failed leaves the mark";
    EXPECT_EQ(controller.LastWriteResult(), LastWrite::Failed);
}

TEST_F(TrayProfilesTest, TheFallbackComesBackOnceTheListedProgramLeftTheFront) {
    struct Tick {
        const char16_t* front;
        bool dialogOpen;
        int currentAfter;
        bool writes;
    };
    struct Case {
        const char* what;
        std::optional<int> fallback;
        std::vector<Tick> ticks;
    } cases[] = {
        {"off: the listed profile stays",
         std::nullopt,
         {{u"game.exe", false, 1, true}, {u"explorer.exe", false, 1, false}}},
        {"on: back to profile 3",
         2,
         {{u"explorer.exe", false, 0, false},
          {u"game.exe", false, 1, true},
          {u"explorer.exe", false, 2, true},
          {u"explorer.exe", false, 2, false}}},
        {"on: held under a dialog, made after it",
         2,
         {{u"game.exe", false, 1, true}, {u"explorer.exe", true, 1, false}, {u"explorer.exe", false, 2, true}}},
        {"back to profile 1", 0, {{u"game.exe", false, 1, true}, {u"explorer.exe", false, 0, true}}},
        {"the fallback already shown: no write",
         1,
         {{u"game.exe", false, 1, true}, {u"explorer.exe", false, 1, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetController();
        controller.LoadProfiles();
        controller.SelectProfile(0);
        ASSERT_TRUE(controller.SetFallbackProfile(c.fallback));
        int tick = 0;
        for (const Tick& t : c.ticks) {
            SCOPED_TRACE(++tick);
            log.clear();
            controller.FollowForegroundProgram(t.front, t.dialogOpen);
            EXPECT_EQ(store.CurrentProfile(), t.currentAfter);
            EXPECT_EQ(Count("setting 12") > 0, t.writes);
            EXPECT_EQ(Count("progress-open"), 0) << "the user did not ask";
        }
    }
}

TEST_F(TrayProfilesTest, TheFallbackIsStoredUnderTheProgramsKey) {
    EXPECT_EQ(controller.FallbackProfile(), std::nullopt) << "off by default";
    ASSERT_TRUE(controller.SetFallbackProfile(3));
    ResetController();
    controller.LoadProfiles();
    EXPECT_EQ(controller.FallbackProfile(), 3);
    ASSERT_TRUE(controller.SetFallbackProfile(std::nullopt));
    EXPECT_EQ(LoadFallbackProfile(registry), std::nullopt);
}

}  // namespace
