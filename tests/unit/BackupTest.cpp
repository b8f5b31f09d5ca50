#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "MacroRows.h"
#include "device/FunctionTypes.h"
#include "device/ProfileStore.h"
#include "macros/MacroListRows.h"
#include "macros/MacroStore.h"
#include "platform/Utf8.h"
#include "platform/fake/MemoryProfileFiles.h"
#include "platform/fake/MemoryRegistry.h"
#include "profiles/Backup.h"

namespace {

using namespace macro_rows;

const std::u16string kFolder = u"C:\\Q7T\\";
const std::u16string kBackupPath = u"C:\\Users\\me\\all.txt";

const MacroRecord kBurst = BuildMacroRecord({Down(kA), Pause(11), Up(kA)}, 0x2A, u"Burst", u"2");
const MacroRecord kLoose = BuildMacroRecord({Down(kB), Up(kB)}, 0x1234, u"Not bound", u"1");

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SaveMacro(registry, kBurst));
        ASSERT_TRUE(SaveMacro(registry, kLoose));
        auto table = std::make_unique<ConfigInfo>();
        std::memset(table.get(), 0, sizeof *table);
        // Profiles 1 to 3 saved, 4 and 5 never used.
        for (int p = 0; p < 3; ++p) {
            ProfileEntry& e = table->profiles[p];
            e.magic = kProfileEntryMagic;
            e.active = p == 1 ? 1 : 0;
            SetTextField(e.profileName, u"Profile " + FromUtf8(std::to_string(p + 1)));
            SetTextField(e.profileFile, ProfilePath(p));
            auto s = std::make_unique<DeviceSettings>();
            ResetToDefaults(*s);
            SetTextField(s->profileName, u"Ä \"quoted\" " + FromUtf8(std::to_string(p)));
            s->liftHeight = 130 + p;
            files.files[ProfilePath(p)] = EncodeProfileFile(*s, std::uint8_t(p));
        }
        ProfileEntry& game = table->profiles[2];
        game.autoSwitch = 1;
        SetTextField(game.programName, u"game.exe");
        auto s = std::make_unique<DeviceSettings>();
        ResetToDefaults(*s);
        ButtonBinding& b = s->bindings[3];
        std::memset(&b, 0, sizeof b);
        b.type = FunctionType::Macro;
        b.macroPosition = 1;
        SetTextField(b.displayText, u"Burst");
        files.files[ProfilePath(2)] = EncodeProfileFile(*s, 0);
        game.macroIds[3] = kBurst.Identifier();
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(table.get());
        registry.PutValue(kSettingsKey, kConfigInfoValue, kRegBinary,
                          std::vector<std::uint8_t>(bytes, bytes + sizeof *table));
    }

    // A profile file changed as the program would save it.
    void EditProfile(int p, void (*edit)(DeviceSettings&)) {
        auto s = std::make_unique<DeviceSettings>();
        std::uint8_t trailing = 0;
        DecodeProfileFile(files.files[ProfilePath(p)], *s, trailing);
        edit(*s);
        files.files[ProfilePath(p)] = EncodeProfileFile(*s, trailing);
    }

    static std::u16string ProfilePath(int p) { return kFolder + u"Profile\\Profile" + char16_t(u'1' + p) + u".cfg"; }

    std::string Backup() {
        std::string problem;
        std::optional<BackupText> text = MakeBackupText(place, problem);
        EXPECT_TRUE(text) << problem;
        return text ? text->text : std::string();
    }

    void Restore(const std::string& text) {
        TextError error;
        std::unique_ptr<BackupContents> contents = ParseBackupText(text, error);
        ASSERT_TRUE(contents) << error.line << ": " << error.message << "\n" << text;
        std::string problem;
        ASSERT_TRUE(RestoreBackup(place, *contents, problem)) << problem;
    }

    // The store everything else is compared with: every key and value, every file.
    struct Snapshot {
        decltype(std::declval<CMemoryRegistry>().Contents()) registry;
        std::map<std::u16string, std::vector<std::uint8_t>> files;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() const { return {registry.Contents(), files.files}; }
    // Each key with its values' sizes, each file with its size: what a failure shows.
    static std::string Describe(const Snapshot& s) {
        std::ostringstream out;
        for (const auto& [key, values] : s.registry) {
            out << ToUtf8(key) << ':';
            for (const auto& [name, value] : values) out << ' ' << ToUtf8(name) << '=' << value.second.size();
            out << '\n';
        }
        for (const auto& [path, bytes] : s.files) out << ToUtf8(path) << ' ' << bytes.size() << '\n';
        return out.str();
    }

    CMemoryRegistry registry;
    CMemoryProfileFiles files;
    BackupPlace place{registry, files, kFolder,
                      [this](const std::u16string& path) { return files.files.erase(path) == 1; }};
};

TEST_F(BackupTest, BackupThenRestoreGivesBackTheSameStoreByteForByte) {
    const Snapshot before = Take();
    const std::string text = Backup();
    EXPECT_NE(text.find("\nmacro \"Not bound\"\nid 00001234\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nentry-program \"game.exe\"\n"), std::string::npos);
    // Wiped: every macro, the table and the files gone; and something new in their place.
    registry = CMemoryRegistry();
    files.files.clear();
    ASSERT_TRUE(SaveMacro(registry, BuildMacroRecord({Down(kC), Up(kC)}, 0x77, u"New", u"1")));
    files.files[ProfilePath(4)] = std::vector<std::uint8_t>(kProfileFileSize, 1);
    Restore(text);
    EXPECT_TRUE(Take() == before);
    EXPECT_EQ(Backup(), text);
}

TEST_F(BackupTest, AStoreWithoutATableComesBackWithoutOne) {
    CScopedRegKey key(registry);
    ASSERT_EQ(registry.OpenKey(kSettingsKey, kSettingsKeyAccess, key.Out()), kRegOk);
    ASSERT_EQ(registry.DeleteValue(key.Get(), kConfigInfoValue), kRegOk);
    // Without a table the profiles are where the program puts them.
    const Snapshot before = Take();
    const std::string text = Backup();
    EXPECT_NE(text.find("\ntable none\n"), std::string::npos) << text;
    registry.PutValue(kSettingsKey, kConfigInfoValue, kRegBinary, std::vector<std::uint8_t>(sizeof(ConfigInfo), 0));
    Restore(text);
    EXPECT_TRUE(Take() == before);
}

TEST_F(BackupTest, ADamagedBackupIsRefusedAtItsLine) {
    const std::string good = Backup();
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // The text of line `number` (one-based).
    auto lineText = [](const std::string& text, int number) {
        std::size_t at = 0;
        for (int n = 1; n < number && at != std::string::npos; ++n) at = text.find('\n', at) + 1;
        return text.substr(at, text.find('\n', at) - at);
    };
    struct Case {
        const char* what;
        std::string text;
        std::string named;  // what the line the error names holds ("": the last line that holds something)
    };
    const std::string last;
    const Case cases[] = {
        {"cut in a macro block", good.substr(0, good.find("down B")), "macro \"Not bound\""},
        {"cut before the macros", good.substr(0, good.find("[macros]")), last},
        {"cut in a profile", good.substr(0, good.find("lift-height 131")), last},
        {"not a backup", replaced("q7t-backup 1", "q7t-profile 1"), "q7t-profile 1"},
        {"a wrong setting", replaced("lift-height 131", "lift-height 999"), "lift-height 999"},
        {"a wrong entry line", replaced("entry-active 1", "entry-active yes"), "entry-active yes"},
        {"an entry line missing", replaced("entry-auto-switch 1\n", ""), "q7t-profile 1"},
        {"the sections swapped", replaced("[profile 2]", "[profile 3]"), "[profile 3]"},
        {"a macro without its id", replaced("id 00001234\n", ""), "macro \"Not bound\""},
        {"a wrong macro row", replaced("down B", "down Nothing"), "down Nothing"},
        {"two macros of one id", replaced("id 00001234", "id 0000002a"), "macro \"Not bound\""},
    };
    for (const Case& c : cases) {
        TextError error;
        EXPECT_FALSE(ParseBackupText(c.text, error)) << c.what;
        const std::string held = c.text.substr(0, c.text.find_last_not_of('\n') + 1);
        const int lines = int(std::count(held.begin(), held.end(), '\n')) + 1;
        if (c.named.empty())
            EXPECT_EQ(error.line, lines) << c.what << ": " << error.message;
        else
            EXPECT_EQ(lineText(c.text, error.line), c.named) << c.what << ": " << error.message;
        EXPECT_FALSE(error.message.empty()) << c.what;

        // Through the file: nothing changed, nothing kept beside it.
        const Snapshot before = Take();
        files.files[kBackupPath] = std::vector<std::uint8_t>(c.text.begin(), c.text.end());
        RestoreOutcome outcome = RestoreFromFile(place, kBackupPath);
        EXPECT_FALSE(outcome.restored) << c.what;
        EXPECT_TRUE(outcome.previousState.empty()) << c.what;
        files.files.erase(kBackupPath);
        EXPECT_TRUE(Take() == before) << c.what;
    }
}

TEST_F(BackupTest, AWriteThatFailsTakesBackTheWholeRestore) {
    const std::string text = Backup();
    // Another state to restore over: a macro more, one less, a profile file changed and one more.
    ASSERT_TRUE(SaveMacro(registry, BuildMacroRecord({Down(kC), Up(kC)}, 0x77, u"New", u"1")));
    ASSERT_TRUE(DeleteMacro(registry, kLoose.Identifier()));
    EditProfile(0, [](DeviceSettings& s) { s.lightingSpeed = 2; });
    files.files[ProfilePath(3)] = files.files[ProfilePath(0)];
    const Snapshot changed = Take();
    TextError error;
    std::unique_ptr<BackupContents> contents = ParseBackupText(text, error);
    ASSERT_TRUE(contents);
    // Each profile file's write failing in turn (a full disk).
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        files.failWriteNumber = n;
        files.writeCount = 0;
        std::string problem;
        EXPECT_FALSE(RestoreBackup(place, *contents, problem));
        EXPECT_NE(problem.find("cannot write C:\\Q7T\\Profile\\Profile"), std::string::npos) << problem;
        files.failWriteNumber = 0;
        EXPECT_TRUE(Take() == changed) << Describe(Take()) << "---\n" << Describe(changed);
    }
    // Each registry write failing in turn, up to the restore that has no write left to fail.
    int failed = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        registry.failWriteNumber = n;
        registry.writeCount = 0;
        std::string problem;
        const bool restored = RestoreBackup(place, *contents, problem);
        registry.failWriteNumber = 0;
        if (restored) break;
        ++failed;
        EXPECT_FALSE(problem.empty());
        EXPECT_TRUE(Take() == changed) << Describe(Take()) << "---\n" << Describe(changed);
    }
    // Burst's value, the new key and value of Not bound, New's removal, the table.
    EXPECT_EQ(failed, 5);
    files.files.erase(ProfilePath(3));
    EXPECT_EQ(Backup(), text);
}

TEST_F(BackupTest, RestoreFromAFileKeepsTheStateBeforeBesideIt) {
    const Snapshot original = Take();
    const std::string text = Backup();
    files.files[kBackupPath] = std::vector<std::uint8_t>(text.begin(), text.end());
    ASSERT_TRUE(SaveMacro(registry, BuildMacroRecord({Down(kC), Up(kC)}, 0x77, u"New", u"1")));
    EditProfile(1, [](DeviceSettings& s) { s.lightingSpeed = 2; });
    files.files.erase(kBackupPath);
    const Snapshot changed = Take();
    files.files[kBackupPath] = std::vector<std::uint8_t>(text.begin(), text.end());

    RestoreOutcome outcome = RestoreFromFile(place, kBackupPath);
    ASSERT_TRUE(outcome.restored) << outcome.error.message;
    EXPECT_EQ(outcome.previousState, u"C:\\Users\\me\\all (before restore).txt");
    ASSERT_TRUE(files.files.count(outcome.previousState));
    Snapshot now = Take();
    now.files.erase(kBackupPath);
    now.files.erase(outcome.previousState);
    EXPECT_TRUE(now == original);

    // The kept state restores what there was before; a second one is kept under another name.
    RestoreOutcome back = RestoreFromFile(place, outcome.previousState);
    ASSERT_TRUE(back.restored) << back.error.message;
    EXPECT_EQ(back.previousState, u"C:\\Users\\me\\all (before restore) (before restore).txt");
    now = Take();
    for (const std::u16string& kept : {kBackupPath, outcome.previousState, back.previousState}) now.files.erase(kept);
    EXPECT_TRUE(now == changed) << Describe(now) << "---\n" << Describe(changed);
}

TEST(PreviousStatePathTest, TheFirstNameNotTaken) {
    struct Case {
        std::u16string backup;
        int taken;  // how many of the names are taken already
        std::u16string expected;
    } cases[] = {
        {u"C:\\b\\all.txt", 0, u"C:\\b\\all (before restore).txt"},
        {u"C:\\b\\all.txt", 1, u"C:\\b\\all (before restore 2).txt"},
        {u"C:\\b\\all.txt", 2, u"C:\\b\\all (before restore 3).txt"},
        {u"C:\\b.d\\all", 0, u"C:\\b.d\\all (before restore).txt"},
        {u"/home/me/all.backup", 0, u"/home/me/all (before restore).txt"},
    };
    for (const Case& c : cases) {
        int asked = 0;
        std::u16string path = PreviousStatePath(c.backup, [&](const std::u16string&) { return asked++ < c.taken; });
        EXPECT_EQ(ToUtf8(path), ToUtf8(c.expected));
    }
}

}  // namespace
