#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "MacroRows.h"
#include "TestText.h"
#include "keys/KeyNames.h"
#include "macros/MacroEditor.h"
#include "platform/fake/MemoryRegistry.h"

namespace {

using namespace macro_rows;

constexpr KeyReport Press(std::uint32_t vk) { return {vk, 0}; }
constexpr KeyReport Release(std::uint32_t vk) { return {vk, kKeyReleaseFlag}; }

std::vector<std::uint32_t> Kinds(const std::vector<EventRow>& rows) {
    std::vector<std::uint32_t> kinds;
    for (const EventRow& row : rows) kinds.push_back(row.kind);
    return kinds;
}

// A store and an editor over it, with a last-key memory of its own so that
// the tests do not depend on each other's order.
struct EditorFixture : ::testing::Test {
    CMemoryRegistry registry;
    KeyReport lastKey;
    MacroEditor editor{registry, lastKey};

    void Store(std::uint32_t id, std::u16string name, std::uint32_t repeat, std::vector<std::uint32_t> events) {
        ASSERT_TRUE(SaveMacro(registry, MacroRecord::Build(id, name, repeat, events)));
    }
    std::optional<MacroRecord> Stored(std::uint32_t id) { return LoadMacro(registry, id); }
    std::vector<std::uint32_t> StoredEvents(std::uint32_t id) {
        auto r = Stored(id);
        return r ? r->Events() : std::vector<std::uint32_t>{};
    }
    // Records the reports at the given tick counts into the selected macro.
    void Record(std::initializer_list<std::pair<KeyReport, std::uint32_t>> reports) {
        editor.ToggleRecording();
        for (auto [report, tick] : reports) editor.OnKeyReport(report, tick);
        editor.ToggleRecording();
    }
};

TEST(MacroIdentifiers, NewOnesAreNeverZeroNorTaken) {
    std::vector<std::uint32_t> held = {0x000005, 0x000006, 0xFFFFFF, 0x000001};
    auto taken = [&](std::uint32_t id) { return std::find(held.begin(), held.end(), id) != held.end(); };
    struct Case {
        std::uint32_t tick;
        std::uint32_t id;
    } cases[] = {
        {0x12000007, 0x000007},  // the low 24 bits
        {0x01000005, 0x000007},  // 5 and 6 are held
        {0x05000000, 0x000002},  // 0 is no macro, 1 is held
        {0x00FFFFFF, 0x000002},  // wraps past 0 and 1
    };
    for (const Case& c : cases) EXPECT_EQ(NewMacroIdentifier(c.tick, taken), c.id) << std::hex << c.tick;
}

TEST_F(EditorFixture, RecordingGivesPressPauseRelease) {
    Store(0x10, u"m", 1, {EvDown(kC)});
    editor.Initialise();
    Record({{Press(kA), 1000}, {Press(kA), 1100}, {Press(kA), 1200}, {Release(kA), 1250}});
    // A held key's repeats are one press; the first key gets no pause before it.
    EXPECT_EQ(editor.Rows(), (std::vector<EventRow>{Down(kA), Pause(250), Up(kA)}));
    EXPECT_EQ(StoredEvents(0x10), (std::vector<std::uint32_t>{EvDown(kA), EvPause(250), EvUp(kA)}));
    EXPECT_EQ(editor.Buttons(), ButtonMode::All);
}

TEST_F(EditorFixture, RecordingWithoutPausesAndTheRepeatFilterAcrossRecordings) {
    Store(0x10, u"m", 1, {EvDown(kC)});
    editor.Initialise();
    editor.SetNoDelay(true);
    Record({{Press(kA), 1000}, {Release(kA), 1500}, {Press(kB), 2000}});
    EXPECT_EQ(Kinds(editor.Rows()), (std::vector<std::uint32_t>{ROW_DOWN, ROW_UP, ROW_DOWN}));
    // The next recording starts with B held: neither its repeat nor its release is taken.
    Record({{Press(kB), 3000}, {Release(kB), 3100}, {Press(kA), 3200}});
    EXPECT_EQ(editor.Rows(), std::vector<EventRow>{Down(kA)});
}

TEST_F(EditorFixture, TheRecordingTakes159KeyReports) {
    Store(0x10, u"m", 1, {EvDown(kC)});
    editor.Initialise();
    editor.SetNoDelay(true);
    editor.ToggleRecording();
    for (int i = 0; i < 170; ++i) editor.OnKeyReport(i % 2 ? Release(kA) : Press(kA), 100 + i);
    EXPECT_EQ(editor.RecordedKeys(), kMaxRecordedKeys);
    EXPECT_EQ(editor.Rows().size(), std::size_t(kMaxRecordedKeys));
    editor.ToggleRecording();
    EXPECT_EQ(Stored(0x10)->EventCount(), std::size_t(kMaxRecordedKeys));
}

TEST_F(EditorFixture, ASinglePressIsStoredAsSuchAndShownAsOnce) {
    Store(0x10, u"m", 4, {EvDown(kC), EvUp(kC)});
    editor.Initialise();
    editor.SetRepeatField(u"4");
    Record({{Press(kA), 1000}});
    EXPECT_EQ(Stored(0x10)->RepeatCount(), kSingleKeyRepeat);
    MacroEditor again(registry, lastKey);
    again.Initialise();
    EXPECT_EQ(again.RepeatField(), u"1");
    EXPECT_EQ(again.Rows(), std::vector<EventRow>{Down(kA)});
}

TEST_F(EditorFixture, DeletingAKeyBetweenPausesMergesThemOnTheSave) {
    Store(0x10, u"m", 1, {EvDown(kA), EvPause(100), EvDown(kB), EvPause(200), EvUp(kA)});
    editor.Initialise();
    editor.SelectRow(2);
    ASSERT_TRUE(editor.DeleteSelectedRow());
    EXPECT_EQ(StoredEvents(0x10), (std::vector<std::uint32_t>{EvDown(kA), EvPause(300), EvUp(kA)}));
    EXPECT_EQ(editor.Rows(), (std::vector<EventRow>{Down(kA), Pause(300), Up(kA)}));
}

TEST_F(EditorFixture, DeletingTheOnlyRowKeepsTheStoredRecord) {
    Store(0x10, u"m", 1, {EvDown(kA)});
    editor.Initialise();
    editor.SelectRow(0);
    ASSERT_TRUE(editor.DeleteSelectedRow());
    EXPECT_TRUE(editor.Rows().empty());
    EXPECT_EQ(StoredEvents(0x10), std::vector<std::uint32_t>{EvDown(kA)});
    editor.SelectRow(-1);
    EXPECT_FALSE(editor.DeleteSelectedRow());
}

TEST_F(EditorFixture, InsertingAPause) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> events;
        int selected;
        std::u16string typed;
        std::vector<std::uint32_t> stored;
    } cases[] = {
        {"first row selected", {EvDown(kA), EvUp(kA)}, 0, u"100", {EvDown(kA), EvUp(kA)}},
        {"above is a pause", {EvDown(kA), EvPause(200), EvUp(kA)}, 2, u"100", {EvDown(kA), EvPause(300), EvUp(kA)}},
        {"selected is a pause", {EvDown(kA), EvUp(kA), EvPause(200)}, 2, u"100", {EvDown(kA), EvUp(kA), EvPause(300)}},
        {"between keys", {EvDown(kA), EvUp(kA)}, 1, u"100", {EvDown(kA), EvPause(100), EvUp(kA)}},
        {"capped",
         {EvDown(kA), EvPause(327000), EvUp(kA)},
         2,
         u"1000",
         {EvDown(kA), EvPause(kMaxMergedDelay), EvUp(kA)}},
        {"not a number", {EvDown(kA), EvUp(kA)}, 1, u"1x", {EvDown(kA), EvUp(kA)}},
        {"empty is 0", {EvDown(kA), EvUp(kA)}, 1, u"", {EvDown(kA), EvPause(0), EvUp(kA)}},
        {"24 bits", {EvDown(kA), EvUp(kA)}, 1, u"16777217", {EvDown(kA), EvPause(1), EvUp(kA)}},
    };
    for (const Case& c : cases) {
        Store(0x10, u"m", 1, c.events);
        editor.Initialise();
        editor.SelectRow(c.selected);
        editor.BeginInsert();
        EXPECT_EQ(editor.Buttons(), ButtonMode::None);
        editor.ChooseInsertPause();
        EXPECT_STREQ(editor.HintKey(), "str_macro_msg2");
        EXPECT_FALSE(editor.CaptureMode());
        editor.SetValueField(c.typed);
        editor.Confirm();
        EXPECT_EQ(StoredEvents(0x10), c.stored) << c.what;
        EXPECT_EQ(editor.Stage(), EditStage::Idle);
        EXPECT_EQ(editor.HintKey(), nullptr);
        EXPECT_EQ(editor.Buttons(), ButtonMode::All);
    }
}

TEST_F(EditorFixture, InsertingAKeyAddsPressAndReleaseBeforeTheSelection) {
    Store(0x10, u"m", 1, {EvDown(kA), EvUp(kA)});
    editor.Initialise();
    editor.SelectRow(1);
    editor.BeginInsert();
    editor.ChooseInsertKey();
    EXPECT_TRUE(editor.KeyReportingWanted());
    EXPECT_TRUE(editor.OnKeyReport(Press(kB), 10));
    EXPECT_EQ(editor.ValueField(), LookupKeyName(kB));
    EXPECT_EQ(editor.CapturedKey(), kB);
    editor.Confirm();
    EXPECT_FALSE(editor.KeyReportingWanted());
    EXPECT_EQ(StoredEvents(0x10), (std::vector<std::uint32_t>{EvDown(kA), EvDown(kB), EvUp(kB), EvUp(kA)}));
    EXPECT_EQ(editor.SelectedRow(), 2);
    // A capture does not count as an accepted key.
    EXPECT_EQ(lastKey, KeyReport{});
}

TEST_F(EditorFixture, ModifyingRows) {
    struct Case {
        const char* what;
        int selected;
        std::optional<KeyReport> key;
        std::u16string typed;
        std::vector<std::uint32_t> stored;
    } cases[] = {
        {"key row takes the captured key", 0, Press(kB), u"", {EvDown(kB), EvPause(50), EvUp(kA)}},
        {"release row keeps its kind", 2, Release(kC), u"", {EvDown(kA), EvPause(50), EvUp(kC)}},
        {"no key captured", 0, {}, u"", {EvDown(kA), EvPause(50), EvUp(kA)}},
        {"pause", 1, {}, u"75", {EvDown(kA), EvPause(75), EvUp(kA)}},
        {"pause too long", 1, {}, u"20000000", {EvDown(kA), EvPause(0xFFFFFF), EvUp(kA)}},
        {"negative pause", 1, {}, u"-5", {EvDown(kA), EvPause(0xFFFFFF), EvUp(kA)}},
        {"pause not a number", 1, {}, u"abc", {EvDown(kA), EvPause(50), EvUp(kA)}},
    };
    for (const Case& c : cases) {
        Store(0x10, u"m", 1, {EvDown(kA), EvPause(50), EvUp(kA)});
        editor.Initialise();
        editor.SelectRow(c.selected);
        editor.BeginModify();
        EXPECT_STREQ(editor.HintKey(), "str_macro_msg4");
        EXPECT_EQ(editor.Buttons(), ButtonMode::None);
        if (c.key) editor.OnKeyReport(*c.key, 10);
        if (!c.typed.empty()) editor.SetValueField(c.typed);
        editor.Confirm();
        EXPECT_EQ(StoredEvents(0x10), c.stored) << c.what;
        EXPECT_FALSE(editor.CaptureMode());
    }
}

TEST_F(EditorFixture, ModifyWithoutASelectedRowLeavesTheButtons) {
    Store(0x10, u"m", 1, {EvDown(kA)});
    editor.Initialise();
    editor.SelectRow(-1);
    editor.BeginModify();
    EXPECT_EQ(editor.Buttons(), ButtonMode::All);
    EXPECT_FALSE(editor.CaptureMode());
    editor.Confirm();
    EXPECT_EQ(editor.Stage(), EditStage::Idle);
}

// Recording, capture, edit stage and enabled buttons are four states, not
// one: a page switch (StopAndSave) ends a capture and enables the buttons but
// leaves an insert or a modify under way, a modify without a selected row
// leaves the buttons enabled, another macro's selection leaves an edit as it
// is, and OK ends an edit but not a recording.
TEST_F(EditorFixture, RecordingCaptureStageAndButtonsMoveApart) {
    enum Step { Record, Insert, ChooseKey, Modify, Ok, NoRowSelected, SelectOther, SwitchPage };
    struct State {
        bool recording, capture;
        EditStage stage;
        ButtonMode buttons;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        State after;
    } cases[] = {
        {"a page switch during a key insert",
         {Insert, ChooseKey, SwitchPage},
         {false, false, EditStage::InsertKey, ButtonMode::All}},
        {"the key choice again after the switch",
         {Insert, ChooseKey, SwitchPage, ChooseKey},
         {false, true, EditStage::InsertKey, ButtonMode::All}},
        {"a recording started while a key is captured",
         {Insert, ChooseKey, SwitchPage, ChooseKey, Record},
         {true, true, EditStage::InsertKey, ButtonMode::RecordOnly}},
        {"another macro selected during a key insert",
         {Insert, ChooseKey, SelectOther},
         {false, true, EditStage::InsertKey, ButtonMode::None}},
        {"a recording started during a modify without a row",
         {NoRowSelected, Modify, Record},
         {true, false, EditStage::ModifyNothing, ButtonMode::RecordOnly}},
        {"OK of that modify", {NoRowSelected, Modify, Record, Ok}, {true, false, EditStage::Idle, ButtonMode::All}},
        {"a page switch after a recording ended by another selection",
         {Record, SelectOther, SwitchPage},
         {false, false, EditStage::Idle, ButtonMode::All}},
    };
    Store(0x10, u"a", 1, {EvDown(kA), EvPause(50), EvUp(kA)});
    Store(0x20, u"b", 1, {EvDown(kB)});
    for (const Case& c : cases) {
        MacroEditor page(registry, lastKey);
        page.Initialise();
        int first = page.Macros()[0].identifier == 0x10 ? 0 : 1;
        page.SelectMacro(first);
        for (Step step : c.steps) {
            switch (step) {
            case Record: page.ToggleRecording(); break;
            case Insert: page.BeginInsert(); break;
            case ChooseKey: page.ChooseInsertKey(); break;
            case Modify: page.BeginModify(); break;
            case Ok: page.Confirm(); break;
            case NoRowSelected: page.SelectRow(-1); break;
            case SelectOther: page.SelectMacro(1 - first); break;
            case SwitchPage: page.StopAndSave(); break;
            }
        }
        EXPECT_EQ(page.Recording(), c.after.recording) << c.what;
        EXPECT_EQ(page.CaptureMode(), c.after.capture) << c.what;
        EXPECT_EQ(page.KeyReportingWanted(), c.after.recording || c.after.capture) << c.what;
        EXPECT_EQ(page.Stage(), c.after.stage) << c.what;
        EXPECT_EQ(page.Buttons(), c.after.buttons) << c.what;
    }
}

TEST_F(EditorFixture, SelectingAnotherMacroWhileRecordingSavesIntoTheRecordedOne) {
    Store(0x10, u"first", 1, {EvDown(kC)});
    Store(0x20, u"second", 1, {EvDown(kB), EvUp(kB)});
    editor.Initialise();
    int first = editor.Macros()[0].identifier == 0x10 ? 0 : 1;
    editor.SelectMacro(first);
    editor.ToggleRecording();
    editor.OnKeyReport(Press(kA), 1000);
    editor.OnKeyReport(Release(kA), 1040);
    editor.SelectMacro(1 - first);
    EXPECT_FALSE(editor.Recording());
    EXPECT_EQ(editor.Buttons(), ButtonMode::RecordOnly);
    EXPECT_EQ(StoredEvents(0x10), (std::vector<std::uint32_t>{EvDown(kA), EvPause(40), EvUp(kA)}));
    EXPECT_EQ(StoredEvents(0x20), (std::vector<std::uint32_t>{EvDown(kB), EvUp(kB)}));
    EXPECT_EQ(editor.Rows(), (std::vector<EventRow>{Down(kB), Up(kB)}));
}

// An empty macro shown after one with a repeat count must not keep that
// count: recorded into, it would be saved with the other macro's repeats.
TEST_F(EditorFixture, SelectingAMacroWithoutEventsShowsARepeatOfOne) {
    Store(0x10, u"Seven times", 7, {MakeMacroEvent(EV_KEY_DOWN, 0x41), MakeMacroEvent(EV_KEY_UP, 0x41)});
    editor.Initialise();
    ASSERT_EQ(editor.NewMacro(0x20, u"Empty"), 1);
    editor.SelectMacro(0);
    ASSERT_EQ(editor.RepeatField(), u"7");
    editor.SelectMacro(1);
    EXPECT_EQ(editor.RepeatField(), u"1");
    Record({{Press(0x42), 0}, {Release(0x42), 100}});
    ASSERT_TRUE(Stored(0x20));
    EXPECT_EQ(Stored(0x20)->RepeatCount(), 1u);
    EXPECT_EQ(Stored(0x10)->RepeatCount(), 7u);
}

TEST_F(EditorFixture, TheRowsTheMouseKeepsAreToldOnlyForAMacroTooLongForIt) {
    struct Case {
        const char* what;
        int taps;  // press and release of A, 100 ms apart (folded into the press)
        std::optional<std::size_t> kept;
    } cases[] = {
        {"no rows", 0, std::nullopt},
        {"a short macro", 3, std::nullopt},
        {"127 taps fill the image", 127, std::nullopt},
        {"one tap more: the last press and release go", 128, 127 * 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint32_t> events;
        for (int i = 0; i < c.taps; ++i) {
            events.push_back(MakeMacroEvent(EV_KEY_DOWN, 0x41));
            events.push_back(MakeMacroEvent(EV_DELAY, 100));
            events.push_back(MakeMacroEvent(EV_KEY_UP, 0x41));
        }
        registry = CMemoryRegistry();
        if (!events.empty()) Store(0x30, u"Taps", 1, events);
        editor.Initialise();
        EXPECT_EQ(editor.RowsTheMouseKeeps(), c.kept);
    }
}

TEST_F(EditorFixture, TheRepeatCheckCorrectsAndSaves) {
    Store(0x10, u"m", 1, {EvDown(kA), EvUp(kA)});
    editor.Initialise();
    struct Case {
        std::u16string typed, shown;
        std::uint32_t stored;
    } cases[] = {{u"0", u"1", 1}, {u"abc", u"1", 1}, {u"99999", u"65534", 65533}, {u"12", u"12", 12}};
    for (const Case& c : cases) {
        editor.SetRepeatField(c.typed);
        editor.CheckRepeatField();
        EXPECT_EQ(editor.RepeatField(), c.shown) << Narrow(c.typed);
        EXPECT_EQ(Stored(0x10)->RepeatCount(), c.stored) << Narrow(c.typed);
    }
}

TEST_F(EditorFixture, DeletingMacros) {
    Store(0x10, u"a", 1, {EvDown(kA)});
    Store(0x20, u"b", 1, {EvDown(kB)});
    editor.Initialise();
    auto boundInProfiles = [](std::uint32_t id) { return id == 0x20; };
    int bound = editor.Macros()[0].identifier == 0x20 ? 0 : 1;
    editor.SelectMacro(bound);
    EXPECT_EQ(editor.DeleteSelectedMacro(boundInProfiles), DeleteMacroResult::InUse);
    EXPECT_TRUE(Stored(0x20));
    editor.SelectMacro(1 - bound);
    EXPECT_EQ(editor.DeleteSelectedMacro(boundInProfiles), DeleteMacroResult::Deleted);
    EXPECT_FALSE(Stored(0x10));
    EXPECT_EQ(editor.Macros().size(), 1u);
    EXPECT_TRUE(editor.Rows().empty());
    EXPECT_EQ(editor.DeleteSelectedMacro(boundInProfiles), DeleteMacroResult::NothingSelected);
}

TEST_F(EditorFixture, AfterADeleteTheRowAtTheSamePlaceIsLoaded) {
    Store(0x10, u"a", 1, {EvDown(kA)});
    Store(0x20, u"b", 1, {EvDown(kB), EvUp(kB)});
    editor.Initialise();
    editor.SelectMacro(0);
    std::uint32_t other = editor.Macros()[1].identifier;
    ASSERT_EQ(editor.DeleteSelectedMacro([](std::uint32_t) { return false; }), DeleteMacroResult::Deleted);
    // The other macro now sits where the deleted one was; selecting it shows
    // its events, and a recording goes into it and not into an empty list.
    editor.SelectMacro(0);
    EXPECT_EQ(editor.Rows(), LoadMacroToList(*Stored(other)).rows);
    EXPECT_FALSE(editor.Rows().empty());
}

TEST_F(EditorFixture, NewMacrosTakeAFreeIdentifierAndAreWrittenWithTheirFirstEvents) {
    Store(0x000777, u"old", 1, {EvDown(kA), EvUp(kA)});
    editor.Initialise();
    int row = editor.NewMacro(0x45000777, u"New macro");
    ASSERT_EQ(row, 1);
    std::uint32_t id = editor.Macros()[1].identifier;
    EXPECT_EQ(id, 0x000778u);
    EXPECT_TRUE(editor.Rows().empty());
    EXPECT_EQ(editor.RepeatField(), u"1");
    EXPECT_FALSE(Stored(id));
    EXPECT_EQ(editor.RenameMacro(row, u"typed"), RenameResult::NoMacro);
    Record({{Press(kB), 500}, {Release(kB), 600}});
    EXPECT_EQ(Stored(id)->Name(), u"typed");
    EXPECT_EQ(StoredEvents(0x000777), (std::vector<std::uint32_t>{EvDown(kA), EvUp(kA)}));
    // A new macro from a tick count whose low bits are 0 is not "no macro".
    EXPECT_NE(editor.Macros()[std::size_t(editor.NewMacro(0x01000000, u"N"))].identifier, 0u);
}

TEST_F(EditorFixture, TheMacroListHoldsAtMost101Rows) {
    editor.Initialise();
    for (std::uint32_t i = 0; i <= kMaxMacroRows; ++i) ASSERT_GE(editor.NewMacro(i + 1, u"m"), 0);
    EXPECT_EQ(editor.NewMacro(5000, u"m"), -1);
    EXPECT_EQ(editor.Macros().size(), kMaxMacroRows + 1);
}

TEST_F(EditorFixture, Renaming) {
    Store(0x10, u"old", 6, {EvDown(kA), EvUp(kA)});
    editor.Initialise();
    EXPECT_EQ(editor.RenameMacro(0, u"a name well beyond nineteen"), RenameResult::Saved);
    EXPECT_EQ(Stored(0x10)->Name(), u"a name well beyond ");
    EXPECT_EQ(Stored(0x10)->Events(), (std::vector<std::uint32_t>{EvDown(kA), EvUp(kA)}));
    EXPECT_EQ(Stored(0x10)->RepeatCount(), 6u);
    EXPECT_EQ(editor.RenameMacro(0, u"x"), RenameResult::Saved);
    EXPECT_EQ(Stored(0x10)->Name(), u"x");  // nothing of the longer name remains
    registry.denySetValue = true;
    EXPECT_EQ(editor.RenameMacro(0, u"y"), RenameResult::Failed);
}

TEST_F(EditorFixture, StopAndSaveEndsARecordingAndSavesOtherwiseToo) {
    Store(0x10, u"m", 1, {EvDown(kA), EvPause(5), EvPause(6), EvUp(kA)});
    editor.Initialise();
    editor.StopAndSave();  // not recording: the save still merges the pauses
    EXPECT_EQ(StoredEvents(0x10), (std::vector<std::uint32_t>{EvDown(kA), EvPause(11), EvUp(kA)}));
    editor.ToggleRecording();
    editor.OnKeyReport(Press(kB), 100);
    editor.StopAndSave();
    EXPECT_FALSE(editor.KeyReportingWanted());
    EXPECT_EQ(StoredEvents(0x10), std::vector<std::uint32_t>{EvDown(kB)});
}

TEST_F(EditorFixture, DrawnMouseButtonsCountOnlyWhileKeysAreReported) {
    Store(0x10, u"m", 1, {EvDown(kA)});
    editor.Initialise();
    EXPECT_FALSE(editor.MouseButtonReport(kRecordedLeftButton, true));
    editor.ToggleRecording();
    EXPECT_EQ(editor.MouseButtonReport(kRecordedMiddleButton, true), Press(kRecordedMiddleButton));
    EXPECT_EQ(editor.MouseButtonReport(kRecordedMiddleButton, false), Release(kRecordedMiddleButton));
}

// A whole session on one macro: new, rename, record, insert, modify, delete, repeat.
TEST_F(EditorFixture, AnEditingSession) {
    editor.Initialise();
    ASSERT_TRUE(editor.Macros().empty());
    editor.ToggleRecording();  // no macro selected
    EXPECT_FALSE(editor.Recording());

    int row = editor.NewMacro(0x2A, u"New macro");
    editor.RenameMacro(row, u"Session");
    std::uint32_t id = editor.Macros()[std::size_t(row)].identifier;
    Record({{Press(kA), 1000},
            {Release(kA), 1080},
            {Press(kRecordedLeftButton), 1200},
            {Release(kRecordedLeftButton), 1210}});
    EXPECT_EQ(StoredEvents(id), (std::vector<std::uint32_t>{EvDown(kA), EvPause(80), EvUp(kA), EvPause(120), EvDown(1),
                                                            EvPause(10), EvUp(1)}));
    // Insert C before the mouse press.
    editor.SelectRow(4);
    editor.BeginInsert();
    editor.ChooseInsertKey();
    editor.OnKeyReport(Release(kC), 1300);  // a release names the key as well
    editor.Confirm();
    // Modify the first pause, delete the pause before the mouse button.
    editor.SelectRow(1);
    editor.BeginModify();
    editor.SetValueField(u"30");
    editor.Confirm();
    editor.SelectRow(3);
    editor.DeleteSelectedRow();
    editor.SetRepeatField(u"3");
    EXPECT_EQ(StoredEvents(id), (std::vector<std::uint32_t>{EvDown(kA), EvPause(30), EvUp(kA), EvDown(kC), EvUp(kC),
                                                            EvDown(1), EvPause(10), EvUp(1)}));
    auto stored = Stored(id);
    EXPECT_EQ(stored->Name(), u"Session");
    EXPECT_EQ(stored->RepeatCount(), 3u);
    EXPECT_EQ(stored->SizeField(), 64u + 4 * 8);
}

TEST_F(EditorFixture, PastedTextReplacesTheRowsAndIsStored) {
    struct Case {
        const char* text;
        std::vector<EventRow> rows;
        std::vector<std::uint32_t> stored;
        std::uint32_t repeat;
    };
    const Case cases[] = {
        {"down B\npause 20\nup B\n", {Down(kB), Pause(20), Up(kB)}, {EvDown(kB), EvPause(20), EvUp(kB)}, 3},
        {"q7t-macro 1\r\nrepeat 7\r\ndown A\r\nup A", {Down(kA), Up(kA)}, {EvDown(kA), EvUp(kA)}, 7},
        // A key down without its up is kept as the page would record it.
        {"down C", {Down(kC)}, {EvDown(kC)}, kSingleKeyRepeat},
        // Adjacent pauses merge as on every save of the page.
        {"down A\npause 5\npause 6\nup A", {Down(kA), Pause(11), Up(kA)}, {EvDown(kA), EvPause(11), EvUp(kA)}, 3},
    };
    for (const Case& c : cases) {
        Store(0x10, u"m", 3, {EvDown(kA)});
        editor.Initialise();
        editor.SetRepeatField(u"3");
        TextError error;
        ASSERT_TRUE(editor.PasteText(c.text, error)) << c.text << ": " << error.line << " " << error.message;
        EXPECT_FALSE(editor.LastPasteCut()) << c.text;
        EXPECT_EQ(editor.Rows(), c.rows) << c.text;
        EXPECT_EQ(StoredEvents(0x10), c.stored) << c.text;
        EXPECT_EQ(Stored(0x10)->RepeatCount(), c.repeat) << c.text;
    }
}

// A paste far longer than the mouse holds is cut at once: quick, small, and told.
TEST_F(EditorFixture, AHugePasteIsCutToWhatTheMouseCanHold) {
    const struct {
        const char* what;
        const char* block;  // repeated
        int times;
        bool mouseCuts;  // what is left is still more than the mouse holds
    } cases[] = {
        {"20,000 key and pause rows", "down A\npause 30\nup A\npause 5\n", 5000, true},
        {"200,000 pauses after one key", "pause 1\n", 200000, false},
        {"a 1,000,000-line text", "up A\n", 1000000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Store(0x10, u"m", 1, {EvDown(kA)});
        editor.Initialise();
        std::string text = "down C\n";
        for (int i = 0; i < c.times; ++i) text += c.block;
        const auto start = std::chrono::steady_clock::now();
        TextError error;
        ASSERT_TRUE(editor.PasteText(text, error)) << error.line << " " << error.message;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << "the paste took long";
        EXPECT_TRUE(editor.LastPasteCut());
        EXPECT_LE(editor.Rows().size(), kMaxEditorRows);
        EXPECT_EQ(editor.Rows().front(), Down(kC)) << "taken from the start";
        EXPECT_LE(Stored(0x10).value().EventCount(), kMaxEditorRows);
        EXPECT_EQ(editor.RowsTheMouseKeeps().has_value(), c.mouseCuts) << "the page's notice";
    }
}

TEST_F(EditorFixture, AWrongPasteChangesNothing) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"down A\npause -1\nup A", 2},
        {"down A\nup Nothing", 2},
        {"# only a comment\n", 1},
        {"down A\nevent 0x12000005", 2},  // a kind the page cannot show
    };
    Store(0x10, u"m", 2, {EvDown(kA), EvPause(9), EvUp(kA)});
    editor.Initialise();
    const std::vector<EventRow> before = editor.Rows();
    for (const Case& c : cases) {
        TextError error;
        EXPECT_FALSE(editor.PasteText(c.text, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text << ": " << error.message;
        EXPECT_EQ(editor.Rows(), before) << c.text;
        EXPECT_EQ(StoredEvents(0x10), (std::vector<std::uint32_t>{EvDown(kA), EvPause(9), EvUp(kA)})) << c.text;
    }
}

TEST_F(EditorFixture, CopiedTextPastesBackTheSameMacro) {
    Store(0x10, u"Burst", 5, {EvDown(kA), EvPause(40), EvDown(kB), EvUp(kB), EvPause(7), EvUp(kA)});
    Store(0x20, u"Empty", 1, {EvDown(kC)});
    editor.Initialise();
    editor.SelectMacro(0);
    std::string text = editor.CopyText();
    EXPECT_NE(text.find("q7t-macro 1\nid 00000010\nname \"Burst\"\nrepeat 5\ndown A\npause 40\n"), std::string::npos)
        << text;
    std::vector<std::uint8_t> original = Stored(0x10)->Bytes();
    editor.SelectMacro(1);
    TextError error;
    ASSERT_TRUE(editor.PasteText(text, error)) << error.message;
    MacroRecord pasted = *Stored(0x20);
    EXPECT_EQ(pasted.Events(), MacroRecord(original).Events());
    EXPECT_EQ(pasted.RepeatCount(), 5u);
    EXPECT_EQ(pasted.Name(), u"Empty");  // the pasted macro keeps its own name
}

TEST_F(EditorFixture, EveryPauseGetsOneValue) {
    Store(0x10, u"m", 1, {EvDown(kA), EvPause(40), EvDown(kB), EvPause(7), EvUp(kB), EvUp(kA)});
    editor.Initialise();
    EXPECT_EQ(editor.SetEveryPauseTo(15), 2);
    EXPECT_EQ(StoredEvents(0x10),
              (std::vector<std::uint32_t>{EvDown(kA), EvPause(15), EvDown(kB), EvPause(15), EvUp(kB), EvUp(kA)}));
}

}  // namespace
