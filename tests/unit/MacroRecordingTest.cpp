// How a recording from the keyboard starts and stops: Pause ends it, and
// neither it nor the release of the key that started it is recorded.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "MacroRows.h"
#include "keys/KeyNames.h"
#include "macros/MacroEditor.h"
#include "platform/fake/MemoryRegistry.h"

namespace {

using namespace macro_rows;

constexpr KeyReport Press(std::uint32_t vk) { return {vk, 0}; }
constexpr KeyReport Release(std::uint32_t vk) { return {vk, kKeyReleaseFlag}; }

}  // namespace

TEST(RecordingSteps, PauseStopsAndReleasesNeedTheirPress) {
    struct Case {
        KeyReport report;
        bool pressTaken;
        RecordingStep step;
    };
    const Case cases[] = {
        {Press(kA), false, RecordingStep::Take},
        {Release(kA), true, RecordingStep::Take},
        {Release(kA), false, RecordingStep::Skip},  // held since before the recording
        {Press(kStopRecordingKey), false, RecordingStep::Stop},
        {Press(kStopRecordingKey), true, RecordingStep::Stop},
        {Release(kStopRecordingKey), true, RecordingStep::Skip},
        {Release(kStopRecordingKey), false, RecordingStep::Skip},
        {Press(kRecordedLeftButton), false, RecordingStep::Take},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepForReport(c.report, c.pressTaken), c.step)
            << c.report.code << " " << c.report.flags << " " << c.pressTaken;
}

// Started with Space on the record button and stopped with Pause: the macro
// holds only the keys typed between.
TEST(RecordingSteps, AKeyboardRecordingHoldsOnlyTheKeysBetweenStartAndStop) {
    constexpr std::uint32_t kSpace = 0x20;
    CMemoryRegistry registry;
    KeyReport lastKey;
    ASSERT_TRUE(SaveMacro(registry, MacroRecord::Build(0x10, u"m", 1, {EvDown(kC)})));
    MacroEditor editor{registry, lastKey};
    editor.Initialise();
    editor.SetNoDelay(true);
    editor.ToggleRecording();
    const std::pair<KeyReport, bool> reports[] = {
        {Release(kSpace), false},  // the release of the Space that started it
        {Press(kA), true},
        {Release(kA), true},
        {Press(kB), true},
        {Release(kB), true},
        {Press(kStopRecordingKey), true},
        {Release(kStopRecordingKey), false},
    };
    for (auto [report, changes] : reports) EXPECT_EQ(editor.OnKeyReport(report, 100), changes) << report.code;
    EXPECT_FALSE(editor.Recording());
    EXPECT_EQ(editor.Buttons(), ButtonMode::All);
    const std::optional<MacroRecord> stored = LoadMacro(registry, 0x10);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Events(), (std::vector<std::uint32_t>{EvDown(kA), EvUp(kA), EvDown(kB), EvUp(kB)}));
}
