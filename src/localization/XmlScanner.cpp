#include "localization/XmlScanner.h"

#include <algorithm>

#include "localization/NameTables.h"

namespace xml_reader {
namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The offset of `pattern` at or after `from`; npos when it is not there.
std::size_t FindSequence(std::u16string_view t, std::size_t from, std::u16string_view pattern) {
    for (std::size_t at = FindNext(t, from, pattern[0]); at + pattern.size() <= t.size();
         at = FindNext(t, at + 1, pattern[0])) {
        if (t.compare(at, pattern.size(), pattern) == 0) return at;
    }
    return std::u16string_view::npos;
}

Node Malformed(Node node, const char* problem, std::size_t end) {
    node.type = NodeType::Malformed;
    node.problem = problem;
    node.end = end;
    return node;
}

Node Unterminated(Node node, const char* kind, std::size_t textEnd) {
    node = Malformed(node, kind, textEnd);
    node.unterminated = true;
    return node;
}

Node Complete(Node node, NodeType type, std::size_t end) {
    node.type = type;
    node.end = end;
    return node;
}

// The last character before `i` and at or after `from` that is not white
// space; 0 when there is none.
char16_t LastMark(std::u16string_view t, std::size_t from, std::size_t i) {
    while (i > from && IsWhite(t[i - 1])) --i;
    return i > from ? t[i - 1] : char16_t(0);
}

Node ScanStartTag(std::u16string_view t, Node node) {
    const std::size_t p = node.start;
    std::size_t nameEnd = p + 1;
    while (nameEnd < t.size() && !IsNameEnd(t[nameEnd])) ++nameEnd;
    node.nameEnd = nameEnd;
    // Only '>' and quotes matter; a quote opens an attribute value (in which
    // a '>' does not end the tag) when the last mark before it is '='.
    for (std::size_t i = nameEnd; i < t.size(); ++i) {
        const char16_t c = t[i];
        if (!IsTagMark(c)) continue;
        if (c == u'>') {
            node.emptyTag =
                t[i - 1] == u'/' && (i - 1 == nameEnd || IsWhite(t[i - 2]) || t[i - 2] == u'"' || t[i - 2] == u'\'');
            return Complete(node, NodeType::StartTag, i + 1);
        }
        if (LastMark(t, nameEnd, i) == u'=') {
            const std::size_t close = FindUnit(t, i + 1, c);
            if (close == std::u16string_view::npos) break;
            i = close;
        }
    }
    return Unterminated(node, "Element tag", t.size());
}

Node ScanDocType(std::u16string_view t, Node node) {
    // Declarations nested in the internal subset have '>'s of their own.
    std::size_t depth = 0;
    for (std::size_t i = node.start + 2; i < t.size(); ++i) {
        if (t[i] == u'<') {
            ++depth;
        } else if (t[i] == u'>') {
            if (depth == 0) return Complete(node, NodeType::DocType, i + 1);
            --depth;
        }
    }
    return Unterminated(node, "Doctype", t.size());
}

// Character and entity references; see DecodeReferences.
std::uint32_t ReferenceValue(std::u16string_view name) {
    if (name.empty()) return 0;
    if (name[0] != u'#') return LookupEntity(name);
    std::uint32_t value = 0;
    if (name.size() > 1 && AsciiLower(name[1]) == u'x') {
        for (std::size_t i = 2; i < name.size(); ++i) {
            const char16_t c = AsciiLower(name[i]);
            std::uint32_t digit;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else
                break;
            value = value * 16 + digit;  // at most 7 digits: no overflow
        }
    } else {
        for (std::size_t i = 1; i < name.size() && name[i] >= u'0' && name[i] <= u'9'; ++i)
            value = value * 10 + (name[i] - u'0');
    }
    return value;
}

}  // namespace

Node ScanNode(std::u16string_view t, std::size_t p) {
    Node node;
    node.start = p;
    const std::size_t n = t.size();
    if (p >= n) return Complete(node, NodeType::End, n);
    constexpr std::size_t npos = std::u16string_view::npos;

    if (t[p] != u'<') {
        const std::size_t end = FindNext(t, p, u'<');
        bool white = true;
        for (std::size_t i = p; i < end && white; ++i) white = IsWhite(t[i]);
        return Complete(node, white ? NodeType::WhiteSpace : NodeType::Text, end);
    }
    if (p + 1 >= n) return Unterminated(node, "tag", n);
    const char16_t c = t[p + 1];
    if (c == u'?') {
        const std::size_t close = FindSequence(t, p + 2, u"?>");
        if (close == npos) return Unterminated(node, "Processing instruction", n);
        return Complete(node, NodeType::ProcessingInstruction, close + 2);
    }
    if (c == u'!') {
        if (p + 2 >= n) return Unterminated(node, "tag", n);
        const char16_t d = t[p + 2];
        if (d == u'-') {
            if (p + 3 >= n) return Unterminated(node, "tag", n);
            if (t[p + 3] != u'-') return Malformed(node, "comment tag", p + 3);
            const std::size_t close = FindSequence(t, p + 4, u"-->");
            if (close == npos) return Unterminated(node, "Comment", n);
            return Complete(node, NodeType::Comment, close + 3);
        }
        if (d == u'[') {
            if (p + 3 >= n) return Unterminated(node, "tag", n);
            if (t[p + 3] != u'C') return Malformed(node, "tag", p + 3);
            const std::size_t close = FindSequence(t, p + 3, u"]]>");
            if (close == npos) return Unterminated(node, "CDATA Section", n);
            return Complete(node, NodeType::CData, close + 3);
        }
        if (d == u'D') return ScanDocType(t, node);
        if (d == u'E' || d == u'A' || d == u'N') {
            const std::size_t close = FindUnit(t, p + 2, u'>');
            if (close == npos) return Unterminated(node, "Doctype", n);
            return Complete(node, NodeType::DocType, close + 1);
        }
        return Malformed(node, "! tag", p + 2);
    }
    if (c == u'/') {
        const std::size_t close = FindUnit(t, p + 2, u'>');
        if (close == npos) return Unterminated(node, "Element end tag", n);
        return Complete(node, NodeType::EndTag, close + 1);
    }
    if (IsAsciiLetter(c) || c == u':' || c == u'_' || c >= 0x7B) return ScanStartTag(t, node);
    return Malformed(node, "tag name character", p + 1);
}

std::u16string DecodeReferences(std::u16string_view text) {
    constexpr std::size_t kMaxName = 9;
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'&') {
            out += c;
            continue;
        }
        char16_t name[kMaxName];
        std::size_t length = 0;
        std::size_t j = i + 1;
        bool closed = false;
        for (; j < text.size(); ++j) {
            const char16_t d = text[j];
            if (d == u';') {
                closed = true;
                break;
            }
            if (d >= 0x80 || length == kMaxName) break;
            name[length++] = d;
        }
        const std::uint32_t value = closed ? ReferenceValue(std::u16string_view(name, length)) : 0;
        if (value == 0 || value > 0x10FFFF) {
            out += c;
            continue;
        }
        AppendCodePoint(out, value);
        i = j;  // the ';'
    }
    return out;
}

std::u16string Ascii(const char* text) {
    std::u16string out;
    for (; *text; ++text) out += char16_t(static_cast<unsigned char>(*text));
    return out;
}

std::u16string Number(std::uint64_t value) {
    std::u16string digits;
    do {
        digits.insert(digits.begin(), char16_t(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    return digits;
}

}  // namespace xml_reader
