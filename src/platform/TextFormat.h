// Two small text rules every part of the program spells alike: numbers in hex
// digits (macro identifiers, key names, protocol bytes, the virtual mouse's
// log) and ASCII letters without case (registry paths, key names, words of
// the text formats). Only ASCII: the rules of a user's language are not ours
// to apply to names Windows and the mouse compare byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class HexCase { Lower, Upper };

// The last `count` hex digits of `value` (1..8), most significant first, with
// leading zeros: HexDigits(0x2A, 8) is "0000002a".
template <typename Char = char>
std::basic_string<Char> HexDigits(std::uint32_t value, int count, HexCase letters = HexCase::Lower) {
    const char* digits = letters == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::basic_string<Char> out(std::size_t(count), Char('0'));
    for (int i = count - 1; i >= 0; --i, value >>= 4) out[std::size_t(i)] = Char(digits[value & 0xF]);
    return out;
}

// A letter A..Z as a..z; every other character as it is.
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
constexpr char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

// The text with A..Z as a..z.
inline std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}
inline std::u16string AsciiLower(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) c = AsciiLower(c);
    return out;
}
