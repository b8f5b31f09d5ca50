// The XML reader's encoding step on its own: what a read that fails part way
// leaves in the notes and flags (a file or memory seldom fails on cue), and
// which code pages it asks the code-page port for (the system's adapter says
// only what it converted). The notes of whole documents are in
// XmlDocumentTest.cpp.
#include "localization/XmlEncoding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TestText.h"
#include "localization/XmlDocument.h"
#include "platform/CodePages.h"

using namespace std::literals;
using xml_reader::DecodedText;
using xml_reader::DecodeText;
using xml_reader::TextUnits;

namespace {

std::string NarrowText(const TextUnits& text) { return Narrow(std::u16string_view(text.data(), text.size())); }

// Bytes that must be read (no Contents), failing where told.
class CFailingSource : public xml_reader::IByteSource {
public:
    enum class Fail { Length, FirstRead, SecondRead };

    CFailingSource(std::string_view bytes, Fail fail, std::u16string message)
        : bytes_(bytes), fail_(fail), message_(std::move(message)) {}
    bool Length(std::uint64_t& length) override {
        length = bytes_.size();
        return fail_ != Fail::Length;
    }
    bool Read(std::uint64_t offset, std::uint8_t* into, std::size_t count) override {
        ++reads_;
        if ((fail_ == Fail::FirstRead && reads_ == 1) || (fail_ == Fail::SecondRead && reads_ == 2)) return false;
        if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
        if (count != 0) std::memcpy(into, bytes_.data() + offset, count);
        return true;
    }
    std::u16string ErrorText() const override { return message_; }

private:
    std::string_view bytes_;
    Fail fail_;
    std::u16string message_;
    int reads_ = 0;
};

struct FailCase {
    const char* name;
    std::string_view bytes;
    CFailingSource::Fail fail;
    std::u16string notes;
    std::uint32_t flags;
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class XmlEncodingFailedReadTest : public testing::TestWithParam<FailCase> {};

// What the first bytes told is kept before the system's words; the text is
// left empty.
TEST_P(XmlEncodingFailedReadTest, NotesAndFlags) {
    const FailCase& c = GetParam();
    CFailingSource source(c.bytes, c.fail, u"Disk gone\r\nCheck the cable");
    TextUnits text(5, u'x');
    const DecodedText decoded = DecodeText(source, SystemCodePages(), text);
    EXPECT_FALSE(decoded.read);
    EXPECT_EQ(Narrow(decoded.notes), Narrow(c.notes));
    EXPECT_EQ(decoded.flags, c.flags);
    EXPECT_EQ(NarrowText(text), "");
}

const FailCase kFailCases[] = {
    {"Length", "<a/>"sv, CFailingSource::Fail::Length, u"Disk gone", 0},
    {"FirstRead", "\xEF\xBB\xBF<a/>"sv, CFailingSource::Fail::FirstRead, u"Disk gone", 0},
    {"RestAfterUtf8Mark", "\xEF\xBB\xBF<a/>"sv, CFailingSource::Fail::SecondRead, u"UTF-8 BOM + Disk gone",
     kDocUtf8Bom},
    {"RestAfterUtf16BeMark", "\xFE\xFF\0<"sv, CFailingSource::Fail::SecondRead, u"UTF-16BE BOM + Disk gone",
     kDocUtf16BE},
    {"RestAfterDeclaration", "<?xml encoding=\"windows-1251\"?><a/>"sv, CFailingSource::Fail::SecondRead,
     u"windows-1251 Disk gone", 0},
    {"RestAfterLessThan", "<a/>"sv, CFailingSource::Fail::SecondRead, u"UTF-8 Disk gone", 0},
    // UTF-8 detection would look at the rest, which was never read.
    {"RestOfUndeclaredBytes", " <a/>"sv, CFailingSource::Fail::SecondRead, u"ANSI Disk gone", 0},
};

INSTANTIATE_TEST_SUITE_P(Reads, XmlEncodingFailedReadTest, testing::ValuesIn(kFailCases),
                         [](const testing::TestParamInfo<FailCase>& p) { return std::string(p.param.name); });

TEST(XmlEncodingSystemNoteTest, FirstLineOfAShortMessage) {
    struct Case {
        std::u16string message;
        std::u16string note;
    };
    const Case cases[] = {
        {u"Access is denied.", u"Access is denied."},
        {u"Access is denied.\r\n", u"Access is denied."},
        {u"First\nSecond", u"First"},
        {u"", u""},
        {std::u16string(99, u'x'), std::u16string(99, u'x')},
        {std::u16string(100, u'x'), u""},
        {u"Short\r\n" + std::u16string(93, u'x'), u""},  // even with a short first line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Narrow(xml_reader::SystemNote(c.message)), Narrow(c.note)) << Narrow(c.message);
    }
}

// A code-page port with a chosen ANSI code page that converts byte by byte
// (as Latin-1) and cannot convert the code pages it is told; it records every
// code page it is asked for.
class CRecordingCodePages : public ICodePages {
public:
    CRecordingCodePages(std::uint32_t ansi, std::vector<std::uint32_t> unconvertible)
        : ansi_(ansi), unconvertible_(std::move(unconvertible)) {}
    bool ToUtf16(std::uint32_t codePage, const std::uint8_t* bytes, std::size_t size,
                 std::u16string& out) const override {
        asked.push_back(codePage);
        out.clear();
        for (const std::uint32_t page : unconvertible_) {
            if (page == codePage) return false;
        }
        out.assign(bytes, bytes + size);
        return true;
    }
    std::uint32_t AnsiCodePage() const override { return ansi_; }
    std::u16string ErrorText(std::uint32_t) const override { return {}; }

    mutable std::vector<std::uint32_t> asked;

private:
    std::uint32_t ansi_;
    std::vector<std::uint32_t> unconvertible_;
};

struct CodePageCase {
    const char* name;
    std::string_view bytes;
    std::vector<std::uint32_t> unconvertible;
    std::vector<std::uint32_t> asked;
    std::u16string notes;
};

void PrintTo(const CodePageCase& c, std::ostream* os) { *os << c.name; }

class XmlEncodingCodePageTest : public testing::TestWithParam<CodePageCase> {};

TEST_P(XmlEncodingCodePageTest, AskedOfThePort) {
    const CodePageCase& c = GetParam();
    const CRecordingCodePages codePages(1251, c.unconvertible);
    xml_reader::CMemorySource source(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size());
    TextUnits text;
    const DecodedText decoded = DecodeText(source, codePages, text);
    EXPECT_TRUE(decoded.read);
    EXPECT_EQ(codePages.asked, c.asked);
    EXPECT_EQ(Narrow(decoded.notes), Narrow(c.notes));
}

const CodePageCase kCodePageCases[] = {
    {"UndetectedBytesUseTheAnsiCodePage",
     " <a>\xCF</a>"sv,
     {},
     {1251},
     u"ANSI length 9 (used UTF-8 detection) to 9 wide chars "},
    {"DeclaredName",
     "<?xml encoding=\"windows-1250\"?><a/>"sv,
     {},
     {1250},
     u"windows-1250 length 35 to 35 wide chars "},
    // Taken like an unknown name, though the notes keep the name declared.
    {"UnconvertibleThenAnsi",
     "<?xml encoding=\"windows-1250\"?><a/>"sv,
     {1250},
     {1250, 1251},
     u"windows-1250 length 35 to 35 wide chars "},
    {"UnknownNameIsAnsi", "<?xml encoding=\"x-none\"?><a/>"sv, {}, {1251}, u"x-none length 29 to 29 wide chars "},
    // The ANSI code page is not asked for twice.
    {"UnconvertibleAnsiAskedOnce",
     "<?xml encoding=\"windows-1251\"?><a/>"sv,
     {1251},
     {1251},
     u"windows-1251 length 35 to 0 wide chars "},
    // The reader's own conversions.
    {"Utf8", "<a>\xC3\xA9</a>"sv, {}, {}, u"UTF-8 length 9 to 8 wide chars "},
    {"Utf32", "<?xml encoding=\"UTF-32\"?>"sv, {}, {}, u"UTF-32 length 25 to 6 wide chars "},
    {"Utf16", "\xFF\xFE<\0a\0/\0>\0"sv, {}, {}, u"UTF-16LE BOM + length 4 "},
};

INSTANTIATE_TEST_SUITE_P(Ports, XmlEncodingCodePageTest, testing::ValuesIn(kCodePageCases),
                         [](const testing::TestParamInfo<CodePageCase>& p) { return std::string(p.param.name); });

}  // namespace
