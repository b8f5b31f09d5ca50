// What a program-action event from the mouse does: the decoding of the event
// word and the action chosen from the binding's target path.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/EventActions.h"
#include "device/FunctionTypes.h"
#include "localization/TextTable.h"

namespace {

class RecordingRunner : public IEventActionRunner {
public:
    bool PlaySoundFile(const std::u16string& path) override { return Called(u"sound " + path); }
    bool Open(const std::u16string& path) override { return Called(u"open " + path); }
    bool Run(const std::string& command) override {
        return Called(u"run " + std::u16string(command.begin(), command.end()));
    }
    std::vector<std::u16string> calls;
    bool fails = false;  // every action fails, as a missing target does

private:
    bool Called(std::u16string call) {
        calls.push_back(std::move(call));
        return !fails;
    }
};

std::unique_ptr<DeviceSettings> SettingsWithPath(int button, std::u16string_view path) {
    auto settings = std::make_unique<DeviceSettings>();
    ResetToDefaults(*settings);
    SetTextField(settings->bindings[button].data.action.targetPath, path);
    return settings;
}

TEST(EventActions, ChoosesTheActionOfTheEventWord) {
    const std::u16string spaced = u"C:\\My Music\\ding.wav";
    const std::u16string plain = u"C:\\Tools\\calc.exe";
    struct Case {
        std::uint32_t word;
        int button;  // whose path is set
        std::u16string path;
        std::vector<std::u16string> calls;
    };
    const Case cases[] = {
        // Kind 0xD0 opens the path as it is, 0xE0 and 0xF0 quote a path with a space.
        {0x4000D300, 3, spaced, {u"open C:\\My Music\\ding.wav"}},
        {0x4000E300, 3, spaced, {u"open \"C:\\My Music\\ding.wav\""}},
        {0x4000F300, 3, spaced, {u"open \"C:\\My Music\\ding.wav\""}},
        {0x4000E300, 3, plain, {u"open C:\\Tools\\calc.exe"}},
        {0x4000C300, 3, spaced, {u"sound C:\\My Music\\ding.wav"}},
        {0x4000D000, 0, plain, {u"open C:\\Tools\\calc.exe"}},
        {0x4000D600, 6, plain, {u"open C:\\Tools\\calc.exe"}},
        // Other bits of the word do not matter.
        {0xC000D3FF, 3, plain, {u"open C:\\Tools\\calc.exe"}},
        // The screenshots run their command and nothing else, whatever is bound.
        {0x4000C900, 0, plain, {u"run GrabView.exe -t desktop -p"}},
        {0x4000CA00, 0, plain, {u"run GrabView.exe -t window -p"}},
        {0x4000CB00, 0, plain, {u"run GrabView.exe -t region -p"}},
        // Not a program-action event: bit 30, 15 or 14 clear.
        {0x0000D300, 3, plain, {}},
        {0x40005300, 3, plain, {}},
        {0x40009300, 3, plain, {}},
        // An empty path does nothing.
        {0x4000C300, 3, u"", {}},
        {0x4000E300, 3, u"", {}},
        // The path of another button does not count.
        {0x4000D200, 3, plain, {}},
        // Button numbers 7, 8 and 12..15 do nothing.
        {0x4000C700, 6, plain, {}},
        {0x4000D800, 6, plain, {}},
        {0x4000CC00, 0, plain, {}},
        {0x4000DF00, 0, plain, {}},
    };
    for (const Case& c : cases) {
        auto settings = SettingsWithPath(c.button, c.path);
        RecordingRunner runner;
        PerformEventAction(ChooseEventAction(c.word, *settings), runner);
        EXPECT_EQ(runner.calls, c.calls) << std::hex << c.word;
    }
}

TEST(EventActions, AnActionThatCannotBeDoneIsToldWithItsButtonAndTarget) {
    const std::u16string saved[] = {str_action_failed, str_screenshot_screen};
    str_action_failed = u"Button %s: %s failed";
    str_screenshot_screen = u"Full screen";
    struct Case {
        std::uint32_t word;
        int button;
        std::u16string path;
        bool performed;  // what PerformEventAction says
        std::u16string text;  // when it failed
        int screenshotOn = -1;  // the button bound to the whole-screen screenshot
    } cases[] = {
        {0x4000C300, 3, u"C:\\gone.wav", false, u"Button 4: C:\\gone.wav failed"},
        {0x4000F000, 0, u"C:\\No Folder", false, u"Button 1: C:\\No Folder failed"},
        {0x4000D600, 6, u"C:\\%s.exe", false, u"Button 7: C:\\%s.exe failed"},
        // A screenshot names its button as the others do, and the screenshot for the program.
        {0x4000C900, 0, u"", false, u"Button 6: Full screen failed", 5},
        {0x4000C900, 0, u"", false, u"Button 2: Full screen failed", 1},
        // Nothing to do is not a failure.
        {0x4000C300, 3, u"", true, u""},
        {0x0000D300, 3, u"C:\\x.exe", true, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.word));
        auto settings = SettingsWithPath(c.button, c.path);
        if (c.screenshotOn >= 0) settings->bindings[c.screenshotOn].type = FunctionType::ScreenshotScreen;
        RecordingRunner runner;
        runner.fails = true;
        EventAction action = ChooseEventAction(c.word, *settings);
        EXPECT_EQ(PerformEventAction(action, runner), c.performed);
        if (!c.performed) {
            EXPECT_EQ(EventActionFailureText(c.word, action, *settings), c.text);
        }
        runner.fails = false;
        EXPECT_TRUE(PerformEventAction(action, runner));
    }
    str_action_failed = saved[0];
    str_screenshot_screen = saved[1];
}

TEST(EventActions, TheTargetPathIsTakenWhateverTheBindingsType) {
    // The mouse reports what it was told at the last write; the program reads
    // the path of the profile being edited without looking at the type.
    auto settings = SettingsWithPath(4, u"D:\\a.exe");
    settings->bindings[4].type = 1;
    EXPECT_EQ(ChooseEventAction(0x4000D400, *settings), (EventAction{EventActionKind::Open, u"D:\\a.exe", {}}));
}

TEST(EventActions, AFullLengthPathIsReadUpToItsField) {
    auto settings = std::make_unique<DeviceSettings>();
    ResetToDefaults(*settings);
    // A field with no terminator yields all 260 units, never more.
    for (char16_t& c : settings->bindings[2].data.action.targetPath) c = u'x';
    EventAction action = ChooseEventAction(0x4000D200, *settings);
    EXPECT_EQ(action.target, std::u16string(kTextFieldChars, u'x'));
}

}  // namespace
