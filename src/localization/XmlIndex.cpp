#include "localization/XmlIndex.h"

#include <algorithm>

#include "localization/XmlScanner.h"

namespace xml_reader {
namespace {

// Packed-field limits of ElementRecord::tagLengths.
constexpr std::uint32_t kMaxStartTagLength = 0x3FFFFF;
constexpr std::uint32_t kMaxEndTagLength = 0x3FF;
constexpr std::uint32_t kMaxLevel = 0xFFFF;
constexpr std::uint32_t kSegmentSize = 0x10000;

// The elements open at the point the parse has reached, from the document
// (depth 0) to the innermost. Their names are kept beside them, so that an
// end tag is matched without scanning its start tag again.
//
// An end tag is compared with the innermost open element first. Only when
// that fails are the open elements looked up by name, so that stray end tags
// under deep nesting cost no more than the others: the lookup (depths by
// name) is made at the first such end tag and kept from then on.
class COpenElements {
public:
    // The depth of the innermost open element; 0 when only the document is.
    std::size_t Depth() const { return elements_.size() - 1; }
    std::uint32_t At(std::size_t depth) const { return elements_[depth]; }
    std::uint32_t Innermost() const { return elements_.back(); }
    std::u16string_view InnermostName() const { return names_.back(); }

    void Push(std::uint32_t element, std::u16string_view name);
    // Closes the innermost element.
    void Pop();
    // Closes the elements at `depth` and deeper.
    void CloseFrom(std::size_t depth);
    // The depth of the innermost open element of that name; 0 when none.
    std::size_t Find(std::u16string_view name);

private:
    std::vector<std::size_t>& DepthsOf(std::u16string_view name);

    std::vector<std::uint32_t> elements_{0};
    std::vector<std::u16string_view> names_{std::u16string_view()};
    std::unordered_map<std::u16string_view, std::vector<std::size_t>> depthsByName_;
    bool byName_ = false;  // depthsByName_ is made and kept up to date
    // Neighbouring elements mostly share a name, and a damaged file repeats
    // its stray end tag: the last name looked up and the last name that was
    // not open save most hash lookups.
    std::u16string_view lastName_;
    std::vector<std::size_t>* lastDepths_ = nullptr;
    std::u16string_view notOpen_;
    bool notOpenKnown_ = false;
};

std::vector<std::size_t>& COpenElements::DepthsOf(std::u16string_view name) {
    if (lastDepths_ == nullptr || !Same(name, lastName_)) {
        lastName_ = name;
        lastDepths_ = &depthsByName_[name];  // nodes stay where they are when the table grows
    }
    return *lastDepths_;
}

void COpenElements::Push(std::uint32_t element, std::u16string_view name) {
    elements_.push_back(element);
    names_.push_back(name);
    if (!byName_) return;
    DepthsOf(name).push_back(elements_.size() - 1);
    if (notOpenKnown_ && Same(name, notOpen_)) notOpenKnown_ = false;
}

void COpenElements::Pop() {
    if (byName_) DepthsOf(names_.back()).pop_back();
    elements_.pop_back();
    names_.pop_back();
}

void COpenElements::CloseFrom(std::size_t depth) {
    if (byName_) {
        for (std::size_t j = elements_.size(); j-- > depth;) DepthsOf(names_[j]).pop_back();
    }
    elements_.resize(depth);
    names_.resize(depth);
}

std::size_t COpenElements::Find(std::u16string_view name) {
    if (Depth() > 0 && Same(names_.back(), name)) return Depth();
    if (!byName_) {
        for (std::size_t j = 1; j < elements_.size(); ++j) DepthsOf(names_[j]).push_back(j);
        byName_ = true;
    }
    if (notOpenKnown_ && Same(name, notOpen_)) return 0;
    const auto found = depthsByName_.find(name);
    if (found != depthsByName_.end() && !found->second.empty()) return found->second.back();
    notOpen_ = name;
    notOpenKnown_ = true;
    return 0;
}

// One parse of a text into an index.
class CIndexBuilder {
public:
    CIndexBuilder(std::u16string_view text, CElementIndex& index, std::u16string& note)
        : text_(text), index_(index), note_(note) {}

    bool Build();

private:
    std::size_t EndTagAt(std::size_t pos, std::u16string_view& name) const;
    void StartTag(const Node& node);
    void EndTag(std::size_t start, std::size_t end, std::u16string_view name);
    void MalformedNode(const Node& node);
    void EndUnclosed(std::size_t keep);
    bool TopLevel();
    template <typename MakeNote>
    void Report(MakeNote makeNote);
    std::u16string_view Name(std::uint32_t element) const { return index_.Name(element, text_); }
    std::u16string Offset(std::uint32_t element) const { return Number(index_.Rec(element).start); }

    const std::u16string_view text_;
    CElementIndex& index_;
    std::u16string& note_;
    bool problem_ = false;
    COpenElements open_;
};

// Only the first problem is noted, so its words are made only then.
template <typename MakeNote>
void CIndexBuilder::Report(MakeNote makeNote) {
    index_.Rec(0).flagsLevel |= kDocNotWellFormed;
    if (!problem_) note_ = makeNote();
    problem_ = true;
}

bool CIndexBuilder::Build() {
    // Room for one element per 64 units of text at once: a guess that spares
    // most of the index's growth while it is built.
    index_.Reset(text_.size() / 64 + 8);
    for (std::size_t pos = 0;;) {
        // Text and white space leave no record: straight on to the next markup.
        if (pos < text_.size() && text_[pos] != u'<') pos = FindNext(text_, pos, u'<');
        if (pos + 2 < text_.size() && text_[pos + 1] == u'/') {
            std::u16string_view name;
            const std::size_t close = EndTagAt(pos, name);
            if (close != std::u16string_view::npos) {
                EndTag(pos, close + 1, name);
                pos = close + 1;
                continue;
            }
        }
        const Node node = ScanNode(text_, pos);
        if (node.type == NodeType::End) break;
        pos = node.end;
        if (node.type == NodeType::StartTag) {
            StartTag(node);
        } else if (node.type == NodeType::Malformed) {
            MalformedNode(node);
        }
    }
    if (open_.Depth() > 0) {
        Report([&] {
            return u"Element '" + std::u16string(Name(open_.Innermost())) + u"' at offset " +
                   Offset(open_.Innermost()) + u" not ended";
        });
        EndUnclosed(0);
    }
    return TopLevel();
}

// The end tag at `pos`, which starts with "</": the offset of its '>', and its
// name; npos when it has no '>'. It is taken here rather than by the general
// node scan, the innermost element's name first, because most end tags end
// the innermost element: its name, then the '>'.
std::size_t CIndexBuilder::EndTagAt(std::size_t pos, std::u16string_view& name) const {
    const std::u16string_view open = open_.InnermostName();
    const std::size_t after = pos + 2 + open.size();
    if (open_.Depth() > 0 && after < text_.size() && Same(text_.substr(pos + 2, open.size()), open) &&
        IsNameEnd(text_[after])) {
        name = open;
        return text_[after] == u'>' ? after : FindUnit(text_, after, u'>');
    }
    const std::size_t close = FindUnit(text_, pos + 2, u'>');
    if (close != std::u16string_view::npos) name = NameAt(text_.substr(0, close + 1), pos + 2);
    return close;
}

void CIndexBuilder::StartTag(const Node& node) {
    const std::uint32_t parent = open_.Innermost();
    const std::uint32_t index = index_.NewRecord();
    ElementRecord& r = index_.Rec(index);
    r.start = std::uint32_t(node.start);
    index_.SetStartTagLength(index, node.end - node.start);
    r.flagsLevel = std::uint32_t(std::min<std::size_t>(open_.Depth(), kMaxLevel));
    r.parent = parent;
    ElementRecord& p = index_.Rec(parent);
    if (p.firstChild == 0) {
        p.firstChild = index;
        r.prevSibling = index;
        r.flagsLevel |= kElemFirstChild;
    } else {
        ElementRecord& first = index_.Rec(p.firstChild);
        const std::uint32_t last = first.prevSibling;
        index_.Rec(last).nextSibling = index;
        r.prevSibling = last;
        first.prevSibling = index;
    }
    if (node.emptyTag) {
        r.length = std::uint32_t(node.end - node.start);
        r.flagsLevel |= kElemEmptyTag;
    } else {
        open_.Push(index, text_.substr(node.start + 1, node.nameEnd - node.start - 1));
    }
}

// The end tag [start, end) of element `name`.
void CIndexBuilder::EndTag(std::size_t start, std::size_t end, std::u16string_view name) {
    const std::size_t match = open_.Find(name);
    if (match == 0) {
        Report([&] { return u"No start tag for end tag '" + std::u16string(name) + u"' at offset " + Number(start); });
        index_.Rec(open_.Innermost()).flagsLevel |= kElemIllFormedContent;
        return;
    }
    if (match != open_.Depth()) {
        Report([&] {
            return u"End tag '" + std::u16string(name) + u"' at offset " + Number(start) +
                   u" does not match start tag '" + std::u16string(Name(open_.Innermost())) + u"' at offset " +
                   Offset(open_.Innermost());
        });
        EndUnclosed(match);
    }
    const std::uint32_t element = open_.Innermost();
    index_.Rec(element).length = std::uint32_t(end - index_.Rec(element).start);
    index_.SetEndTagLength(element, end - start);
    open_.Pop();
}

void CIndexBuilder::MalformedNode(const Node& node) {
    if (node.unterminated) {
        Report([&] { return Ascii(node.problem) + u" at offset " + Number(node.start) + u" unterminated"; });
    } else {
        Report([&] { return u"Incorrect " + Ascii(node.problem) + u" at offset " + Number(node.start); });
    }
    index_.Rec(open_.Innermost()).flagsLevel |= kElemIllFormedContent;
}

// Ends every open element deeper than `keep` where its start tag ends and
// moves its child elements up, in order, to follow it as siblings. Each of
// them is the last child of its parent, so the result is that the element at
// `keep` gets, after its own children, each ended element followed by its
// former children.
void CIndexBuilder::EndUnclosed(std::size_t keep) {
    const std::uint32_t outer = open_.At(keep);
    const std::uint32_t childLevel = outer == 0 ? 0 : std::min(kMaxLevel, (index_.Rec(outer).flagsLevel & 0xFFFF) + 1);
    for (std::size_t j = keep + 1; j <= open_.Depth(); ++j) {
        const std::uint32_t element = open_.At(j);
        ElementRecord& e = index_.Rec(element);
        e.length = std::uint32_t(index_.StartTagLength(element));
        e.flagsLevel |= kElemNotEnded;
        const std::uint32_t first = e.firstChild;
        if (first == 0) continue;
        const std::uint32_t next = j < open_.Depth() ? open_.At(j + 1) : 0;  // moved on in the next round
        std::uint32_t last = 0;
        for (std::uint32_t child = first; child != 0; child = index_.Rec(child).nextSibling) {
            ElementRecord& c = index_.Rec(child);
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
                    for (; d != 0; d = index_.Rec(d).nextSibling) {
                        ElementRecord& r = index_.Rec(d);
                        const std::uint32_t level = r.flagsLevel & 0xFFFF;
                        r.flagsLevel = (r.flagsLevel & ~0xFFFFu) | (level > delta ? level - delta : 0);
                        if (r.firstChild != 0) pending.push_back(r.firstChild);
                    }
                }
            }
            last = child;
        }
        // Splice the children after `element`, the last child of `outer`.
        ElementRecord& o = index_.Rec(outer);
        e.nextSibling = first;
        index_.Rec(first).prevSibling = element;
        index_.Rec(o.firstChild).prevSibling = last;
        e.firstChild = 0;
    }
    open_.CloseFrom(keep + 1);
}

// The document's own record, and what is wrong at the top level; true when
// the whole document is well-formed.
bool CIndexBuilder::TopLevel() {
    ElementRecord& document = index_.Rec(0);
    document.length = std::uint32_t(text_.size());
    const std::uint32_t root = document.firstChild;
    bool wellFormed = !problem_;
    const char16_t* final = nullptr;
    if (text_.empty())
        final = u"Empty document";
    else if (root == 0)
        final = u"No root element";
    else if (index_.Rec(root).nextSibling != 0)
        final = u"Root element has sibling";
    if (final != nullptr) {
        note_ = final;
        wellFormed = false;
        document.flagsLevel |= kDocNotWellFormed;
    }
    return wellFormed;
}

}  // namespace

void CElementIndex::Reset(std::uint64_t room) {
    segments_.clear();
    room_ = 0;
    longStartTags_.clear();
    longEndTags_.clear();
    AllocateRoom(std::max<std::uint64_t>(room, 1));
    nextFree_ = 1;
    Rec(0) = ElementRecord{};
}

void CElementIndex::AllocateRoom(std::uint64_t room) {
    room = std::min<std::uint64_t>(room, 0xFFFFFFFFu);
    const std::size_t segments = std::size_t((room + kSegmentSize - 1) / kSegmentSize);
    for (std::size_t s = 0; s < segments; ++s) {
        const std::size_t want =
            std::size_t(std::min<std::uint64_t>(kSegmentSize, room - std::uint64_t(s) * kSegmentSize));
        if (s < segments_.size()) {
            // Only the last segment can be short; full ones never move.
            if (segments_[s].size() < want) segments_[s].resize(want);
        } else {
            segments_.emplace_back(want);
        }
    }
    room_ = std::uint32_t(room);
}

std::uint32_t CElementIndex::NewRecord() {
    if (nextFree_ >= room_) {
        AllocateRoom(std::max<std::uint64_t>(std::uint64_t(room_) + 1, std::uint64_t(nextFree_) * 3 / 2));
    }
    const std::uint32_t index = nextFree_++;
    Rec(index) = ElementRecord{};
    return index;
}

void CElementIndex::SetStartTagLength(std::uint32_t index, std::size_t length) {
    ElementRecord& r = Rec(index);
    if (length >= kMaxStartTagLength) longStartTags_[index] = std::uint32_t(length);
    r.tagLengths =
        (r.tagLengths & ~kMaxStartTagLength) | std::uint32_t(std::min<std::size_t>(length, kMaxStartTagLength));
}

void CElementIndex::SetEndTagLength(std::uint32_t index, std::size_t length) {
    ElementRecord& r = Rec(index);
    if (length >= kMaxEndTagLength) longEndTags_[index] = std::uint32_t(length);
    r.tagLengths =
        (r.tagLengths & kMaxStartTagLength) | (std::uint32_t(std::min<std::size_t>(length, kMaxEndTagLength)) << 22);
}

std::size_t CElementIndex::StartTagLength(std::uint32_t index) const {
    const std::uint32_t packed = Rec(index).tagLengths & kMaxStartTagLength;
    if (packed < kMaxStartTagLength) return packed;
    const auto found = longStartTags_.find(index);
    return found != longStartTags_.end() ? found->second : packed;
}

std::size_t CElementIndex::EndTagLength(std::uint32_t index) const {
    const std::uint32_t packed = Rec(index).tagLengths >> 22;
    if (packed < kMaxEndTagLength) return packed;
    const auto found = longEndTags_.find(index);
    return found != longEndTags_.end() ? found->second : packed;
}

std::u16string_view CElementIndex::Name(std::uint32_t index, std::u16string_view text) const {
    if (index == 0 || index >= nextFree_) return {};
    const std::size_t start = Rec(index).start;
    if (start >= text.size()) return {};
    return NameAt(text, start + 1);
}

bool BuildIndex(std::u16string_view text, CElementIndex& index, std::u16string& note) {
    CIndexBuilder builder(text, index, note);
    return builder.Build();
}

}  // namespace xml_reader
