// Texts at start-up: whatever the language file beside the program holds,
// no entry of the text table stays empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestText.h"
#include "localization/BuiltInTexts.h"
#include "localization/TextTable.h"

namespace {

namespace fs = std::filesystem;

class BuiltInTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const TextEntry& e : TextTable()) saved_.push_back(*e.text);
        dir_ = fs::temp_directory_path() /
               ("q7t-builtin-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::size_t i = 0;
        for (const TextEntry& e : TextTable()) *e.text = saved_[i++];
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::u16string Write(const std::string& name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.u16string();
    }

    std::vector<std::u16string> saved_;
    fs::path dir_;
};

TEST_F(BuiltInTextsTest, EveryKeyHasTheShippedEnglishText) {
    LoadLanguage(u"data/language.xml");
    for (const TextEntry& e : TextTable()) EXPECT_EQ(BuiltInTextFor(e.key), *e.text) << e.key;
    EXPECT_EQ(BuiltInTexts().size(), kTextKeyCount);
    EXPECT_EQ(BuiltInTextFor("str_unknown"), u"");
}

TEST_F(BuiltInTextsTest, FileThatGivesNoTextStartsInEnglish) {
    struct Case {
        const char* what;
        std::string name;
        const char* bytes;  // null: no file at all
    } cases[] = {
        {"missing", "absent.xml", nullptr},
        {"empty", "empty.xml", ""},
        {"not XML", "noise.xml", "\x01\x02\xff\xfe garbage"},
        {"root named config", "flat.xml", "<config><str_ok>Bien</str_ok></config>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const TextEntry& e : TextTable()) e.text->clear();
        std::u16string path = c.bytes ? Write(c.name, c.bytes) : (dir_ / c.name).u16string();
        LoadProgramTexts(path);
        for (const TextEntry& e : TextTable()) EXPECT_FALSE(e.text->empty()) << e.key;
        EXPECT_EQ(str_ok, u"OK");
        EXPECT_EQ(str_msg3, BuiltInTextFor("str_msg3"));
    }
}

TEST_F(BuiltInTextsTest, TranslatedTextsWinAndOnlyGapsAreFilled) {
    LoadProgramTexts(Write("partial.xml",
                           "<language><config><str_ok>Bien</str_ok><str_cancel></str_cancel>"
                           "<str_tips>  Aviso </str_tips></config></language>"));
    EXPECT_EQ(str_ok, u"Bien");
    EXPECT_EQ(str_tips, u"  Aviso ");
    EXPECT_EQ(str_cancel, u"Cancel");
    EXPECT_EQ(str_apply, u"Apply");
}

}  // namespace
