#include "platform/TextLines.h"

#include "platform/TextFormat.h"
#include "platform/Utf8.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A strict check: FromUtf8 turns anything broken into U+FFFD, so a text that
// does not come back the same way it went in is not UTF-8 (or holds a
// replacement character, which no profile needs either).
bool IsUtf8(std::string_view text) {
    std::string s(text);
    return ToUtf8(FromUtf8(s)) == s && FromUtf8(s).find(u'\uFFFD') == std::u16string::npos;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool SplitTextLines(std::string_view text, std::vector<TextLine>& lines, TextError& error) {
    lines.clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int number = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!IsUtf8(line)) {
            error = {number, "the line is not UTF-8"};
            return false;
        }
        line = TrimBlanks(line);
        if (line.empty() || line.front() == '#') continue;
        lines.push_back({number, std::string(line)});
    }
    return true;
}

std::string QuoteText(std::u16string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        switch (c) {
        case u'\\': out += "\\\\"; break;
        case u'"': out += "\\\""; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        default:
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                out += ToUtf8(std::u16string(text.substr(i, 2)));
                ++i;
            } else if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF)) {
                // Control characters and lone halves of surrogate pairs
                // have no UTF-8 form of their own: they travel as numbers.
                out += "\\u" + HexDigits(c, 4);
            } else {
                out += ToUtf8(std::u16string(1, c));
            }
        }
    }
    out += '"';
    return out;
}

std::optional<std::u16string> ReadQuotedText(std::string_view& rest, std::string* problem) {
    auto wrong = [problem](std::string why) -> std::optional<std::u16string> {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    constexpr const char* kEscapes = " (\\\\, \\\", \\n, \\r, \\t or \\u and four hex digits)";
    std::string_view s = TrimBlanks(rest);
    if (s.empty() || s.front() != '"') return wrong("it does not start with a double quote");
    std::u16string out;
    std::string pending;  // plain UTF-8 bytes not yet converted
    auto flush = [&] {
        out += FromUtf8(pending);
        pending.clear();
    };
    for (std::size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            flush();
            rest = TrimBlanks(s.substr(i + 1));
            return out;
        }
        if (c != '\\') {
            pending += c;
            continue;
        }
        if (++i >= s.size()) return wrong("the closing double quote is missing");
        flush();
        switch (s[i]) {
        case '\\': out += u'\\'; break;
        case '"': out += u'"'; break;
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case 't': out += u'\t'; break;
        case 'u': {
            char16_t unit = 0;
            for (int k = 1; k <= 4; ++k) {
                int v = i + std::size_t(k) < s.size() ? HexValue(s[i + std::size_t(k)]) : -1;
                if (v < 0) return wrong(std::string("\\u takes four hex digits") + kEscapes);
                unit = char16_t(unit << 4 | v);
            }
            out += unit;
            i += 4;
            break;
        }
        default: {
            // The escape as written: its whole UTF-8 character.
            std::size_t end = i + 1;
            while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
            return wrong("unknown escape \\" + std::string(s.substr(i, end - i)) + kEscapes);
        }
        }
    }
    return wrong("the closing double quote is missing");
}

std::optional<std::int64_t> ReadNumber(std::string_view word, std::int64_t low, std::int64_t high) {
    bool negative = !word.empty() && word.front() == '-';
    if (negative) word.remove_prefix(1);
    if (word.empty() || word.size() > 12) return std::nullopt;
    std::int64_t value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::string HexIdentifier(std::uint32_t identifier) { return HexDigits(identifier, 8); }

std::optional<std::uint32_t> ReadHex(std::string_view word) {
    if (word.substr(0, 2) == "0x" || word.substr(0, 2) == "0X") word.remove_prefix(2);
    if (word.empty() || word.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : word) {
        int v = HexValue(c);
        if (v < 0) return std::nullopt;
        value = value << 4 | std::uint32_t(v);
    }
    return value;
}

std::string_view TakeWord(std::string_view& rest) {
    rest = TrimBlanks(rest);
    std::size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end])) ++end;
    std::string_view word = rest.substr(0, end);
    rest = TrimBlanks(rest.substr(end));
    return word;
}

std::string TextErrorText(const TextError& error) {
    if (error.line <= 0) return error.message;
    return "line " + std::to_string(error.line) + ": " + error.message;
}
