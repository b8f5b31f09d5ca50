#include <gtest/gtest.h>

#include <memory>

#include <cstring>

#include "macros/MacroStore.h"
#include "platform/Utf8.h"
#include "platform/fake/MemoryProfileFiles.h"
#include "profiles/ProfileTransfer.h"
#include "tools/FolderRegistry.h"

namespace {

// q7tctl's --macros folder on in-memory files: an import into a folder that
// has no table yet, with each file write refused in turn.
struct Folder {
    CMemoryProfileFiles files;
    std::unique_ptr<CFolderRegistry> registry;

    void Open() {
        std::vector<std::u16string> names;
        for (const auto& [path, bytes] : files.files) names.push_back(path.substr(path.find_last_of(u'/') + 1));
        registry = std::make_unique<CFolderRegistry>(
            files, u"D", names, [this](const std::u16string& path) { return files.files.erase(path) == 1; });
    }
    bool Import(const std::string& text) {
        TextError error;
        std::unique_ptr<ImportedProfile> imported = ParseProfileText(text, error);
        EXPECT_TRUE(imported) << error.message;
        auto table = std::make_unique<ConfigInfo>();
        std::memset(table.get(), 0, sizeof *table);
        std::string problem;
        return imported &&
               WriteImportedProfile(*registry, files, {0, u"D/Profile1.cfg", false}, *imported, 1, *table, problem);
    }
};

constexpr const char* kText =
    "q7t-profile 1\nbutton middle: macro \"Burst\"\nbutton right: macro \"Hold\"\n"
    "macro \"Burst\"\nid 0000002a\ndown A\nup A\nend\n"
    "macro \"Hold\"\nid 00001234\ndown B\nend\n";

TEST(FolderRegistry, RecordsAndTableAreFilesOfTheFolder) {
    Folder folder;
    folder.Open();
    ASSERT_TRUE(folder.Import(kText));
    for (const char16_t* name : {u"D/0000002A.bin", u"D/00001234.bin", u"D/config.bin", u"D/Profile1.cfg"})
        EXPECT_TRUE(folder.files.files.count(name)) << ToUtf8(name);
    Folder again;
    again.files = folder.files;
    again.Open();
    EXPECT_EQ(LoadMacro(*again.registry, 0x1234)->Name(), u"Hold");
    std::vector<MacroListRow> rows;
    ASSERT_TRUE(EnumerateMacros(*again.registry, rows));
    EXPECT_EQ(rows.size(), 2u);
    auto table = std::make_unique<ConfigInfo>();
    ASSERT_EQ(ReadProfileTable(*again.registry, *table), ProfileTableRead::Ok);
    EXPECT_EQ(table->profiles[0].macroIds[2], 0x2Au);
}

TEST(FolderRegistry, AnImportThatFailsAtAnyFileLeavesTheFolderAsItWas) {
    int failed = 0;
    for (int write = 1;; ++write) {
        Folder folder;
        folder.files.files[u"D/old.txt"] = {1, 2, 3};
        folder.Open();
        folder.files.failWriteNumber = write;
        if (folder.Import(kText)) break;
        ++failed;
        EXPECT_EQ(folder.files.files.size(), 1u) << "write " << write << " failed and left a file";
    }
    EXPECT_GE(failed, 4) << "two records, the table and the profile";
}

TEST(FolderRegistry, FileNamesGiveIdentifiers) {
    EXPECT_EQ(MacroFileName(0x2A), u"0000002A.bin");
    EXPECT_EQ(MacroFileIdentifier(u"0000002a.bin"), 0x2Au);
    EXPECT_EQ(MacroFileIdentifier(u"00ABCDEF.BIN"), 0xABCDEFu);
    for (const char16_t* name : {u"config.bin", u"0000002.bin", u"0x00002a.bin", u"0000002A.bin.tmp", u"-0000001.bin"})
        EXPECT_FALSE(MacroFileIdentifier(name)) << ToUtf8(name);
}

}  // namespace
