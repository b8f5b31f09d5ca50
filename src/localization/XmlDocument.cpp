#include "localization/XmlDocument.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "localization/NameTables.h"
#include "localization/UninitialisedAllocator.h"
#include "localization/Utf8Decoder.h"
#include "localization/XmlScanner.h"
#include "platform/BinaryFile.h"
#include "platform/CodePages.h"

using namespace xml_reader;

namespace {

// The first read: enough for a byte-order mark and an XML declaration or the
// meta element of an HTML head.
constexpr std::size_t kFirstReadSize = 1024;

// Packed-field limits of ElementRecord::tagLengths.
constexpr std::uint32_t kMaxStartTagLength = 0x3FFFFF;
constexpr std::uint32_t kMaxEndTagLength = 0x3FF;
constexpr std::uint32_t kMaxLevel = 0xFFFF;
constexpr std::uint32_t kSegmentSize = 0x10000;

// Not a code page of Windows: the reader converts 32-bit code points itself.
constexpr std::uint32_t kCodePageUtf32 = 65005;
// Converted by the reader itself too, being nearly every language file.
constexpr std::uint32_t kCodePageUtf8 = 65001;

bool EqualsNoCase(std::u16string_view a, const char* b) {
    const std::size_t length = std::strlen(b);
    if (a.size() != length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (LowerAscii(a[i]) != LowerAscii(char16_t(static_cast<unsigned char>(b[i])))) return false;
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
                while (j < n && !IsWhite(tag[j]) && tag[j] != u'>' && !(tag[j] == u'?' && j + 1 < n && tag[j + 1] == u'>')) ++j;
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
        default:
            break;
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
        if ((b & 0x20) == 0) following = 1;
        else if ((b & 0x10) == 0) following = 2;
        else if ((b & 0x08) == 0) following = 3;
        else return false;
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
    for (char16_t& c : lower) c = LowerAscii(c);
    const std::uint32_t codePage = LookupCodePageName(lower);
    return codePage != 0 ? codePage : ansi;
}

// A system message as ResultText holds it: its first line; empty when the
// message is 100 characters or longer.
std::u16string SystemNote(const std::u16string& message) {
    if (message.size() >= 100) return {};
    const std::size_t end = message.find_first_of(u"\r\n");
    return message.substr(0, end);
}

}  // namespace

// ---------------------------------------------------------------------------
// Byte sources: a file, or bytes in memory that stand for one.

class CXmlDocument::ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual bool Length(std::uint64_t& length) = 0;
    virtual bool Read(std::uint64_t offset, std::uint8_t* into, std::size_t count) = 0;
    // The system's words for the last failure of Length or Read.
    virtual std::u16string ErrorText() const = 0;
    // All the bytes when they are in memory already, so that they need not
    // be read (copied); null when they must be read.
    virtual const std::uint8_t* Contents() const { return nullptr; }
};

class CXmlDocument::FileSource : public ByteSource {
public:
    explicit FileSource(const std::u16string& path) : m_file(path) {}
    bool IsOpen() const { return m_file.IsOpen(); }
    bool Length(std::uint64_t& length) override { return m_file.Length(length); }
    bool Read(std::uint64_t offset, std::uint8_t* into, std::size_t count) override {
        return count == 0 || m_file.Read(offset, into, count);
    }
    std::u16string ErrorText() const override { return SystemCodePages().ErrorText(m_file.LastError()); }

private:
    CBinaryFile m_file;
};

class CXmlDocument::MemorySource : public ByteSource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(data != nullptr ? size : 0) {}
    bool Length(std::uint64_t& length) override {
        length = m_size;
        return true;
    }
    bool Read(std::uint64_t offset, std::uint8_t* into, std::size_t count) override {
        if (offset > m_size || count > m_size - offset) return false;
        if (count != 0) std::memcpy(into, m_data + offset, count);
        return true;
    }
    std::u16string ErrorText() const override { return {}; }  // memory cannot fail
    const std::uint8_t* Contents() const override { return m_data; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

// ---------------------------------------------------------------------------

CXmlDocument::CXmlDocument() : m_resultText(u"Empty document") { ResetIndex(8); }

bool CXmlDocument::LoadFile(const std::u16string& path) {
    m_docFlags = 0;
    FileSource file(path);
    if (!file.IsOpen()) {
        Clear(SystemNote(file.ErrorText()));
        return false;
    }
    m_docFlags |= kDocReading;
    return Load(file);
}

bool CXmlDocument::LoadFromMemory(const std::uint8_t* data, std::size_t size) {
    m_docFlags = kDocReading;
    MemorySource memory(data, size);
    return Load(memory);
}

void CXmlDocument::Clear(std::u16string resultText) {
    m_text.clear();
    m_resultText = std::move(resultText);
    m_docFlags &= ~kDocReading;
    ResetIndex(8);
    m_pos = {};
}

bool CXmlDocument::Load(ByteSource& source) {
    const ICodePages& codePages = SystemCodePages();
    m_text.clear();

    std::uint64_t length = 0;
    std::vector<std::uint8_t> head;
    bool read = source.Length(length);
    if (read) {
        head.resize(std::size_t(std::min<std::uint64_t>(length, kFirstReadSize)));
        read = source.Read(0, head.data(), head.size());
    }
    if (!read) {
        Clear(SystemNote(source.ErrorText()));
        return false;
    }

    // Byte-order marks.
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
    std::u16string encoding;
    std::size_t markSize = 0;
    for (const Mark& mark : kMarks) {
        if (head.size() >= mark.size && std::memcmp(head.data(), mark.bytes, mark.size) == 0) {
            m_docFlags |= mark.flag;
            markSize = mark.size;
            encoding = mark.name;
            break;
        }
    }
    if (markSize == 0) {
        std::u16string scratch;
        DecodeUtf8(head.data(), head.size(), scratch);
        encoding = DeclaredEncoding(scratch);
        if (encoding.empty() && !head.empty() && head[0] == '<') encoding = u"UTF-8";
    }
    std::u16string openNotes;
    if (!encoding.empty()) openNotes = encoding + (markSize != 0 ? u" BOM +" : u"") + u" ";

    // The rest in one read.
    std::u16string readNotes;
    std::size_t size = static_cast<std::size_t>(length - markSize);
    ByteBuffer bytes;
    const std::uint8_t* data = source.Contents();
    if (data != nullptr) {
        data += markSize;
    } else {
        bytes.resize(size);
        read = source.Read(markSize, bytes.data(), bytes.size());
        data = bytes.data();
    }
    m_docFlags &= ~kDocReading;
    if (!read) {
        const std::u16string prefix = !openNotes.empty() ? openNotes : encoding.empty() ? u"ANSI " : encoding + u" ";
        Clear(prefix + SystemNote(source.ErrorText()));
        return false;
    }

    if (size == 0) {
        readNotes = u"0 length ";
    } else if (m_docFlags & (kDocUtf16LE | kDocUtf16BE)) {
        const std::size_t units = size / 2;
        readNotes = u"length " + Number(units) + u" ";
        m_text.resize(units);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < units; ++i) {
            const char16_t unit = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
            m_text[kept] = unit;
            kept += unit != 0;
        }
        const std::size_t nulls = units - kept;
        m_text.resize(kept);
        if (nulls != 0) readNotes += u"(" + Number(nulls) + u" nulls removed) ";
        if (m_docFlags & kDocUtf16BE) {
            for (char16_t& unit : m_text) unit = char16_t((unit >> 8) | (unit << 8));
            readNotes += u"endian swap ";
        }
    } else {
        readNotes = u"length " + Number(size) + u" ";
        std::size_t nulls = 0;
        if (CodePageOf(encoding, 0) == kCodePageUtf32) {
            // Zero bytes belong to the code points here: only code points 0 go.
            DecodeUtf32(data, size, m_text, nulls);
            if (nulls != 0) readNotes += u"(" + Number(nulls) + u" nulls removed) ";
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
            if (nulls != 0) readNotes += u"(" + Number(nulls) + u" nulls removed) ";
            if (encoding.empty()) {
                if (LooksLikeUtf8(data, size)) encoding = u"UTF-8";
                readNotes += u"(used UTF-8 detection) ";
            }
            const std::uint32_t ansi = codePages.AnsiCodePage();
            const std::uint32_t codePage = CodePageOf(encoding, ansi);
            if (codePage == kCodePageUtf8) {
                // Never more units than bytes.
                m_text.resize(size);
                m_text.resize(DecodeUtf8(data, size, m_text.data()));
            } else {
                std::u16string converted;
                if (!codePages.ToUtf16(codePage, data, size, converted) && codePage != ansi) {
                    // A code page the system cannot convert is taken like an unknown name.
                    codePages.ToUtf16(ansi, data, size, converted);
                }
                m_text.assign(converted.begin(), converted.end());
            }
        }
        readNotes += u"to " + Number(m_text.size()) + u" wide chars ";
    }

    m_resultText = (!openNotes.empty() ? openNotes : encoding.empty() ? u"ANSI " : encoding + u" ") + readNotes;
    std::u16string note;
    const bool wellFormed = Parse(note);
    if (!note.empty()) m_resultText += u" " + note;
    return wellFormed;
}

// ---------------------------------------------------------------------------
// The element index.

void CXmlDocument::ResetIndex(std::uint64_t room) {
    m_segments.clear();
    m_room = 0;
    m_longStartTags.clear();
    m_longEndTags.clear();
    AllocateRoom(std::max<std::uint64_t>(room, 1));
    m_nextFree = 1;
    Rec(0) = ElementRecord{};
}

void CXmlDocument::AllocateRoom(std::uint64_t room) {
    room = std::min<std::uint64_t>(room, 0xFFFFFFFFu);
    const std::size_t segments = std::size_t((room + kSegmentSize - 1) / kSegmentSize);
    for (std::size_t s = 0; s < segments; ++s) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(kSegmentSize, room - std::uint64_t(s) * kSegmentSize));
        if (s < m_segments.size()) {
            // Only the last segment can be short; full ones never move.
            if (m_segments[s].size() < want) m_segments[s].resize(want);
        } else {
            m_segments.emplace_back(want);
        }
    }
    m_room = std::uint32_t(room);
}

std::uint32_t CXmlDocument::NewRecord() {
    if (m_nextFree >= m_room) AllocateRoom(std::max<std::uint64_t>(std::uint64_t(m_room) + 1, std::uint64_t(m_nextFree) * 3 / 2));
    const std::uint32_t index = m_nextFree++;
    Rec(index) = ElementRecord{};
    return index;
}

void CXmlDocument::SetStartTagLength(std::uint32_t index, std::size_t length) {
    ElementRecord& r = Rec(index);
    if (length >= kMaxStartTagLength) m_longStartTags[index] = std::uint32_t(length);
    r.tagLengths = (r.tagLengths & ~kMaxStartTagLength) | std::uint32_t(std::min<std::size_t>(length, kMaxStartTagLength));
}

void CXmlDocument::SetEndTagLength(std::uint32_t index, std::size_t length) {
    ElementRecord& r = Rec(index);
    if (length >= kMaxEndTagLength) m_longEndTags[index] = std::uint32_t(length);
    r.tagLengths = (r.tagLengths & kMaxStartTagLength) | (std::uint32_t(std::min<std::size_t>(length, kMaxEndTagLength)) << 22);
}

std::size_t CXmlDocument::StartTagLength(std::uint32_t index) const {
    const std::uint32_t packed = Rec(index).tagLengths & kMaxStartTagLength;
    if (packed < kMaxStartTagLength) return packed;
    const auto found = m_longStartTags.find(index);
    return found != m_longStartTags.end() ? found->second : packed;
}

std::size_t CXmlDocument::EndTagLength(std::uint32_t index) const {
    const std::uint32_t packed = Rec(index).tagLengths >> 22;
    if (packed < kMaxEndTagLength) return packed;
    const auto found = m_longEndTags.find(index);
    return found != m_longEndTags.end() ? found->second : packed;
}

const ElementRecord& CXmlDocument::Element(std::uint32_t index) const {
    static const ElementRecord kNone{};
    return index < m_nextFree ? Rec(index) : kNone;
}

std::u16string_view CXmlDocument::NameView(std::uint32_t index) const {
    if (index == 0 || index >= m_nextFree) return {};
    const std::size_t start = Rec(index).start;
    if (start >= m_text.size()) return {};
    return NameAt(Text(), start + 1);
}

std::u16string CXmlDocument::ElementName(std::uint32_t index) const { return std::u16string(NameView(index)); }

// Ends every open element above stack[keep] where its start tag ends and moves
// its child elements up, in order, to follow it as siblings. Each of them is
// the last child of its parent, so the result is that stack[keep] gets, after
// its own children, each ended element followed by its former children.
void CXmlDocument::EndUnclosed(std::vector<std::uint32_t>& stack, std::size_t keep) {
    const std::uint32_t outer = stack[keep];
    const std::uint32_t childLevel = outer == 0 ? 0 : std::min(kMaxLevel, (Rec(outer).flagsLevel & 0xFFFF) + 1);
    for (std::size_t j = keep + 1; j < stack.size(); ++j) {
        const std::uint32_t element = stack[j];
        ElementRecord& e = Rec(element);
        e.length = std::uint32_t(StartTagLength(element));
        e.flagsLevel |= kElemNotEnded;
        const std::uint32_t first = e.firstChild;
        if (first == 0) continue;
        const std::uint32_t next = j + 1 < stack.size() ? stack[j + 1] : 0;  // moved on in the next round
        std::uint32_t last = 0;
        for (std::uint32_t child = first; child != 0; child = Rec(child).nextSibling) {
            ElementRecord& c = Rec(child);
            const std::uint32_t oldLevel = c.flagsLevel & 0xFFFF;
            c.parent = outer;
            c.flagsLevel = ((c.flagsLevel & ~0xFFFFu) & ~kElemFirstChild) | childLevel;
            if (child != next && oldLevel > childLevel) {
                // The descendants move up by as many levels.
                const std::uint32_t delta = oldLevel - childLevel;
                std::vector<std::uint32_t> pending;
                if (c.firstChild != 0) pending.push_back(c.firstChild);
                while (!pending.empty()) {
                    std::uint32_t d = pending.back();
                    pending.pop_back();
                    for (; d != 0; d = Rec(d).nextSibling) {
                        ElementRecord& r = Rec(d);
                        const std::uint32_t level = r.flagsLevel & 0xFFFF;
                        r.flagsLevel = (r.flagsLevel & ~0xFFFFu) | (level > delta ? level - delta : 0);
                        if (r.firstChild != 0) pending.push_back(r.firstChild);
                    }
                }
            }
            last = child;
        }
        // Splice the children after `element`, the last child of `outer`.
        ElementRecord& o = Rec(outer);
        e.nextSibling = first;
        Rec(first).prevSibling = element;
        Rec(o.firstChild).prevSibling = last;
        e.firstChild = 0;
    }
    stack.resize(keep + 1);
}

bool CXmlDocument::Parse(std::u16string& note) {
    ResetIndex(m_text.size() / 64 + 8);
    m_pos = {};
    bool problem = false;
    std::vector<std::uint32_t> stack{0};
    // The names of the open elements, beside `stack`, so that an end tag is
    // matched without scanning its start tag again.
    std::vector<std::u16string_view> names{std::u16string_view()};
    const std::u16string_view text = Text();

    // Only the first problem is noted, so its words are made only then.
    auto report = [&](auto makeNote) {
        Rec(0).flagsLevel |= kDocNotWellFormed;
        if (!problem) note = makeNote();
        problem = true;
    };
    auto offset = [&](std::uint32_t index) { return Number(Rec(index).start); };

    // An end tag is compared with the innermost open element first. Only when
    // that fails are the open elements looked up by name, so that stray end
    // tags under deep nesting cost no more than the others: the lookup (stack
    // depths by name) is made at the first such end tag and kept from then on.
    std::unordered_map<std::u16string_view, std::vector<std::size_t>> openByName;
    bool byName = false;
    // Neighbouring elements mostly share a name, and a damaged file repeats
    // its stray end tag: the last name entered and the last name that was not
    // open save most hash lookups.
    std::u16string_view lastName;
    std::vector<std::size_t>* lastDepths = nullptr;
    std::u16string_view notOpen;
    bool notOpenKnown = false;
    auto depthsOf = [&](std::u16string_view name) -> std::vector<std::size_t>& {
        if (lastDepths == nullptr || !Same(name, lastName)) {
            lastName = name;
            lastDepths = &openByName[name];  // nodes stay where they are when the table grows
        }
        return *lastDepths;
    };
    auto push = [&](std::uint32_t index, std::u16string_view name) {
        stack.push_back(index);
        names.push_back(name);
        if (!byName) return;
        depthsOf(name).push_back(stack.size() - 1);
        if (notOpenKnown && Same(name, notOpen)) notOpenKnown = false;
    };
    // Drops the names of stack[from] and above from the lookup.
    auto forget = [&](std::size_t from) {
        if (!byName) return;
        for (std::size_t j = stack.size(); j-- > from;) depthsOf(names[j]).pop_back();
    };
    // The depth of the innermost open element of that name; 0 when none.
    auto openNamed = [&](std::u16string_view name) -> std::size_t {
        if (stack.size() > 1 && Same(names.back(), name)) return stack.size() - 1;
        if (!byName) {
            for (std::size_t j = 1; j < stack.size(); ++j) depthsOf(names[j]).push_back(j);
            byName = true;
        }
        if (notOpenKnown && Same(name, notOpen)) return 0;
        const auto found = openByName.find(name);
        if (found != openByName.end() && !found->second.empty()) return found->second.back();
        notOpen = name;
        notOpenKnown = true;
        return 0;
    };

    // The end tag [start, end) of element `name`.
    auto endTag = [&](std::size_t start, std::size_t end, std::u16string_view name) {
        const std::size_t match = openNamed(name);
        if (match == 0) {
            report([&] { return u"No start tag for end tag '" + std::u16string(name) + u"' at offset " + Number(start); });
            Rec(stack.back()).flagsLevel |= kElemIllFormedContent;
            return;
        }
        if (match != stack.size() - 1) {
            report([&] {
                return u"End tag '" + std::u16string(name) + u"' at offset " + Number(start) + u" does not match start tag '" +
                       std::u16string(NameView(stack.back())) + u"' at offset " + offset(stack.back());
            });
            forget(match + 1);
            EndUnclosed(stack, match);
            names.resize(match + 1);
        }
        const std::uint32_t element = stack.back();
        Rec(element).length = std::uint32_t(end - Rec(element).start);
        SetEndTagLength(element, end - start);
        forget(stack.size() - 1);
        stack.pop_back();
        names.pop_back();
    };

    for (std::size_t pos = 0;;) {
        // Text and white space leave no record: straight on to the next markup.
        if (pos < text.size() && text[pos] != u'<') pos = FindNext(text, pos, u'<');
        if (pos + 2 < text.size() && text[pos + 1] == u'/') {
            // Most end tags end the innermost element: its name, then the '>'.
            const std::u16string_view open = names.back();
            const std::size_t after = pos + 2 + open.size();
            std::size_t close = std::u16string_view::npos;
            std::u16string_view name;
            if (stack.size() > 1 && after < text.size() && Same(text.substr(pos + 2, open.size()), open) &&
                IsNameEnd(text[after])) {
                name = open;
                close = text[after] == u'>' ? after : FindUnit(text, after, u'>');
            } else {
                close = FindUnit(text, pos + 2, u'>');
                if (close != std::u16string_view::npos) name = NameAt(text.substr(0, close + 1), pos + 2);
            }
            if (close != std::u16string_view::npos) {
                endTag(pos, close + 1, name);
                pos = close + 1;
                continue;
            }
        }
        const Node node = ScanNode(text, pos);
        if (node.type == NodeType::End) break;
        pos = node.end;
        switch (node.type) {
        case NodeType::StartTag: {
            const std::uint32_t parent = stack.back();
            const std::uint32_t index = NewRecord();
            ElementRecord& r = Rec(index);
            r.start = std::uint32_t(node.start);
            SetStartTagLength(index, node.end - node.start);
            r.flagsLevel = std::uint32_t(std::min<std::size_t>(stack.size() - 1, kMaxLevel));
            r.parent = parent;
            ElementRecord& p = Rec(parent);
            if (p.firstChild == 0) {
                p.firstChild = index;
                r.prevSibling = index;
                r.flagsLevel |= kElemFirstChild;
            } else {
                ElementRecord& first = Rec(p.firstChild);
                const std::uint32_t last = first.prevSibling;
                Rec(last).nextSibling = index;
                r.prevSibling = last;
                first.prevSibling = index;
            }
            if (node.emptyTag) {
                r.length = std::uint32_t(node.end - node.start);
                r.flagsLevel |= kElemEmptyTag;
            } else {
                push(index, text.substr(node.start + 1, node.nameEnd - node.start - 1));
            }
            break;
        }
        case NodeType::Malformed:
            if (node.unterminated) {
                report([&] { return Ascii(node.problem) + u" at offset " + Number(node.start) + u" unterminated"; });
            } else {
                report([&] { return u"Incorrect " + Ascii(node.problem) + u" at offset " + Number(node.start); });
            }
            Rec(stack.back()).flagsLevel |= kElemIllFormedContent;
            break;
        default:
            break;
        }
    }
    if (stack.size() > 1) {
        report([&] { return u"Element '" + std::u16string(NameView(stack.back())) + u"' at offset " + offset(stack.back()) + u" not ended"; });
        EndUnclosed(stack, 0);
    }

    ElementRecord& document = Rec(0);
    document.length = std::uint32_t(m_text.size());
    const std::uint32_t root = document.firstChild;
    bool wellFormed = !problem;
    const char16_t* final = nullptr;
    if (m_text.empty()) final = u"Empty document";
    else if (root == 0) final = u"No root element";
    else if (Rec(root).nextSibling != 0) final = u"Root element has sibling";
    if (final != nullptr) {
        note = final;
        wellFormed = false;
        document.flagsLevel |= kDocNotWellFormed;
    }
    return wellFormed;
}

// ---------------------------------------------------------------------------
// Navigation.

bool CXmlDocument::NameMatches(std::uint32_t index, std::u16string_view name) const {
    if (name.empty()) return true;
    const std::u16string_view own = NameView(index);
    if (name.size() < own.size() || !Same(name.substr(0, own.size()), own)) return false;
    if (name.size() == own.size()) return true;
    const char16_t next = name[own.size()];
    return next == u' ' || next == u'=' || next == u'/' || next == u'[' || next == u']';
}

void CXmlDocument::Rewind() { m_pos = {}; }

bool CXmlDocument::FindChildElement(std::u16string_view name) {
    if (m_pos.current == 0) {
        m_pos.current = Rec(m_pos.parent).firstChild;
        if (m_pos.current == 0) return false;
    }
    std::uint32_t child = m_pos.child != 0 ? Rec(m_pos.child).nextSibling : Rec(m_pos.current).firstChild;
    for (; child != 0; child = Rec(child).nextSibling) {
        if (NameMatches(child, name)) {
            m_pos.child = child;
            m_pos.parent = Rec(m_pos.current).parent;
            return true;
        }
    }
    return false;
}

bool CXmlDocument::EnterElement() {
    if (m_pos.current == 0) return false;
    m_pos.parent = m_pos.current;
    m_pos.current = m_pos.child;
    m_pos.child = 0;
    return true;
}

bool CXmlDocument::LeaveElement() {
    if (m_pos.current == 0 || m_pos.parent == 0) return false;
    m_pos.child = m_pos.current;
    m_pos.current = m_pos.parent;
    m_pos.parent = Rec(m_pos.current).parent;
    return true;
}

std::u16string CXmlDocument::GetChildText() const {
    if (m_pos.child == 0) return {};
    const std::uint32_t index = m_pos.child;
    const ElementRecord& r = Rec(index);
    if (r.firstChild != 0 || (r.flagsLevel & (kElemEmptyTag | kElemNotEnded)) != 0) return {};
    const std::size_t begin = std::size_t(r.start) + StartTagLength(index);
    const std::size_t end = std::size_t(r.start) + r.length;
    const std::size_t endTag = EndTagLength(index);
    if (end > m_text.size() || endTag > end || begin >= end - endTag) return {};
    const std::u16string_view content = Text().substr(begin, end - endTag - begin);
    if (FindUnit(content, 0, u'<') == std::u16string_view::npos) return DecodeReferences(content);

    std::u16string out;
    for (std::size_t pos = 0;;) {
        const Node node = ScanNode(content, pos);
        if (node.type == NodeType::End) break;
        pos = node.end;
        if (node.type == NodeType::Text) {
            out += DecodeReferences(content.substr(node.start, node.end - node.start));
        } else if (node.type == NodeType::CData) {
            // "<![CDATA[" ... "]]>"
            const std::size_t innerBegin = std::min(node.start + 9, node.end - 3);
            out += content.substr(innerBegin, node.end - 3 - innerBegin);
        }
    }
    return out;
}
