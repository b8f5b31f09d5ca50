// Every translation shipped in data/languages/ against the English
// language.xml: read by the program's own reader, the same keys and no
// others, no empty text, and the same format arguments in the same order.
// The folder is listed when the tests run, so a file added later is checked
// without touching this test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SavedTexts.h"
#include "TestText.h"
#include "localization/TextTable.h"
#include "localization/XmlDocument.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDataDir = fs::path(Q7T_TEST_DATA_DIR);

struct KeyText {
    std::string key;
    std::u16string text;
};

// The children of <config>, in file order, as the program's reader sees them.
std::vector<KeyText> ConfigTexts(CXmlDocument& doc) {
    std::vector<KeyText> texts;
    doc.Rewind();
    if (!doc.FindChildElement(u"config") || !doc.EnterElement()) return texts;
    while (doc.FindChildElement(u""))
        texts.push_back({Narrow(doc.ElementName(doc.CurrentChild())), doc.GetChildText()});
    return texts;
}

// The printf-style arguments of a text, in order ("%s", "%d", "%%", ...).
// Translators may write a bare '%' followed by a space ("50 %"); it is no
// argument.
std::vector<std::u16string> FormatArguments(const std::u16string& text) {
    static const std::u16string kFlags = u"-+#0123456789.*hlLqjzt";
    static const std::u16string kConversions = u"diouxXeEfFgGaAcspn";
    std::vector<std::u16string> arguments;
    for (std::size_t at = text.find(u'%'); at != std::u16string::npos; at = text.find(u'%', at + 1)) {
        std::size_t end = at + 1;
        if (end < text.size() && text[end] == u'%') {
            arguments.push_back(u"%%");
            at = end;
            continue;
        }
        while (end < text.size() && kFlags.find(text[end]) != std::u16string::npos) ++end;
        if (end < text.size() && kConversions.find(text[end]) != std::u16string::npos) {
            arguments.push_back(text.substr(at, end + 1 - at));
            at = end;
        }
    }
    return arguments;
}

std::string Joined(const std::vector<std::u16string>& arguments) {
    std::string out;
    for (const std::u16string& a : arguments) {
        if (!out.empty()) out.push_back(' ');
        out.append(Narrow(a));
    }
    return out.empty() ? "(none)" : out;
}

bool Blank(const std::u16string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; });
}

std::vector<fs::path> TranslationFiles() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(kDataDir / "languages", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(LanguageFiles, TranslationsShipBesideTheEnglishFile) {
    EXPECT_FALSE(TranslationFiles().empty()) << kDataDir / "languages";
}

class LanguageFileTest : public ::testing::TestWithParam<fs::path> {
protected:
    CSavedTexts saved_;
};

TEST_P(LanguageFileTest, MatchesTheEnglishFile) {
    const fs::path& file = GetParam();
    const std::string name = file.filename().string();

    CXmlDocument english;
    ASSERT_TRUE(english.LoadFile((kDataDir / "language.xml").u16string())) << Narrow(english.ResultText());
    const std::vector<KeyText> englishTexts = ConfigTexts(english);
    ASSERT_FALSE(englishTexts.empty());

    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(file.u16string())) << name << " is not well-formed: " << Narrow(doc.ResultText());
    std::map<std::string, std::u16string> translated;
    for (const KeyText& t : ConfigTexts(doc)) {
        EXPECT_TRUE(translated.emplace(t.key, t.text).second) << name << ": " << t.key << " appears twice";
        EXPECT_FALSE(Blank(t.text)) << name << ": " << t.key
                                    << " is empty or unreadable (write & as &amp; and < as &lt;)";
    }

    std::set<std::string> known;
    for (const KeyText& e : englishTexts) {
        known.insert(e.key);
        const auto found = translated.find(e.key);
        if (found == translated.end()) {
            ADD_FAILURE() << name << ": " << e.key << " is missing";
            continue;
        }
        EXPECT_EQ(Joined(FormatArguments(found->second)), Joined(FormatArguments(e.text)))
            << name << ": " << e.key
            << " must hold the English text's format arguments, in order: " << Narrow(found->second);
    }
    for (const auto& [key, text] : translated)
        EXPECT_TRUE(known.count(key)) << name << ": " << key << " is no key of language.xml";

    // The program's own loading finds each text where the file holds it.
    LoadLanguage(file.u16string());
    for (const TextEntry& e : TextTable()) {
        const auto found = translated.find(e.key);
        if (found != translated.end()) {
            EXPECT_EQ(Narrow(*e.text), Narrow(found->second)) << name << ": " << e.key;
        }
    }
}

std::string FileTestName(const ::testing::TestParamInfo<fs::path>& info) {
    std::string name = info.param.stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFileTest, ::testing::ValuesIn(TranslationFiles()), FileTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LanguageFileTest);

TEST(FormatArgumentsOfTexts, AreFoundInOrder) {
    struct Case {
        const char16_t* text;
        const char* arguments;
    } cases[] = {
        {u"No argument", "(none)"},     {u"Button %s: %s failed", "%s %s"},   {u"%d of %s, 100%% done", "%d %s %%"},
        {u"Wait 5 % longer", "(none)"}, {u"%-5ld left at the end%", "%-5ld"},
    };
    for (const Case& c : cases) EXPECT_EQ(Joined(FormatArguments(c.text)), c.arguments) << Narrow(c.text);
}

}  // namespace
