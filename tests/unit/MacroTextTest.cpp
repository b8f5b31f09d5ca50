#include <gtest/gtest.h>

#include "MacroRows.h"
#include "keys/KeyNames.h"
#include "macros/MacroText.h"

namespace {

using namespace macro_rows;

TEST(MacroText, EveryKeyCodeComesBackFromItsText) {
    for (std::uint32_t code = 1; code <= 0xFF; ++code) {
        std::string text = KeyText(code);
        EXPECT_EQ(ReadKeyText(text), code) << code << " written " << text;
    }
    for (std::uint32_t code : {0x100u, 0xABCDEFu, 0xFFFFFFu}) EXPECT_EQ(ReadKeyText(KeyText(code)), code);
    EXPECT_EQ(KeyText(0x41), "A");
    EXPECT_EQ(ReadKeyText("l_ctrl"), 162u);  // people type names in any case
    EXPECT_EQ(ReadKeyText("NUM 1"), 97u);
}

struct RowsCase {
    const char* text;
    std::vector<EventRow> rows;
};

TEST(MacroText, RowsReadAsTheMacroPageShowsThem) {
    const RowsCase cases[] = {
        {"down A\npause 11\nup A\n", {Down(kA), Pause(11), Up(kA)}},
        {"\xEF\xBB\xBFq7t-macro 1\r\ndown A\r\nup A\r\n", {Down(kA), Up(kA)}},  // byte-order mark, CRLF
        {"  down   L_Shift  \n\n# a comment\nup 0x5d", {Down(160), Up(0x5D)}},
        {"down B", {Down(kB)}},  // a key down without its up: recorded as is
        {"pause 0\npause 6553500", {Pause(0), Pause(6553500)}},  // the longest pause the mouse holds
    };
    for (const RowsCase& c : cases) {
        TextError error;
        std::optional<MacroText> macro = ParseMacroText(c.text, error);
        ASSERT_TRUE(macro) << c.text << ": line " << error.line << " " << error.message;
        EXPECT_EQ(macro->rows, c.rows) << c.text;
    }
}

struct ErrorCase {
    const char* text;
    int line;
    const char* words;  // part of the message
};

TEST(MacroText, AWrongLineIsNamedWithItsNumber) {
    const ErrorCase cases[] = {
        {"down A\npause -1\nup A", 2, "pause"},
        {"down A\r\n\r\npause 16777216", 3, "pause"},
        {"down A\npause 6553501", 2, "6553500, the longest the mouse holds"},
        {"down A\nevent 0xa0640001", 2, "6553500 ms, the longest the mouse holds"},
        {"down A\ndow", 2, "not a macro line"},
        {"down\n", 1, "unknown key"},
        {"down Hyper", 1, "unknown key"},
        {"up 0x0", 1, "unknown key"},
        {"pause 1x", 1, "pause"},
        {"repeat 0", 1, "repeat"},
        {"repeat 65534", 1, "repeat"},
        {"repeat 2\nrepeat 3", 2, "twice"},
        {"name \"twenty characters!!!\"", 1, "at most 19"},
        {"name \"open", 1, "double quotes"},
        {"id 2a", 1, "eight hex"},
        {"id 00000000", 1, "eight hex"},
        {"down A\nq7t-macro 1", 2, "first"},
        {"q7t-macro 2", 1, "q7t-macro 1"},
        {"down A\nup \xC3\x28", 2, "UTF-8"},
        {"name \"x\"\nrepeat 2\n", 2, "no rows"},
    };
    for (const ErrorCase& c : cases) {
        TextError error;
        EXPECT_FALSE(ParseMacroText(c.text, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.message.find(c.words), std::string::npos) << c.text << ": " << error.message;
    }
}

std::vector<EventRow> ManyRows(int keys) {
    std::vector<EventRow> rows;
    for (int i = 0; i < keys; ++i) {
        rows.push_back(Down(std::uint32_t(0x41 + i % 26)));
        rows.push_back(Pause(std::uint32_t(i + 1)));
        rows.push_back(Up(std::uint32_t(0x41 + i % 26)));
    }
    return rows;
}

struct RecordCase {
    const char* what;
    MacroRecord record;
};

TEST(MacroText, ARecordComesBackByteForByte) {
    const RecordCase cases[] = {
        {"plain", BuildMacroRecord({Down(kA), Pause(11), Up(kA)}, 0x2A, u"Burst", u"2")},
        {"single key press", BuildMacroRecord({Down(kC)}, 0x123456, u"One", u"7")},
        {"pauses before the first key", BuildMacroRecord({Pause(5), Pause(9), Down(kA), Up(kA)}, 7, u"Lead", u"1")},
        {"only pauses", BuildMacroRecord({Pause(5)}, 8, u"Wait", u"1")},
        {"300 rows", BuildMacroRecord(ManyRows(100), 0xFFFFFF, u"Long", u"65533")},
        {"quotes and accents", BuildMacroRecord({Down(kB), Up(kB)}, 9, u"\"Zoë\" \\ \t", u"3")},
        {"event of an unknown kind", MacroRecord::Build(10, u"Odd", 4, {EvDown(kA), 0x12000005u, EvUp(kA)})},
        {"codes beyond a byte", MacroRecord::Build(11, u"Wide", 1, {EvDown(0x1234), EvUp(0x1234)})},
    };
    for (const RecordCase& c : cases) {
        std::string text = MacroRecordText(c.record);
        TextError error;
        std::optional<MacroText> macro = ParseMacroText(text, error);
        ASSERT_TRUE(macro) << c.what << ": line " << error.line << " " << error.message << "\n" << text;
        ASSERT_TRUE(macro->identifier && macro->name) << c.what;
        EXPECT_EQ(BuildRecordFromText(*macro, *macro->identifier, *macro->name).Bytes(), c.record.Bytes())
            << c.what << "\n"
            << text;
    }
}

TEST(MacroText, EveryPauseTakesOneValue) {
    std::vector<EventRow> rows = {Pause(3), Down(kA), Pause(40), Up(kA), Pause(7)};
    EXPECT_EQ(SetEveryPause(rows, 25), 3);
    EXPECT_EQ(rows, (std::vector<EventRow>{Pause(25), Down(kA), Pause(25), Up(kA), Pause(25)}));
    EXPECT_EQ(rows[2].text, MakeEventRow(ROW_DELAY, 25).text);  // the shown text follows
}

}  // namespace
