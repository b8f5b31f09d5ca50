#include "localization/XmlDocument.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "localization/XmlEncoding.h"
#include "localization/XmlScanner.h"
#include "platform/CodePages.h"

using namespace xml_reader;

namespace {

// Packed-field limits of ElementRecord::tagLengths.
constexpr std::uint32_t kMaxStartTagLength = 0x3FFFFF;
constexpr std::uint32_t kMaxEndTagLength = 0x3FF;
constexpr std::uint32_t kMaxLevel = 0xFFFF;
constexpr std::uint32_t kSegmentSize = 0x10000;

}  // namespace

CXmlDocument::CXmlDocument() : m_resultText(u"Empty document") { ResetIndex(8); }

bool CXmlDocument::LoadFile(const std::u16string& path) {
    m_docFlags = 0;
    CFileSource file(path);
    if (!file.IsOpen()) {
        Clear(SystemNote(file.ErrorText()));
        return false;
    }
    m_docFlags |= kDocReading;
    return Load(file);
}

bool CXmlDocument::LoadFromMemory(const std::uint8_t* data, std::size_t size) {
    m_docFlags = kDocReading;
    CMemorySource memory(data, size);
    return Load(memory);
}

void CXmlDocument::Clear(std::u16string resultText) {
    m_text.clear();
    m_resultText = std::move(resultText);
    m_docFlags &= ~kDocReading;
    ResetIndex(8);
    m_pos = {};
}

bool CXmlDocument::Load(IByteSource& source) {
    DecodedText decoded = DecodeText(source, SystemCodePages(), m_text);
    m_docFlags = (m_docFlags | decoded.flags) & ~kDocReading;
    if (!decoded.read) {
        Clear(std::move(decoded.notes));
        return false;
    }
    m_resultText = std::move(decoded.notes);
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
