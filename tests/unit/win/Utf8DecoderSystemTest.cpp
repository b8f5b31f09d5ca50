// The XML reader's UTF-8 decoder against the system's conversion of code page
// 65001, which converted UTF-8 language files before the reader had its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "TestText.h"
#include "localization/Utf8Decoder.h"
#include "platform/CodePages.h"

namespace {

std::u16string Decode(const std::string& bytes) {
    std::u16string out;
    DecodeUtf8(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out);
    return out;
}

// Random mixtures of ASCII, well-formed and broken sequences: the same text.
// Not among them: a lead byte followed by a continuation byte outside its
// range (ED A0, F4 90), for which Wine gives one U+FFFD for the two bytes
// where Unicode's practice, which the decoder follows, gives one for each.
TEST(Utf8DecoderTest, AgreesWithTheCodePagePort) {
    const std::string pieces[] = {
        "a",        "<tag x='1'>",  "        ", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\x80",         "\xC3",
        "\xE2\x82", "\xF0\x9F\x98", "\xC0\xAF", "\xF5\x80", "\xFF",         "\xEF\xBB\xBF",     "\xED\x9F\xBF",
    };
    std::mt19937 random(15);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        for (int k = 0; k < 40; ++k) bytes += pieces[pick(random)];
        std::u16string expected;
        ASSERT_TRUE(SystemCodePages().ToUtf16(65001, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                              expected));
        ASSERT_EQ(Narrow(Decode(bytes)), Narrow(expected)) << "round " << round;
    }
}

}  // namespace
