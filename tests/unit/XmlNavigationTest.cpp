// CXmlDocument: navigation between elements, and character data and
// references. Documents are given as bytes (LoadFromMemory is LoadFile on a
// file holding those bytes).
#include "localization/XmlDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "TestText.h"
#include "XmlTestSupport.h"
#include "platform/CodePages.h"

using namespace std::literals;

namespace {

// ---------------------------------------------------------------------------
// Navigation.

TEST(XmlNavigationTest, NameMatching) {
    struct Case {
        std::u16string_view name;
        bool found;
    };
    const Case cases[] = {
        {u"str_ok", true},    {u"str_ok x", true},  {u"str_ok=1", true}, {u"str_ok/", true},
        {u"str_ok[0]", true}, {u"str_ok]", true},   {u"str", false},     {u"str_okay", false},
        {u"STR_OK", false},   {u"str_ok.x", false}, {u"", true},
    };
    for (const Case& c : cases) {
        CXmlDocument doc;
        ASSERT_TRUE(Load(doc, "<r><str_ok a='1'>t</str_ok></r>"sv));
        EXPECT_EQ(doc.FindChildElement(c.name), c.found) << Narrow(std::u16string(c.name));
    }
}

TEST(XmlNavigationTest, ElementNameEndsAtDelimiters) {
    CXmlDocument doc;
    ASSERT_TRUE(Load(doc, "<r><k;x>1</k;x><m\tx='y'>2</m></r>"sv));
    EXPECT_EQ(Narrow(doc.ElementName(2)), "k");
    EXPECT_EQ(Narrow(doc.ElementName(3)), "m");
    doc.Rewind();
    EXPECT_TRUE(doc.FindChildElement(u"m"));
    EXPECT_EQ(Narrow(doc.GetChildText()), "2");
}

TEST(XmlNavigationTest, SearchGoesOnAfterTheCurrentChild) {
    CXmlDocument doc;
    ASSERT_TRUE(Load(doc, "<r><k>1</k><x/><k>2</k></r>"sv));
    EXPECT_EQ(Narrow(doc.GetChildText()), "");  // no current child
    EXPECT_FALSE(doc.EnterElement());  // no current element
    doc.Rewind();
    ASSERT_TRUE(doc.FindChildElement(u"k"));
    EXPECT_EQ(Narrow(doc.GetChildText()), "1");
    ASSERT_TRUE(doc.FindChildElement(u"k"));
    EXPECT_EQ(Narrow(doc.GetChildText()), "2");
    // A failed search leaves the position.
    EXPECT_FALSE(doc.FindChildElement(u"k"));
    EXPECT_EQ(Narrow(doc.GetChildText()), "2");
    doc.Rewind();
    EXPECT_TRUE(doc.FindChildElement(u"k"));
    EXPECT_EQ(Narrow(doc.GetChildText()), "1");
}

TEST(XmlNavigationTest, EnterElementAndNestedSections) {
    CXmlDocument doc;
    ASSERT_TRUE(Load(doc, "<r><config><a>1</a><config><b>2</b></config></config></r>"sv));
    doc.Rewind();
    ASSERT_TRUE(doc.FindChildElement(u"config"));
    ASSERT_TRUE(doc.EnterElement());
    EXPECT_EQ(Narrow(doc.GetChildText()), "");
    EXPECT_FALSE(doc.FindChildElement(u"b"));
    // The search for the section now runs inside the section entered.
    ASSERT_TRUE(doc.FindChildElement(u"config"));
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindChildElement(u"b"));
    EXPECT_EQ(Narrow(doc.GetChildText()), "2");
}

TEST(XmlNavigationTest, LeaveElementStepsBackToTheParent) {
    CXmlDocument doc;
    ASSERT_TRUE(Load(doc, "<r><s><a>1</a><b>2</b></s><t>3</t><s><c>4</c></s></r>"sv));
    doc.Rewind();
    EXPECT_FALSE(doc.LeaveElement());  // nothing entered
    ASSERT_TRUE(doc.FindChildElement(u"s"));
    EXPECT_FALSE(doc.LeaveElement());  // at the root
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindChildElement(u"b"));
    ASSERT_TRUE(doc.LeaveElement());
    // The section left is the current child again; the search goes on after it.
    EXPECT_EQ(Narrow(doc.GetChildText()), "");
    ASSERT_TRUE(doc.FindChildElement(u""));
    EXPECT_EQ(Narrow(doc.GetChildText()), "3");
    ASSERT_TRUE(doc.FindChildElement(u"s"));
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindChildElement(u"c"));
    EXPECT_EQ(Narrow(doc.GetChildText()), "4");
    EXPECT_FALSE(doc.FindChildElement(u"a"));  // only inside the second section
}

// Every element below the root once, in document order, with its text.
TEST(XmlNavigationTest, WalkVisitsEveryElementInDocumentOrder) {
    struct Case {
        std::string_view text;
        std::string visits;  // name=text of each visit
    };
    const Case cases[] = {
        {"<r/>"sv, ""},
        {"<r><a>1</a></r>"sv, "a=1 "},
        {"<r><a><b><c>1</c></b></a><d>2</d></r>"sv, "a= b= c=1 d=2 "},
        {"<r><a/><b><c/><d>x</d></b><e><f><g>y</g></f></e><h/></r>"sv, "a= b= c= d=x e= f= g=y h= "},
        // Not well-formed: c is moved up beside b, and the walk follows the index.
        {"<r><a><b><c>z</c></a></r>"sv, "a= b= c=z "},
    };
    for (const Case& c : cases) {
        CXmlDocument doc;
        Load(doc, c.text);
        std::string visits;
        WalkElements(doc, [&] {
            visits += Narrow(doc.ElementName(doc.CurrentChild())) + "=" + Narrow(doc.GetChildText()) + " ";
        });
        EXPECT_EQ(visits, c.visits) << c.text;
    }
}

TEST(XmlNavigationTest, EmptyDocumentFindsNothing) {
    CXmlDocument doc;
    EXPECT_EQ(Narrow(doc.ResultText()), "Empty document");
    EXPECT_EQ(doc.ElementCount(), 1u);
    doc.Rewind();
    EXPECT_FALSE(doc.FindChildElement(u""));
    EXPECT_FALSE(doc.EnterElement());
    EXPECT_EQ(Narrow(doc.GetChildText()), "");
}

// ---------------------------------------------------------------------------
// Character data and references.

struct TextCase {
    const char* name;
    std::string_view content;  // inside <r><k>...</k></r>, UTF-8
    std::u16string text;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class XmlChildTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(XmlChildTextTest, GetChildText) {
    const TextCase& c = GetParam();
    CXmlDocument doc;
    Load(doc, "<r><k>" + std::string(c.content) + "</k></r>");
    doc.Rewind();
    ASSERT_TRUE(doc.FindChildElement(u"k"));
    EXPECT_EQ(Narrow(doc.GetChildText()), Narrow(c.text));
}

const TextCase kTextCases[] = {
    {"Plain", "a b"sv, u"a b"},
    {"WhiteSpaceKept", "  a\r\n b  "sv, u"  a\r\n b  "},
    {"OnlyWhiteSpace", " \t "sv, u" \t "},
    {"Empty", ""sv, u""},
    {"TextCommentText", "ab<!-- c -->cd"sv, u"abcd"},
    {"WhiteSpaceBetweenMarkupDropped", " <!--c--> x <?p?> "sv, u" x "},
    {"CDataVerbatim", "a<![CDATA[<&amp; ]]>b"sv, u"a<&amp; b"},
    {"ChildElement", "a<b/>c"sv, u""},
    {"Amp", "a &amp; b"sv, u"a & b"},
    {"DecimalHexHex", "&#65;&#x41;&#X41;"sv, u"AAA"},
    {"HexDigitsInAnyCase", "&#xe9;&#xE9;&#XeA;"sv, u"\u00E9\u00E9\u00EA"},
    {"DigitsAsFarAsTheyGo", "&#65x;&#x4g;"sv, u"A\u0004"},
    {"ZeroAndEmpty", "&#0;&#;&#x;&;"sv, u"&#0;&#;&#x;&;"},
    {"UnknownName", "&bogus;"sv, u"&bogus;"},
    {"NameOfNine", "&abcdefghi;"sv, u"&abcdefghi;"},
    {"NameOfTen", "&abcdefghij;&amp;"sv, u"&abcdefghij;&"},
    {"NoSemicolon", "&amp x"sv, u"&amp x"},
    {"NonAsciiInName", "&am\u00E9;"sv, u"&am\u00E9;"},
    {"AnyCase", "&AMP;&Lt;&apos;&EURO;"sv, u"&<'\u20AC"},
    {"CaseAsWrittenFirst", "&agrave;&Agrave;&eacute;&Eacute;&uarr;&uArr;&dagger;&Dagger;&yuml;&Yuml;"sv,
     u"\u00E0\u00C0\u00E9\u00C9\u2191\u21D1\u2020\u2021\u00FF\u0178"},
    {"Entities", "&nbsp;&euro;&hearts;&thetasym;&sigmaf;"sv, u"\u00A0\u20AC\u2665\u03D1\u03C2"},
    {"SurrogatePair", "&#x1F600;&#128512;"sv, u"\U0001F600\U0001F600"},
    {"BeyondUnicode", "&#x110000;&#99999999;"sv, u"&#x110000;&#99999999;"},
    {"ReferenceInTextNode", "&lt;<!--x-->&gt;"sv, u"<>"},
    {"AmpersandAtEnd", "a&"sv, u"a&"},
};

INSTANTIATE_TEST_SUITE_P(Content, XmlChildTextTest, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& p) { return std::string(p.param.name); });

TEST(XmlChildTextTest, EmptyAndUnendedElementsHaveNoText) {
    CXmlDocument doc;
    Load(doc, "<r><k/><m>x<n>y</r>"sv);
    doc.Rewind();
    ASSERT_TRUE(doc.FindChildElement(u"k"));
    EXPECT_EQ(Narrow(doc.GetChildText()), "");
    ASSERT_TRUE(doc.FindChildElement(u"m"));
    EXPECT_EQ(Narrow(doc.GetChildText()), "");
    ASSERT_TRUE(doc.FindChildElement(u"n"));  // moved up beside m
    EXPECT_EQ(Narrow(doc.GetChildText()), "");
}

TEST(XmlChildTextTest, LongEndTag) {
    // Longer than the packed end-tag length holds.
    CXmlDocument doc;
    ASSERT_TRUE(Load(doc, "<r><k>text</k" + std::string(2000, ' ') + "></r>"));
    doc.Rewind();
    ASSERT_TRUE(doc.FindChildElement(u"k"));
    EXPECT_EQ(Narrow(doc.GetChildText()), "text");
}

}  // namespace
