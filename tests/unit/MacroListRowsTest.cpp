#include <gtest/gtest.h>

#include "MacroRows.h"
#include "TestText.h"
#include "keys/KeyNames.h"
#include "macros/MacroListRows.h"
#include "macros/MacroText.h"

namespace {

struct ItemWordCase {
    std::uint32_t kind, value, word;
};

TEST(MacroListRows, ItemWordKeepsTheKindInTheTopByte) {
    const ItemWordCase cases[] = {
        {ROW_PLAIN, 0x12345678, 0x12345678},  // a macro identifier keeps all 32 bits
        {ROW_PLAIN, 0, 0},
        {ROW_DOWN, 0x1234567, 0x03234567},  // the value loses what reaches into the kind
        {ROW_UP, 0xFFFFFFFF, 0x02FFFFFF},
        {ROW_DELAY, 500, 0x040001F4},
        {1, 0x41, 0x01000041},
        {255, 0xABCDEF01, 0xFFCDEF01},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RowItemWord(c.kind, c.value), c.word) << c.kind << " " << std::hex << c.value;
        if (c.kind != ROW_PLAIN) {
            EXPECT_EQ(RowKind(c.word), c.kind);
        }
    }
}

struct TextCase {
    std::uint32_t kind;
    int iconWidth, offset;
};

TEST(MacroListRows, TextStartsAfterTheIconPlaceOfEveryKindButPlain) {
    const TextCase cases[] = {
        {ROW_PLAIN, 16, 5}, {1, 16, 26}, {ROW_UP, 16, 26}, {ROW_DOWN, 16, 26}, {ROW_DELAY, 16, 26},
        {5, 16, 26},        {7, 16, 26}, {255, 16, 26},    {ROW_PLAIN, 32, 5}, {ROW_DOWN, 32, 42},
    };
    for (const auto& c : cases) EXPECT_EQ(RowTextOffset(c.kind, c.iconWidth), c.offset) << "kind " << c.kind;
}

struct IconCase {
    std::uint32_t kind;
    bool selected;
    std::u16string_view file;
};

TEST(MacroListRows, OnlyKeyAndPauseRowsHaveIcons) {
    const IconCase cases[] = {
        {ROW_UP, false, u"up_normal.png"},
        {ROW_UP, true, u"up_select.png"},
        {ROW_DOWN, false, u"down_normal.png"},
        {ROW_DOWN, true, u"down_select.png"},
        {ROW_DELAY, false, u"delay_normal.png"},
        {ROW_DELAY, true, u"delay_select.png"},
        {ROW_PLAIN, false, u""},
        {ROW_PLAIN, true, u""},
        {1, true, u""},
        {5, false, u""},
        {7, true, u""},
        {255, false, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::u16string(RowIconFile(c.kind, c.selected)), std::u16string(c.file))
            << "kind " << c.kind << (c.selected ? " selected" : "");
}

TEST(MacroListRows, IconPathIsBelowTheProgramFolder) {
    EXPECT_EQ(Narrow(RowIconPath(u"C:\\Program Files\\Q7T\\", u"up_normal.png")),
              "C:\\Program Files\\Q7T\\skins\\Macro_editor\\up_normal.png");
}

struct PreselectCase {
    int position, rows, row;
};

TEST(MacroListRows, PreselectedRowIsOneBasedAndOnlyWithinTheList) {
    const PreselectCase cases[] = {
        {3, 5, 2}, {1, 5, 0}, {5, 5, 4}, {0, 5, -1}, {6, 5, -1}, {-1, 5, -1}, {1, 0, -1}, {0, 0, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(PreselectedRow(c.position, c.rows), c.row) << c.position << " of " << c.rows;
}

using namespace macro_rows;

TEST(MacroEventRows, ItemWordAndText) {
    EXPECT_EQ(Pause(250).text, u"250  ms");
    EXPECT_EQ(Pause(250).ItemWord(), 0x040000FAu);
    EXPECT_EQ(Down(kA).ItemWord(), 0x03000041u);
    EXPECT_EQ(Up(kA).ItemWord(), 0x02000041u);
    EXPECT_EQ(Down(kA).text, LookupKeyName(0x41));
    EXPECT_FALSE(Down(kA).text.empty());
    // The name comes from the low 8 bits of the code; the value keeps 24 bits.
    EXPECT_EQ(MakeEventRow(ROW_DOWN, 0x1234541).text, LookupKeyName(0x41));
    EXPECT_EQ(MakeEventRow(ROW_DELAY, 0x1FFFFFF).value, 0xFFFFFFu);
}

TEST(MacroFieldNumbers, ReadAsTheCLibraryReadsThem) {
    struct Case {
        std::u16string text;
        std::optional<std::int32_t> number;
    } cases[] = {
        {u"", 0},
        {u"0", 0},
        {u"12", 12},
        {u"  7", 7},
        {u"\t+9", 9},
        {u"-3", -3},
        {u"abc", {}},
        {u"12a", {}},
        {u"7 ", {}},
        {u" ", {}},
        {u"-", {}},
        {u"+", {}},
        {u"99999", 99999},
        {u"99999999999", 2147483647},
        {u"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadWholeDecimal(c.text), c.number) << Narrow(c.text);
}

TEST(MacroRepeatField, CheckAndStoredCount) {
    struct Case {
        std::u16string text;
        std::optional<std::u16string> corrected;  // by the repeat check
        std::uint32_t stored;  // by the record builder
    } cases[] = {
        {u"1", {}, 1},
        {u"0", u"1", 1},
        {u"abc", u"1", 1},
        {u"", u"1", 1},
        {u"5", {}, 5},
        {u"65533", {}, 65533},
        {u"65534", {}, 65533},
        {u"65535", u"65534", 65533},
        {u"99999", u"65534", 65533},
        {u"-1", u"65534", 65533},
        {u" 12", {}, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RepeatFieldCorrection(c.text), c.corrected) << Narrow(c.text);
        EXPECT_EQ(RepeatCountFromField(c.text), c.stored) << Narrow(c.text);
    }
    // The builder reads at most 100 characters of the field.
    EXPECT_EQ(RepeatCountFromField(std::u16string(100, u'0') + u"7"), 1u);
    EXPECT_EQ(RepeatFieldText(kSingleKeyRepeat), u"1");
    EXPECT_EQ(RepeatFieldText(40), u"40");
}

TEST(MacroRecordBuilder, EventsRepeatAndSize) {
    struct Case {
        const char* what;
        std::vector<EventRow> rows;
        std::u16string repeat;
        std::vector<std::uint32_t> events;
        std::uint32_t repeatCount;
    } cases[] = {
        {"press, pause, release", {Down(kA), Pause(250), Up(kA)}, u"3", {EvDown(kA), EvPause(250), EvUp(kA)}, 3},
        {"leading pauses dropped", {Pause(10), Pause(20), Down(kA), Up(kA)}, u"1", {EvDown(kA), EvUp(kA)}, 1},
        {"single press", {Down(kA)}, u"7", {EvDown(kA)}, kSingleKeyRepeat},
        {"pause then single press", {Pause(5), Down(kA)}, u"7", {EvDown(kA)}, kSingleKeyRepeat},
        {"single release is no single press", {Up(kA)}, u"7", {EvUp(kA)}, 7},
        {"capped repeat", {Down(kA), Up(kA)}, u"65534", {EvDown(kA), EvUp(kA)}, 65533},
        {"foreign row kept after a key", {Down(kA), EventRow{7, 5, u""}}, u"2", {EvDown(kA), 0x07000005}, 2},
        {"foreign row dropped before a key", {EventRow{7, 5, u""}, Up(kA)}, u"2", {EvUp(kA)}, 2},
    };
    for (const Case& c : cases) {
        MacroRecord r = BuildMacroRecord(c.rows, 0x123, u"name", c.repeat);
        EXPECT_EQ(r.Events(), c.events) << c.what;
        EXPECT_EQ(r.RepeatCount(), c.repeatCount) << c.what;
        EXPECT_EQ(r.SizeField(), 64 + 4 * c.rows.size()) << c.what;
        EXPECT_EQ(r.Identifier(), 0x123u);
        EXPECT_EQ(r.Name(), u"name");
        EXPECT_TRUE(r.HasValidHeader());
    }
}

TEST(MacroListLoading, RowsRepeatAndUnknownEvents) {
    MacroRecord r = MacroRecord::Build(1, u"m", 9, {EvDown(kA), EvPause(40), EvUp(kA), 0x55000000, EvDown(kB)});
    LoadedMacro loaded = LoadMacroToList(r);
    EXPECT_EQ(loaded.rows, (std::vector<EventRow>{Down(kA), Pause(40), Up(kA)}));
    EXPECT_FALSE(loaded.complete);
    EXPECT_EQ(loaded.repeatField, u"9");

    loaded = LoadMacroToList(MacroRecord::Build(1, u"m", kSingleKeyRepeat, {EvDown(kA)}));
    EXPECT_EQ(loaded.rows, std::vector<EventRow>{Down(kA)});
    EXPECT_TRUE(loaded.complete);
    EXPECT_EQ(loaded.repeatField, u"1");
}

TEST(MacroDelayMerge, RunsBecomeOneRowCapped) {
    struct Case {
        const char* what;
        std::vector<EventRow> rows;
        std::vector<EventRow> merged;
        int selection;  // after the merge, from 0
    } cases[] = {
        {"no pauses side by side", {Down(kA), Pause(5), Up(kA)}, {Down(kA), Pause(5), Up(kA)}, 0},
        {"two", {Down(kA), Pause(100), Pause(200), Up(kA)}, {Down(kA), Pause(300), Up(kA)}, 1},
        {"three", {Pause(1), Pause(2), Pause(3), Down(kA)}, {Pause(6), Down(kA)}, 0},
        {"capped", {Down(kA), Pause(300000), Pause(30000)}, {Down(kA), Pause(kMaxMergedDelay)}, 1},
        {"two runs", {Pause(1), Pause(1), Down(kA), Pause(2), Pause(2)}, {Pause(2), Down(kA), Pause(4)}, 2},
    };
    for (Case& c : cases) {
        int selection = 0;
        MergeAdjacentDelays(c.rows, selection);
        EXPECT_EQ(c.rows, c.merged) << c.what;
        EXPECT_EQ(selection, c.selection) << c.what;
    }
}

TEST(MacroDelayMerge, EveryPauseTakesUpToTheMousesLongestPause) {
    const struct {
        const char16_t* field;
        std::optional<std::uint32_t> ms;
    } cases[] = {
        {u"0", 0u},
        {u"1270", 1270u},
        {u"65536", 65536u},
        {u"327671", 327671u},
        {u"6553500", 6553500u},  // 65535 units of 100 ms
        {u"6553501", std::nullopt},
        {u"16777215", std::nullopt},
        {u"99999999999", std::nullopt},
        {u"-1", std::nullopt},
        {u"12ms", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadEveryPauseField(c.field), c.ms) << Narrow(c.field);
    // One pause row holds the longest, and the record keeps it whole.
    std::vector<EventRow> rows{Down(kA), Pause(1), Up(kA)};
    EXPECT_EQ(SetEveryPause(rows, kLongestMousePause), 1);
    EXPECT_EQ(rows[1].value, kLongestMousePause);
    EXPECT_EQ(BuildMacroRecord(rows, 1, u"m", u"1").Events()[1] & 0xFFFFFF, kLongestMousePause);
}

TEST(MacroDelayMerge, TheEditorKeepsWhatTheMouseCanHoldAndOneKeyMore) {
    // `keys` presses of A, each followed by `pauses` pause rows of 1 ms.
    const auto make = [](std::size_t keys, std::size_t pauses) {
        std::vector<EventRow> rows;
        for (std::size_t k = 0; k < keys; ++k) {
            rows.push_back(Down(kA));
            for (std::size_t p = 0; p < pauses; ++p) rows.push_back(Pause(1));
        }
        return rows;
    };
    const struct {
        const char* what;
        std::size_t keys, pauses;
        bool cut;
        std::size_t rows;  // after the cut
    } cases[] = {
        {"within", kMaxEditorKeyRows, 1, false, 2 * kMaxEditorKeyRows},
        {"one key more", kMaxEditorKeyRows + 1, 1, true, 2 * kMaxEditorKeyRows},
        {"many keys", 20000, 0, true, kMaxEditorKeyRows},
        {"pause runs merge first", kMaxEditorKeyRows + 3, 40, true, 2 * kMaxEditorKeyRows},
        {"only pauses", 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        std::vector<EventRow> rows = make(c.keys, c.pauses);
        EXPECT_EQ(CutToEditorCapacity(rows), c.cut) << c.what;
        EXPECT_EQ(rows.size(), c.rows) << c.what;
        EXPECT_LE(rows.size(), kMaxEditorRows) << c.what;
    }
    std::vector<EventRow> pauses(100000, Pause(1));
    EXPECT_FALSE(CutToEditorCapacity(pauses));
    EXPECT_EQ(pauses, (std::vector<EventRow>{Pause(100000)}));
}

}  // namespace
