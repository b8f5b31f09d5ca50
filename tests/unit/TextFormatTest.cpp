#include <gtest/gtest.h>

#include <string>

#include "platform/TextFormat.h"

namespace {

TEST(TextFormat, HexDigitsKeepTheLastDigitsWithLeadingZeros) {
    const struct {
        std::uint32_t value;
        int count;
        HexCase letters;
        const char* text;
    } cases[] = {
        {0x2A, 8, HexCase::Lower, "0000002a"},
        {0x2A, 8, HexCase::Upper, "0000002A"},
        {0xABCDEF01, 8, HexCase::Lower, "abcdef01"},
        {0xFFFFFFFF, 8, HexCase::Upper, "FFFFFFFF"},
        {0, 8, HexCase::Lower, "00000000"},
        {0x0D, 2, HexCase::Upper, "0D"},
        {0x1F, 4, HexCase::Lower, "001f"},
        {0x12345678, 4, HexCase::Lower, "5678"},
        {0xF, 1, HexCase::Upper, "F"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HexDigits(c.value, c.count, c.letters), c.text) << c.text;
        const std::string narrow = c.text;
        EXPECT_EQ(HexDigits<char16_t>(c.value, c.count, c.letters), std::u16string(narrow.begin(), narrow.end()));
    }
}

TEST(TextFormat, AsciiLowerChangesOnlyTheLettersAToZ) {
    const struct {
        char16_t from, to;
    } cases[] = {
        {u'A', u'a'}, {u'Z', u'z'},           {u'M', u'm'},           {u'a', u'a'},           {u'z', u'z'},
        {u'@', u'@'}, {u'[', u'['},           {u'0', u'0'},           {u'\u00C4', u'\u00C4'}, {u'\u0130', u'\u0130'},
        {u'`', u'`'}, {u'\u0410', u'\u0410'}, {u'\uFF21', u'\uFF21'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AsciiLower(c.from), c.to) << int(c.from);
        if (c.from < 0x80) {
            EXPECT_EQ(AsciiLower(char(c.from)), char(c.to)) << int(c.from);
        }
    }
    EXPECT_EQ(AsciiLower(std::u16string_view(u"VID_3F1C&Pid_6B02 \u00C4")), u"vid_3f1c&pid_6b02 \u00C4");
    EXPECT_EQ(AsciiLower(std::string_view("NUM Enter")), "num enter");
    EXPECT_EQ(AsciiLower(std::u16string_view()), u"");
}

}  // namespace
