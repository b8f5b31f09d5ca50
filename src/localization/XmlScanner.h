// The scanner of the XML reader: character classes, the search for the next
// markup, the node that starts at an offset of the UTF-16 text, and the
// references of character data. The encoding step scans the start of a file
// with it for a declared encoding, the index builder the whole text, and
// CXmlDocument an element's content for its text. Internal to the reader.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/TextFormat.h"

namespace xml_reader {

inline bool IsWhite(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Character classes below U+0080, by table: the scanning loops ask once per
// character of every name and tag.
inline constexpr std::uint8_t kNameEndClass = 1;  // ends an element, attribute or target name
inline constexpr std::uint8_t kTagMarkClass = 2;  // '>' or a quote: all that matters inside a start tag
inline constexpr auto kClasses = [] {
    std::array<std::uint8_t, 0x80> classes{};
    for (const char c : {' ', '\t', '\n', '\r', '<', '>', '=', '\\', '/', '?', '!', '"', '\'', ';'}) {
        classes[std::size_t(c)] |= kNameEndClass;
    }
    for (const char c : {'>', '"', '\''}) classes[std::size_t(c)] |= kTagMarkClass;
    return classes;
}();

inline bool IsNameEnd(char16_t c) { return c < 0x80 && (kClasses[c] & kNameEndClass) != 0; }
inline bool IsTagMark(char16_t c) { return c < 0x80 && (kClasses[c] & kTagMarkClass) != 0; }

// Equal texts: unit by unit is equal byte by byte, and the byte comparison
// is the library's fastest.
inline bool Same(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

// The name that starts at `from` (after any white space).
inline std::u16string_view NameAt(std::u16string_view text, std::size_t from) {
    while (from < text.size() && IsWhite(text[from])) ++from;
    std::size_t end = from;
    while (end < text.size() && !IsNameEnd(text[end])) ++end;
    return text.substr(std::min(from, text.size()), end - std::min(from, end));
}

// The offset of the first `unit` at or after `from`; the text's length when
// none. Markup is sparse in the text, so the search goes eight units at a
// time; and it is always inlined, because the parse asks for the next markup
// after nearly every node and a call would cost as much as a short search.
[[gnu::always_inline]] inline std::size_t FindNext(std::u16string_view t, std::size_t from, char16_t unit) {
    const char16_t* p = t.data() + std::min(from, t.size());
    const char16_t* const end = t.data() + t.size();
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(short(unit));
    for (; end - p >= 8; p += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted));
        if (mask != 0) return std::size_t(p - t.data()) + std::size_t(__builtin_ctz(unsigned(mask)) / 2);
    }
#endif
    for (; p < end; ++p) {
        if (*p == unit) break;
    }
    return std::size_t(p - t.data());
}

// The offset of `unit` at or after `from`; npos when it is not there.
[[gnu::always_inline]] inline std::size_t FindUnit(std::u16string_view t, std::size_t from, char16_t unit) {
    const std::size_t at = FindNext(t, from, unit);
    return at < t.size() ? at : std::u16string_view::npos;
}

enum class NodeType {
    End,
    Text,
    WhiteSpace,
    ProcessingInstruction,
    Comment,
    CData,
    DocType,
    EndTag,
    StartTag,
    Malformed
};

struct Node {
    NodeType type = NodeType::End;
    std::size_t start = 0;
    std::size_t end = 0;  // one past the node
    std::size_t nameEnd = 0;  // start tags: one past the element's name
    bool emptyTag = false;
    // Malformed nodes: the problem ("tag name character") or, for a node cut
    // off by the end of the text, its kind ("Element tag").
    const char* problem = nullptr;
    bool unterminated = false;
};

// The node that starts at `p`; an End node at or after the end of the text.
Node ScanNode(std::u16string_view t, std::size_t p);

template <typename Units>
void AppendCodePoint(Units& out, std::uint32_t c) {
    if (c >= 0x10000) {
        out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
        out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
        out.push_back(char16_t(c));
    }
}

// Replaces "&name;" references by their characters. A name is at most nine
// characters below U+0080, looked up as written and then in any case; an
// unknown name, a value of 0 or one beyond U+10FFFF leaves the text as it is.
std::u16string DecodeReferences(std::u16string_view text);

// The words of the notes in ResultText: ASCII and decimal numbers.
std::u16string Ascii(const char* text);
std::u16string Number(std::uint64_t value);

}  // namespace xml_reader
