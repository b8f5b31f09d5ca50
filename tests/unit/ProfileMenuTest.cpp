// A profile tab's menu on the fakes: the export to a text file and the import
// from one as the main window's controller decides them, with what it asks
// and tells.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MainWindowControllerFixture.h"
#include "TestText.h"
#include "profiles/ProfileTransfer.h"

namespace {

// Messages whose end comes from the text format are matched by their start.
void ExpectMessages(const std::vector<std::u16string>& shown, const std::vector<std::u16string>& expected,
                    bool startOnly) {
    if (!startOnly) {
        EXPECT_EQ(shown, expected);
        return;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].starts_with(expected.at(0))) << Narrow(shown[0]);
}

// Each case starts on profile 1 with its defaults saved, and no other file.
class ProfileMenuTest : public MainWindowControllerTest {
protected:
    void StartOnProfileOne() {
        files = CMemoryProfileFiles();
        std::memset(&*config, 0, sizeof *config);
        UseDefaultProfile();
        files.files[store.ProfilePath(0)] = EncodeProfileFile(*settings, 0);
    }
};

TEST_F(ProfileMenuTest, ExportWritesTheChosenFileAndTellsWhatItCouldNot) {
    const std::u16string out = u"C:\\Users\\me\\out.txt";
    struct Case {
        const char* what;
        int index;
        std::function<void()> arrange;
        std::optional<std::u16string> chosen;
        bool endMeanwhile;
        bool asked;  // the file dialog was shown
        bool written;
        std::vector<std::u16string> messages;
        bool startOnly;
    } cases[] = {
        {"the shown profile, named as its box says", 0, [] {}, out, false, true, true, {}, false},
        {"another profile, from its file",
         1,
         [&] { files.files[store.ProfilePath(1)] = EncodeProfileFile(*settings, 0); },
         out,
         false,
         true,
         true,
         {},
         false},
        {"a profile never set up", 2, [] {}, out, false, false, false, {u"Unused: 3"}, false},
        {"a profile file that cannot be read",
         3,
         [&] { files.files[store.ProfilePath(3)] = std::vector<std::uint8_t>(5, 0); },
         out,
         false,
         false,
         false,
         {u"File: " + store.ProfilePath(3)},
         false},
        {"the file dialog cancelled", 0, [] {}, std::nullopt, false, true, false, {}, false},
        {"the window ended while the dialog was open", 0, [] {}, out, true, true, false, {}, false},
        {"a file that cannot be written",
         0,
         [&] { files.openFaults[out] = FileStatus::AccessDenied; },
         out,
         false,
         true,
         false,
         {u"File: " + out},
         false},
        {"a button's macro missing from the store",
         0,
         [&] {
             settings->bindings[5].type = FunctionType::Macro;
             Current().macroIds[5] = 0x99;
         },
         out,
         false,
         true,
         true,
         {u"Left out:\nbutton "},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartOnProfileOne();
        mainView = CRecordingMainView();
        mainView.nameBox = u"From the box";
        mainView.chosenPath = c.chosen;
        CMainWindowController fresh{mainView, store, writer, registry, files, device};
        if (c.endMeanwhile) mainView.during = [&] { fresh.SetEnded(); };
        c.arrange();
        fresh.ExportProfile(c.index);

        EXPECT_EQ(files.files.contains(out), c.written);
        if (c.written) {
            const std::string text(files.files[out].begin(), files.files[out].end());
            EXPECT_EQ(text.find("From the box") != std::string::npos, c.index == 0) << text;
        }
        ExpectMessages(mainView.messages, c.messages, c.startOnly);
        ASSERT_EQ(mainView.textDialogs.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_TRUE(mainView.textDialogs[0].first) << "a dialog to save";
            EXPECT_EQ(mainView.textDialogs[0].second,
                      u"Profile" + std::u16string(1, char16_t(u'1' + c.index)) + u".txt");
        }
        EXPECT_TRUE(mainView.notices.empty());
    }
}

TEST_F(ProfileMenuTest, ImportReplacesTheChosenProfileOnceConfirmed) {
    const std::u16string in = u"C:\\Users\\me\\in.txt";
    // The settings key exists once the program has started.
    registry.PutValue(kSettingsKey, u"ConfigInfo", kRegBinary, std::vector<std::uint8_t>(sizeof(ConfigInfo)));
    // The text of a profile with DPI 1500 alone that switches by game.exe.
    settings->dpiLevels[0] = 1500;
    settings->dpiLevels[1] = 0;
    settings->dpiLevels[2] = 0;
    Current().autoSwitch = 1;
    SetTextField(Current().programName, u"game.exe");
    std::u16string problem;
    std::optional<ProfileExport> exported = ExportProfileText(store, registry, files, 0, problem);
    ASSERT_TRUE(exported);
    const std::vector<std::uint8_t> good(exported->text.begin(), exported->text.end());
    const std::string wrong = "no such setting\n";
    struct Case {
        const char* what;
        int index;
        std::optional<std::vector<std::uint8_t>> file;  // nothing: no such file
        std::function<void()> arrange;
        bool confirm;
        bool endMeanwhile;
        int questions;
        bool replaced;
        std::vector<std::u16string> messages;
        bool startOnly;
    } cases[] = {
        {"into the shown profile", 0, good, [] {}, true, false, 1, true, {}, false},
        {"into another profile", 2, good, [] {}, true, false, 1, true, {}, false},
        {"refused when asked", 2, good, [] {}, false, false, 1, false, {}, false},
        {"the window ended while the file dialog was open", 2, good, [] {}, true, true, 0, false, {}, false},
        {"a file that cannot be read", 2, std::nullopt, [] {}, true, false, 0, false, {u"File: " + in}, false},
        {"a text with a wrong line",
         2,
         std::vector<std::uint8_t>(wrong.begin(), wrong.end()),
         [] {},
         true,
         false,
         0,
         false,
         {u"Text: line 1: "},
         true},
        {"a profile whose file cannot be stored",
         2,
         good,
         [&] { files.openFaults[store.ProfilePath(2)] = FileStatus::AccessDenied; },
         true,
         false,
         1,
         false,
         {u"File: " + store.ProfilePath(2)},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartOnProfileOne();
        if (c.file) files.files[in] = *c.file;
        mainView = CRecordingMainView();
        mainView.chosenPath = in;
        mainView.confirm = c.confirm;
        log.clear();
        CMainWindowController fresh{mainView, store, writer, registry, files, device};
        if (c.endMeanwhile) mainView.during = [&] { fresh.SetEnded(); };
        c.arrange();
        fresh.ImportProfile(c.index, 0x700);

        ExpectMessages(mainView.messages, c.messages, c.startOnly);
        EXPECT_EQ(mainView.importQuestions, c.questions);
        ASSERT_EQ(mainView.textDialogs.size(), 1u);
        EXPECT_FALSE(mainView.textDialogs[0].first) << "a dialog to open";
        const bool intoShown = c.index == 0;
        EXPECT_EQ(settings->dpiLevels[0].get() == 1500, c.replaced && intoShown) << "the edited settings";
        EXPECT_EQ(mainView.autoSwitch, c.replaced && intoShown) << "the box shows the shown profile";
        EXPECT_EQ(mainView.redraws, c.replaced && intoShown ? 1 : 0);
        if (c.messages.empty()) {
            EXPECT_EQ(config->profiles[c.index].autoSwitch.get(), c.replaced ? 1u : 0u);
        }
        if (!intoShown) {
            EXPECT_EQ(files.files.contains(store.ProfilePath(c.index)), c.replaced);
        }
        EXPECT_FALSE(Wrote()) << "the mouse gets it at the next Apply";
    }
}

}  // namespace
