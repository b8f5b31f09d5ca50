// The XML reader's own UTF-8 decoder: well-formed sequences of every length,
// the ill-formed ones that become U+FFFD, and agreement with the code-page
// port, which converted UTF-8 files before.
#include "localization/Utf8Decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "TestText.h"
#include "platform/CodePages.h"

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
        {"three bytes", "\xE0\xA0\x80\xE2\x82\xAC\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"sv, u"\u0800\u20AC\uD7FF\uE000\uFFFF"},
        {"four bytes", "\xF0\x90\x80\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"sv, u"\U00010000\U0001F600\U0010FFFF"},
        {"multi-byte after an ascii word", "abcdefgh\xC3\xA9ijklmnop"sv, u"abcdefgh\u00E9ijklmnop"},
        {"lone continuation", "a\x80z"sv, u"a\uFFFDz"},
        {"overlong two bytes", "\xC0\xAF\xC1\xBF"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x9F\xBF"sv, u"\uFFFD\uFFFD\uFFFD"},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80"sv, u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80\xF5\x80"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut off at the end", "x\xE2\x82"sv, u"x\uFFFD\uFFFD"},
        {"interrupted by ascii", "\xE2\x82z"sv, u"\uFFFD\uFFFDz"},
        {"bytes never used", "\xF8\xFE\xFF"sv, u"\uFFFD\uFFFD\uFFFD"},
        {"zero byte", "a\0b"sv, std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(Narrow(Decode(c.bytes)), Narrow(c.text)) << c.name;
}

// Random mixtures of ASCII, well-formed and broken sequences: the same text as
// the system's conversion of code page 65001.
TEST(Utf8DecoderTest, AgreesWithTheCodePagePort) {
    const std::string pieces[] = {
        "a", "<tag x='1'>", "        ", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\x80", "\xC3",
        "\xE2\x82", "\xF0\x9F\x98", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF", "\xEF\xBB\xBF",
    };
    std::mt19937 random(15);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        for (int k = 0; k < 40; ++k) bytes += pieces[pick(random)];
        std::u16string expected;
        ASSERT_TRUE(SystemCodePages().ToUtf16(65001, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), expected));
        ASSERT_EQ(Narrow(Decode(bytes)), Narrow(expected)) << "round " << round;
    }
}

}  // namespace
