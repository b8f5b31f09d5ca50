// The XML reader's own UTF-8 decoder: well-formed sequences of every length,
// and the ill-formed ones that become U+FFFD (one for each maximal ill-formed
// part, as Windows converts code page 65001).
#include "localization/Utf8Decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "TestText.h"

namespace {

std::u16string Decode(std::string_view bytes) {
    std::u16string out = u"stale";
    DecodeUtf8(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out);
    return out;
}

TEST(Utf8DecoderTest, Sequences) {
    struct Case {
        const char* name;
        std::string_view bytes;
        std::u16string text;
    };
    using namespace std::literals;
    const Case cases[] = {
        {"empty", ""sv, u""},
        {"ascii longer than a word", "<config a='1'>x</config>\n"sv, u"<config a='1'>x</config>\n"},
        {"two bytes", "\xC2\x80\xC3\xA9\xDF\xBF"sv, u"\u0080\u00E9\u07FF"},
        {"three bytes", "\xE0\xA0\x80\xE2\x82\xAC\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"sv,
         u"\u0800\u20AC\uD7FF\uE000\uFFFF"},
        {"four bytes", "\xF0\x90\x80\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"sv, u"\U00010000\U0001F600\U0010FFFF"},
        {"multi-byte after an ascii word", "abcdefgh\xC3\xA9ijklmnop"sv, u"abcdefgh\u00E9ijklmnop"},
        {"lone continuation", "a\x80z"sv, u"a\uFFFDz"},
        {"overlong two bytes", "\xC0\xAF\xC1\xBF"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x9F\xBF"sv, u"\uFFFD\uFFFD\uFFFD"},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80"sv, u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80\xF5\x80"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut off at the end", "x\xE2\x82"sv, u"x\uFFFD"},
        {"two bytes cut off", "\xC3"sv, u"\uFFFD"},
        {"three bytes interrupted", "\xE2\x82z"sv, u"\uFFFDz"},
        {"four bytes interrupted", "\xF0\x9F\x98z\xF0\x9Fz"sv, u"\uFFFDz\uFFFDz"},
        {"a new lead byte interrupts", "\xE2\xC3\xA9"sv, u"\uFFFD\u00E9"},
        {"bytes never used", "\xF8\xFE\xFF"sv, u"\uFFFD\uFFFD\uFFFD"},
        {"zero byte", "a\0b"sv, std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(Narrow(Decode(c.bytes)), Narrow(c.text)) << c.name;
}

}  // namespace
