#include "localization/XmlEncoding.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "localization/NameTables.h"
#include "localization/Utf8Decoder.h"
#include "localization/XmlDocument.h"
#include "localization/XmlScanner.h"
#include "platform/CodePages.h"

namespace xml_reader {
namespace {

// The first read: enough for a byte-order mark and an XML declaration or the
// meta element of an HTML head.
constexpr std::size_t kFirstReadSize = 1024;

// Not a code page of Windows: the reader converts 32-bit code points itself.
constexpr std::uint32_t kCodePageUtf32 = 65005;
// Converted by the reader itself too, being nearly every language file.
constexpr std::uint32_t kCodePageUtf8 = 65001;

bool EqualsNoCase(std::u16string_view a, const char* b) {
    const std::size_t length = std::strlen(b);
    if (a.size() != length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (AsciiLower(a[i]) != AsciiLower(char16_t(static_cast<unsigned char>(b[i])))) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Declared encodings.

// The value of attribute `attribute` (any case) of the tag or processing
// instruction `tag`, its attributes starting at `from`.
bool FindAttribute(std::u16string_view tag, std::size_t from, const char* attribute, std::u16string_view& value) {
    std::size_t i = from;
    const std::size_t n = tag.size();
    while (i < n) {
        while (i < n && (IsWhite(tag[i]) || tag[i] == u'/' || tag[i] == u'?')) ++i;
        if (i >= n || tag[i] == u'>') break;
        const std::size_t nameStart = i;
        while (i < n && !IsWhite(tag[i]) && tag[i] != u'=' && tag[i] != u'>' && tag[i] != u'/' && tag[i] != u'?') ++i;
        const std::u16string_view name = tag.substr(nameStart, i - nameStart);
        if (name.empty()) {
            ++i;  // a stray '=' or quote
            continue;
        }
        std::size_t j = i;
        while (j < n && IsWhite(tag[j])) ++j;
        std::u16string_view attributeValue;
        if (j < n && tag[j] == u'=') {
            ++j;
            while (j < n && IsWhite(tag[j])) ++j;
            if (j < n && (tag[j] == u'"' || tag[j] == u'\'')) {
                std::size_t close = tag.find(tag[j], j + 1);
                if (close == std::u16string_view::npos) close = n;
                attributeValue = tag.substr(j + 1, close - (j + 1));
                j = close + 1;
            } else {
                const std::size_t valueStart = j;
                while (j < n && !IsWhite(tag[j]) && tag[j] != u'>' &&
                       !(tag[j] == u'?' && j + 1 < n && tag[j + 1] == u'>'))
                    ++j;
                attributeValue = tag.substr(valueStart, j - valueStart);
            }
            i = j;
        }
        if (EqualsNoCase(name, attribute)) {
            value = attributeValue;
            return true;
        }
    }
    return false;
}

// The word after "charset=" in a Content-Type value; empty when there is none.
std::u16string CharsetOf(std::u16string_view content) {
    constexpr std::size_t kWordLength = 7;  // "charset"
    for (std::size_t at = 0; at + kWordLength <= content.size(); ++at) {
        if (!EqualsNoCase(content.substr(at, kWordLength), "charset")) continue;
        std::size_t i = at + kWordLength;
        while (i < content.size() && IsWhite(content[i])) ++i;
        if (i >= content.size() || content[i] != u'=') continue;
        ++i;
        while (i < content.size() && IsWhite(content[i])) ++i;
        const std::size_t start = i;
        while (i < content.size() && !IsWhite(content[i]) && content[i] != u';' && content[i] != u'"' &&
               content[i] != u'\'' && content[i] != u',')
            ++i;
        return std::u16string(content.substr(start, i - start));
    }
    return {};
}

// The encoding that the start of the file declares: the XML declaration, or
// the Content-Type meta element of an HTML head. Empty when none is found.
std::u16string DeclaredEncoding(std::u16string_view text) {
    bool tagSeen = false;
    bool instructionSeen = false;
    bool html = false;
    std::size_t pos = 0;
    while (true) {
        const Node node = ScanNode(text, pos);
        if (node.type == NodeType::End || node.type == NodeType::Malformed) return {};
        const std::u16string_view nodeText = text.substr(node.start, node.end - node.start);
        switch (node.type) {
        case NodeType::ProcessingInstruction:
            if (!instructionSeen && !tagSeen) {
                instructionSeen = true;
                const std::u16string_view target = NameAt(nodeText, 2);
                if (EqualsNoCase(target, "xml")) {
                    std::u16string_view value;
                    const std::size_t afterTarget = std::size_t(target.data() - nodeText.data()) + target.size();
                    if (FindAttribute(nodeText, afterTarget, "encoding", value)) return std::u16string(value);
                    return {};
                }
            }
            break;
        case NodeType::StartTag: {
            const std::u16string_view name = NameAt(nodeText, 1);
            if (!html) {
                if (tagSeen || !EqualsNoCase(name, "html")) return {};
                html = true;
            } else if (EqualsNoCase(name, "meta")) {
                const std::size_t afterName = std::size_t(name.data() - nodeText.data()) + name.size();
                std::u16string_view equiv;
                if (FindAttribute(nodeText, afterName, "http-equiv", equiv) && EqualsNoCase(equiv, "content-type")) {
                    std::u16string_view content;
                    if (!FindAttribute(nodeText, afterName, "content", content)) return {};
                    return CharsetOf(content);
                }
            }
            tagSeen = true;
            break;
        }
        case NodeType::EndTag:
            tagSeen = true;
            if (EqualsNoCase(NameAt(nodeText, 2), "head")) return {};
            break;
        default: break;
        }
        pos = node.end;
    }
}

// ---------------------------------------------------------------------------
// Conversions.

// The file's bytes: read over at once, so not cleared beforehand.
using ByteBuffer = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

// The quick check whether 8-bit text is UTF-8: lead bytes and the number of
// continuation bytes they announce, nothing more.
bool LooksLikeUtf8(const std::uint8_t* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = bytes[i];
        if (b < 0x80) continue;
        std::size_t following;
        if ((b & 0x20) == 0)
            following = 1;
        else if ((b & 0x10) == 0)
            following = 2;
        else if ((b & 0x08) == 0)
            following = 3;
        else
            return false;
        if (size - i - 1 < following) return false;
        for (std::size_t k = 1; k <= following; ++k) {
            if ((bytes[i + k] & 0x80) == 0) return false;
        }
        i += following;
    }
    return true;
}

// 32-bit little-endian code points; a value that is no code point becomes
// U+FFFD, a trailing partial unit is dropped, code points 0 are removed.
template <typename Units>
void DecodeUtf32(const std::uint8_t* bytes, std::size_t size, Units& out, std::size_t& nulls) {
    out.reserve(size / 4);
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        const std::uint32_t c = std::uint32_t(bytes[i]) | (std::uint32_t(bytes[i + 1]) << 8) |
                                (std::uint32_t(bytes[i + 2]) << 16) | (std::uint32_t(bytes[i + 3]) << 24);
        if (c == 0) {
            ++nulls;
            continue;
        }
        AppendCodePoint(out, c > 0x10FFFF ? 0xFFFD : c);
    }
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// The code page of an encoding name: the table, or the ANSI code page for an
// empty or unknown name.
std::uint32_t CodePageOf(std::u16string_view name, std::uint32_t ansi) {
    if (name.empty()) return ansi;
    if (StartsWith(name, u"UTF-32")) return kCodePageUtf32;
    if (name.size() >= 100) return ansi;
    std::u16string lower(name);
    for (char16_t& c : lower) c = AsciiLower(c);
    const std::uint32_t codePage = LookupCodePageName(lower);
    return codePage != 0 ? codePage : ansi;
}

// The encoding that the first bytes of a file give.
struct HeadEncoding {
    std::u16string name;  // empty when the first bytes give none
    std::size_t markSize = 0;  // the byte-order mark's, which is not text
    std::uint32_t flag = 0;  // the byte-order mark's document flag
};

// A byte-order mark, or else the encoding that `head` declares, or else
// UTF-8 when it starts with '<'.
HeadEncoding EncodingOfHead(const std::vector<std::uint8_t>& head) {
    struct Mark {
        std::uint8_t bytes[3];
        std::size_t size;
        const char16_t* name;
        std::uint32_t flag;
    };
    static const Mark kMarks[] = {
        {{0xEF, 0xBB, 0xBF}, 3, u"UTF-8", kDocUtf8Bom},
        {{0xFF, 0xFE, 0}, 2, u"UTF-16LE", kDocUtf16LE},
        {{0xFE, 0xFF, 0}, 2, u"UTF-16BE", kDocUtf16BE},
    };
    HeadEncoding encoding;
    for (const Mark& mark : kMarks) {
        if (head.size() >= mark.size && std::memcmp(head.data(), mark.bytes, mark.size) == 0) {
            encoding.name = mark.name;
            encoding.markSize = mark.size;
            encoding.flag = mark.flag;
            return encoding;
        }
    }
    std::u16string scratch;
    DecodeUtf8(head.data(), head.size(), scratch);
    encoding.name = DeclaredEncoding(scratch);
    if (encoding.name.empty() && !head.empty() && head[0] == '<') encoding.name = u"UTF-8";
    return encoding;
}

// The first words of the notes: the encoding, and whether a byte-order mark
// gave it. `used` is the encoding converted from, which UTF-8 detection may
// have found when the first bytes gave none.
std::u16string EncodingNote(const HeadEncoding& head, const std::u16string& used) {
    if (!head.name.empty()) return head.name + (head.markSize != 0 ? u" BOM +" : u"") + u" ";
    return used.empty() ? u"ANSI " : used + u" ";
}

// 16-bit units after a byte-order mark: little-endian, swapped when the mark
// is big-endian. A trailing odd byte is dropped. Returns the notes.
std::u16string FromUtf16(const std::uint8_t* data, std::size_t size, bool bigEndian, TextUnits& text) {
    const std::size_t units = size / 2;
    std::u16string notes = u"length " + Number(units) + u" ";
    text.resize(units);
    // Every unit is written and only those that are not null are kept: no
    // branch per unit.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t unit = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
        text[kept] = unit;
        kept += unit != 0;
    }
    const std::size_t nulls = units - kept;
    text.resize(kept);
    if (nulls != 0) notes += u"(" + Number(nulls) + u" nulls removed) ";
    if (bigEndian) {
        for (char16_t& unit : text) unit = char16_t((unit >> 8) | (unit << 8));
        notes += u"endian swap ";
    }
    return notes;
}

// Bytes without a 16-bit byte-order mark: 32-bit code points when UTF-32 is
// declared, else 8-bit text in `encoding`, which UTF-8 detection sets when it
// is empty. `bytes` holds them when they were read, and is empty when `data`
// points into the source. Returns the notes.
std::u16string From8Bit(const std::uint8_t* data, std::size_t size, ByteBuffer& bytes, std::u16string& encoding,
                        const ICodePages& codePages, TextUnits& text) {
    std::u16string notes = u"length " + Number(size) + u" ";
    std::size_t nulls = 0;
    if (CodePageOf(encoding, 0) == kCodePageUtf32) {
        // Zero bytes belong to the code points here: only code points 0 go.
        DecodeUtf32(data, size, text, nulls);
        if (nulls != 0) notes += u"(" + Number(nulls) + u" nulls removed) ";
    } else {
        // Most files hold no zero byte: look before moving every byte.
        if (std::memchr(data, 0, size) != nullptr) {
            if (bytes.empty()) bytes.assign(data, data + size);
            const auto kept = std::remove(bytes.begin(), bytes.end(), std::uint8_t(0));
            nulls = std::size_t(bytes.end() - kept);
            bytes.erase(kept, bytes.end());
            data = bytes.data();
            size = bytes.size();
        }
        if (nulls != 0) notes += u"(" + Number(nulls) + u" nulls removed) ";
        if (encoding.empty()) {
            if (LooksLikeUtf8(data, size)) encoding = u"UTF-8";
            notes += u"(used UTF-8 detection) ";
        }
        const std::uint32_t ansi = codePages.AnsiCodePage();
        const std::uint32_t codePage = CodePageOf(encoding, ansi);
        if (codePage == kCodePageUtf8) {
            // Never more units than bytes.
            text.resize(size);
            text.resize(DecodeUtf8(data, size, text.data()));
        } else {
            std::u16string converted;
            if (!codePages.ToUtf16(codePage, data, size, converted) && codePage != ansi) {
                // A code page the system cannot convert is taken like an unknown name.
                codePages.ToUtf16(ansi, data, size, converted);
            }
            text.assign(converted.begin(), converted.end());
        }
    }
    notes += u"to " + Number(text.size()) + u" wide chars ";
    return notes;
}

}  // namespace

// ---------------------------------------------------------------------------
// Byte sources.

bool CFileSource::Read(std::uint64_t offset, std::uint8_t* into, std::size_t count) {
    return count == 0 || file_.Read(offset, into, count);
}

std::u16string CFileSource::ErrorText() const { return SystemCodePages().ErrorText(file_.LastError()); }

bool CMemorySource::Length(std::uint64_t& length) {
    length = size_;
    return true;
}

bool CMemorySource::Read(std::uint64_t offset, std::uint8_t* into, std::size_t count) {
    if (offset > size_ || count > size_ - offset) return false;
    if (count != 0) std::memcpy(into, data_ + offset, count);
    return true;
}

// ---------------------------------------------------------------------------

DecodedText DecodeText(IByteSource& source, const ICodePages& codePages, TextUnits& text) {
    DecodedText result;
    text.clear();

    std::uint64_t length = 0;
    std::vector<std::uint8_t> head;
    bool read = source.Length(length);
    if (read) {
        head.resize(std::size_t(std::min<std::uint64_t>(length, kFirstReadSize)));
        read = source.Read(0, head.data(), head.size());
    }
    if (!read) {
        result.notes = SystemNote(source.ErrorText());
        return result;
    }
    const HeadEncoding encoding = EncodingOfHead(head);
    result.flags = encoding.flag;

    // The rest in one read.
    std::size_t size = static_cast<std::size_t>(length - encoding.markSize);
    ByteBuffer bytes;
    const std::uint8_t* data = source.Contents();
    if (data != nullptr) {
        data += encoding.markSize;
    } else {
        bytes.resize(size);
        read = source.Read(encoding.markSize, bytes.data(), bytes.size());
        data = bytes.data();
    }
    if (!read) {
        result.notes = EncodingNote(encoding, encoding.name) + SystemNote(source.ErrorText());
        return result;
    }

    std::u16string used = encoding.name;
    std::u16string readNotes;
    if (size == 0) {
        readNotes = u"0 length ";
    } else if (encoding.flag & (kDocUtf16LE | kDocUtf16BE)) {
        readNotes = FromUtf16(data, size, (encoding.flag & kDocUtf16BE) != 0, text);
    } else {
        readNotes = From8Bit(data, size, bytes, used, codePages, text);
    }
    result.read = true;
    result.notes = EncodingNote(encoding, used) + readNotes;
    return result;
}

std::u16string SystemNote(const std::u16string& message) {
    if (message.size() >= 100) return {};
    const std::size_t end = message.find_first_of(u"\r\n");
    return message.substr(0, end);
}

}  // namespace xml_reader
