#include "localization/XmlDocument.h"

#include <algorithm>
#include <utility>

#include "localization/XmlEncoding.h"
#include "localization/XmlScanner.h"
#include "platform/CodePages.h"

using namespace xml_reader;

CXmlDocument::CXmlDocument() : m_resultText(u"Empty document") {}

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
    m_index.Reset(8);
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
    m_pos = {};
    std::u16string note;
    const bool wellFormed = BuildIndex(Text(), m_index, note);
    if (!note.empty()) m_resultText += u" " + note;
    return wellFormed;
}

const ElementRecord& CXmlDocument::Element(std::uint32_t index) const {
    static const ElementRecord kNone{};
    return index < m_index.Count() ? m_index.Rec(index) : kNone;
}

std::u16string CXmlDocument::ElementName(std::uint32_t index) const {
    return std::u16string(m_index.Name(index, Text()));
}

// ---------------------------------------------------------------------------
// Navigation.

bool CXmlDocument::NameMatches(std::uint32_t index, std::u16string_view name) const {
    if (name.empty()) return true;
    const std::u16string_view own = m_index.Name(index, Text());
    if (name.size() < own.size() || !Same(name.substr(0, own.size()), own)) return false;
    if (name.size() == own.size()) return true;
    const char16_t next = name[own.size()];
    return next == u' ' || next == u'=' || next == u'/' || next == u'[' || next == u']';
}

void CXmlDocument::Rewind() { m_pos = {}; }

bool CXmlDocument::FindChildElement(std::u16string_view name) {
    if (m_pos.current == 0) {
        m_pos.current = m_index.Rec(m_pos.parent).firstChild;
        if (m_pos.current == 0) return false;
    }
    std::uint32_t child =
        m_pos.child != 0 ? m_index.Rec(m_pos.child).nextSibling : m_index.Rec(m_pos.current).firstChild;
    for (; child != 0; child = m_index.Rec(child).nextSibling) {
        if (NameMatches(child, name)) {
            m_pos.child = child;
            m_pos.parent = m_index.Rec(m_pos.current).parent;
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
    m_pos.parent = m_index.Rec(m_pos.current).parent;
    return true;
}

std::u16string CXmlDocument::GetChildText() const {
    if (m_pos.child == 0) return {};
    const std::uint32_t index = m_pos.child;
    const ElementRecord& r = m_index.Rec(index);
    if (r.firstChild != 0 || (r.flagsLevel & (kElemEmptyTag | kElemNotEnded)) != 0) return {};
    const std::size_t begin = std::size_t(r.start) + m_index.StartTagLength(index);
    const std::size_t end = std::size_t(r.start) + r.length;
    const std::size_t endTag = m_index.EndTagLength(index);
    if (end > m_text.size() || endTag > end || begin >= end - endTag) return {};
    const std::u16string_view content = Text().substr(begin, end - endTag - begin);
    // Most texts hold no markup: no node scan for them.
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
