#include <gtest/gtest.h>

#include "TestText.h"
#include "macros/MacroListRows.h"

namespace {

struct ItemWordCase {
    std::uint32_t kind, value, word;
};

TEST(MacroListRows, ItemWordKeepsTheKindInTheTopByte) {
    const ItemWordCase cases[] = {
        {ROW_PLAIN, 0x12345678, 0x12345678},  // a macro identifier keeps all 32 bits
        {ROW_PLAIN, 0, 0},
        {ROW_DOWN, 0x1234567, 0x03234567},     // the value loses what reaches into the kind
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
        {ROW_UP, false, u"up_normal.png"},       {ROW_UP, true, u"up_select.png"},
        {ROW_DOWN, false, u"down_normal.png"},   {ROW_DOWN, true, u"down_select.png"},
        {ROW_DELAY, false, u"delay_normal.png"}, {ROW_DELAY, true, u"delay_select.png"},
        {ROW_PLAIN, false, u""},                 {ROW_PLAIN, true, u""},
        {1, true, u""},                          {5, false, u""},
        {7, true, u""},                          {255, false, u""},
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
    for (const auto& c : cases)
        EXPECT_EQ(PreselectedRow(c.position, c.rows), c.row) << c.position << " of " << c.rows;
}

}  // namespace
