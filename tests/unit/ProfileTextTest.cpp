#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "MacroRows.h"
#include "buttons/KeyCombination.h"
#include "device/FunctionTable.h"
#include "localization/BuiltInTexts.h"
#include "macros/MacroText.h"
#include "profiles/ProfileText.h"

namespace {

using namespace macro_rows;

// A macro store held in memory, by identifier.
struct Store {
    std::map<std::uint32_t, MacroRecord> macros;
    MacroLookup Lookup() const {
        return [this](std::uint32_t id) -> std::optional<MacroRecord> {
            auto it = macros.find(id);
            if (it == macros.end()) return std::nullopt;
            return it->second;
        };
    }
    void Put(const MacroRecord& record) { macros[record.Identifier()] = record; }
};

std::unique_ptr<ProfileParts> DefaultProfile(std::u16string_view name) {
    auto p = std::make_unique<ProfileParts>();
    ResetToDefaults(p->settings);
    SetTextField(p->settings.profileName, name);
    return p;
}

void BindCombination(ProfileParts& p, int b, bool ctrl, bool shift, bool alt, bool win, std::uint32_t key) {
    ButtonBinding& binding = p.settings.bindings[b];
    std::memset(&binding, 0, sizeof binding);
    binding.type = FunctionType::Combination;
    binding.data.combination = MakeCombination(ModifierBoxes{ctrl, shift, alt, win}, key);
    SetTextField(binding.displayText, CombinationText(binding.data.combination.modifiers, std::uint8_t(key), true));
}

void BindMacro(ProfileParts& p, int b, const MacroRecord& macro, std::uint32_t position) {
    ButtonBinding& binding = p.settings.bindings[b];
    std::memset(&binding, 0, sizeof binding);
    binding.type = FunctionType::Macro;
    binding.macroPosition = position;
    SetTextField(binding.displayText, macro.Name());
    p.macroIds[std::size_t(b)] = macro.Identifier();
}

void BindAction(ProfileParts& p, int b, std::uint32_t kind, std::u16string_view path) {
    ButtonBinding& binding = p.settings.bindings[b];
    std::memset(&binding, 0, sizeof binding);
    binding.type = FunctionType::AdvancedAction;
    binding.data.action.actionCode = AdvancedActionCode(kind, b);
    SetTextField(binding.data.action.targetPath, path);
    SetTextField(binding.displayText, path);
}

void BindType(ProfileParts& p, int b, std::uint32_t type, std::u16string_view label) {
    ButtonBinding& binding = p.settings.bindings[b];
    std::memset(&binding, 0, sizeof binding);
    binding.type = type;
    SetTextField(binding.displayText, label);
}

const MacroRecord kBurst = BuildMacroRecord({Down(kA), Pause(11), Up(kA)}, 0x2A, u"Burst", u"2");
const MacroRecord kHold = BuildMacroRecord({Pause(4), Down(160), Down(kB), Up(kB), Up(160)}, 0x1234, u"Hold", u"1");
const MacroRecord kTap = BuildMacroRecord({Down(kC)}, 0xABCDEF, u"Tap \"C\"", u"1");
// Another macro under a name already used.
const MacroRecord kBurstToo = BuildMacroRecord({Down(kB), Up(kB)}, 0x77, u"Burst", u"3");

struct ProfileCase {
    const char* what;
    std::unique_ptr<ProfileParts> profile;
};

std::vector<ProfileCase> Profiles() {
    std::vector<ProfileCase> cases;
    cases.push_back({"defaults", DefaultProfile(u"Profile 1")});

    auto p = DefaultProfile(u"Gaming \"ü\" \\ 🎮");
    BindCombination(*p, 1, true, false, false, false, 'C');
    BindCombination(*p, 2, true, true, true, true, 107);  // "NUM +" after the modifiers
    BindCombination(*p, 3, false, true, false, false, 0);  // a modifier alone
    BindMacro(*p, 4, kBurst, 1);
    BindMacro(*p, 5, kHold, 3);
    BindMacro(*p, 6, kBurst, 1);  // one macro, two buttons
    p->autoSwitch = true;
    p->programName = u"game.exe";
    p->settings.dpiLevels[0] = 250;
    p->settings.dpiLevels[1] = 3000;
    p->settings.dpiLevels[2] = 0;
    p->settings.reportRate = 8;
    p->settings.pointerSpeed = 20;
    p->settings.pointerPrecision = 1;
    p->settings.liftHeight = 116;
    p->settings.lightingEffect = 2;
    p->settings.lightingBrightness = 0;
    p->settings.lightingSpeed = 5;
    p->settings.customColor = 0x00123456;
    p->settings.presetColor = 0x7E05FA;
    p->settings.customColorInUse = 0;
    p->settings.presetIndex = 25;
    p->trailingByte = 0x5A;
    cases.push_back({"every kind of setting", std::move(p)});

    p = DefaultProfile(u"Actions");
    BindAction(*p, 0, kActionPlaySound, u"C:\\Sounds\\ding.wav");
    BindAction(*p, 2, kActionOpenProgram, u"C:\\Program Files\\x.exe");
    BindAction(*p, 3, kActionOpenFile, u"D:\\notes.txt");
    BindAction(*p, 4, kActionOpenFolder, u"E:\\");
    BindType(*p, 5, 3, u"");  // a type the table does not know is carried
    BindType(*p, 6, FunctionType::MediaNext, u"Nächster Titel");  // a label in another language
    cases.push_back({"actions and labels", std::move(p)});

    // Every function of the table on some button.
    for (const FunctionInfo& info : FunctionTable()) {
        if (!info.textKey) continue;
        p = DefaultProfile(u"Table");
        BindType(*p, 3, info.type, FunctionName(info.type));
        cases.push_back({info.textKey, std::move(p)});
    }

    p = DefaultProfile(u"Shared names");
    BindMacro(*p, 3, kBurst, 1);
    BindMacro(*p, 4, kBurstToo, 2);
    BindMacro(*p, 5, kTap, 4);
    cases.push_back({"two macros of one name", std::move(p)});
    return cases;
}

Store FullStore() {
    Store store;
    for (const MacroRecord* m : {&kBurst, &kHold, &kTap, &kBurstToo}) store.Put(*m);
    return store;
}

std::vector<std::uint8_t> Bytes(const DeviceSettings& s) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&s);
    return std::vector<std::uint8_t>(p, p + sizeof s);
}

TEST(ProfileText, ExportThenImportGivesTheSameRecords) {
    Store store = FullStore();
    for (const ProfileCase& c : Profiles()) {
        ProfileExport exported = ProfileToText(*c.profile, store.Lookup());
        EXPECT_TRUE(exported.missing.empty()) << c.what;
        TextError error;
        std::unique_ptr<ImportedProfile> imported = ParseProfileText(exported.text, error);
        ASSERT_TRUE(imported) << c.what << ": line " << error.line << " " << error.message << "\n" << exported.text;
        // Into the store they came from: every macro keeps its identifier.
        PlaceMacros(*imported, store.Lookup(), 1);
        EXPECT_EQ(Bytes(imported->profile.settings), Bytes(c.profile->settings)) << c.what << "\n" << exported.text;
        EXPECT_EQ(imported->profile.trailingByte, c.profile->trailingByte) << c.what;
        EXPECT_EQ(imported->profile.autoSwitch, c.profile->autoSwitch) << c.what;
        EXPECT_EQ(imported->profile.programName, c.profile->programName) << c.what;
        EXPECT_EQ(imported->profile.macroIds, c.profile->macroIds) << c.what;
        for (const MacroRecord& m : imported->macros) {
            ASSERT_TRUE(store.macros.count(m.Identifier())) << c.what;
            EXPECT_EQ(m.Bytes(), store.macros.at(m.Identifier()).Bytes()) << c.what;
        }
    }
}

TEST(ProfileText, NamesWhatThePageShows) {
    auto p = DefaultProfile(u"Mine");
    // The labels of a program that shows English.
    for (ButtonBinding& b : p->settings.bindings) SetTextField(b.displayText, BuiltInTextFor(FunctionNameKey(b.type)));
    BindCombination(*p, 1, true, false, true, false, 'C');
    BindMacro(*p, 3, kBurst, 1);
    Store store = FullStore();
    std::string text = ProfileToText(*p, store.Lookup()).text;
    for (const char* line :
         {"q7t-profile 1\n", "name \"Mine\"\n", "button left: Left click\n", "button right: keys Ctrl + Alt + C\n",
          "button upper side: macro \"Burst\"\n", "dpi 500 1000 2000\n", "report-rate 1000\n", "lighting Spectrum\n",
          "\nmacro \"Burst\"\nid 0000002a\nrepeat 2\ndown A\npause 11\nup A\nend\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("label"), std::string::npos) << text;  // labels the page would show are left out
    EXPECT_EQ(text.find("  code"), std::string::npos) << text;  // and so are the usual codes
}

TEST(ProfileText, AMissingMacroIsNamedAndTheRestExported) {
    auto p = DefaultProfile(u"Three");
    BindMacro(*p, 3, kBurst, 1);
    BindMacro(*p, 4, kHold, 2);
    BindMacro(*p, 5, kTap, 3);
    Store store = FullStore();
    store.macros.erase(kHold.Identifier());
    ProfileExport exported = ProfileToText(*p, store.Lookup());
    ASSERT_EQ(exported.missing.size(), 1u);
    EXPECT_NE(exported.missing[0].find("00001234"), std::string::npos) << exported.missing[0];
    EXPECT_NE(exported.missing[0].find("lower side"), std::string::npos) << exported.missing[0];

    TextError error;
    std::unique_ptr<ImportedProfile> imported = ParseProfileText(exported.text, error);
    ASSERT_TRUE(imported) << error.line << " " << error.message;
    EXPECT_EQ(imported->macros.size(), 2u);
    EXPECT_EQ(imported->profile.macroIds[4], 0u);  // nothing to bind
    EXPECT_EQ(imported->profile.settings.bindings[4].type, FunctionType::Macro);
    EXPECT_EQ(GetTextField(imported->profile.settings.bindings[4].displayText), u"Hold");
    EXPECT_EQ(imported->profile.macroIds[3], kBurst.Identifier());
    EXPECT_EQ(imported->profile.macroIds[5], kTap.Identifier());
}

TEST(ProfileText, AnIdentifierHeldByAnotherMacroGivesANewOne) {
    auto p = DefaultProfile(u"Moved");
    BindMacro(*p, 3, kBurst, 1);
    BindMacro(*p, 5, kBurst, 1);
    BindMacro(*p, 4, kHold, 2);
    Store from = FullStore();
    std::string text = ProfileToText(*p, from.Lookup()).text;

    Store to;
    MacroRecord other = BuildMacroRecord({Down(kC), Up(kC)}, kBurst.Identifier(), u"Other", u"1");
    to.Put(other);  // a different macro under Burst's identifier
    to.Put(kHold);  // the very same Hold
    TextError error;
    std::unique_ptr<ImportedProfile> imported = ParseProfileText(text, error);
    ASSERT_TRUE(imported);
    PlaceMacros(*imported, to.Lookup(), kBurst.Identifier());
    std::uint32_t moved = imported->profile.macroIds[3];
    EXPECT_NE(moved, kBurst.Identifier());
    EXPECT_NE(moved, 0u);
    EXPECT_FALSE(to.macros.count(moved));
    EXPECT_EQ(imported->profile.macroIds[5], moved);  // both bindings follow
    EXPECT_EQ(imported->profile.macroIds[4], kHold.Identifier());
    ASSERT_EQ(imported->macros.size(), 2u);
    for (const MacroRecord& m : imported->macros) {
        if (m.Name() != u"Burst") continue;
        EXPECT_EQ(m.Identifier(), moved);
        MacroRecord expected = kBurst;
        WriteLE32(&expected.Bytes()[8], moved);
        EXPECT_EQ(m.Bytes(), expected.Bytes());  // nothing else of the record changes
    }
    EXPECT_EQ(to.macros.at(kBurst.Identifier()).Bytes(), other.Bytes());
}

std::string ExportedText() {
    auto p = DefaultProfile(u"Edit me");
    BindMacro(*p, 3, kBurst, 1);
    Store store = FullStore();
    return ProfileToText(*p, store.Lookup()).text;
}

// The line of the exported text that starts with `start`, replaced by `with`.
std::string Replaced(std::string text, const std::string& start, const std::string& with) {
    std::size_t at = text.find("\n" + start);
    EXPECT_NE(at, std::string::npos) << start;
    std::size_t end = text.find('\n', at + 1);
    return text.replace(at + 1, end - at - 1, with);
}

int LineOf(const std::string& text, const std::string& start) {
    std::size_t at = text.find("\n" + start);
    return 2 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n'));
}

struct ProfileErrorCase {
    const char* start;  // the line of the exported text that is changed
    const char* with;
    const char* words;
};

TEST(ProfileText, AWrongLineStopsTheImportAndIsNamed) {
    const ProfileErrorCase cases[] = {
        {"button left:", "button left: Telepathy", "unknown function"},
        {"button left:", "button left", "button NAME: FUNCTION"},
        {"button left:", "button thumb: Left click", "unknown button"},
        {"button right:", "button left: Right click", "twice"},
        {"dpi", "dpi 500 1600", "no DPI level 1600"},
        {"dpi", "dpi 1000 500", "ascending"},
        {"dpi", "dpi 250 500 1000 2000", "at most three"},
        {"report-rate", "report-rate 300", "125, 500 or 1000"},
        {"pointer-speed", "pointer-speed 21", "pointer-speed"},
        {"lift-height", "lift-height", "lift-height"},
        {"lighting ", "lighting Disco", "unknown lighting effect"},
        {"custom-colour", "custom-colour red", "#RRGGBB"},
        {"preset-colour", "preset-colour #FF0000 swatch 26", "swatch"},
        {"name", "name Edit me", "double quotes"},
        {"pause 11", "pause -1", "pause"},
        {"down A", "down", "unknown key"},
        {"button upper side:", "button upper side: macro \"Nothing\"", "no macro of this text"},
        {"end", "and", "not a macro line"},
        {"macro \"Burst\"", "macro \"Empty\"\nend\nmacro \"Burst\"", "no rows"},
        {"auto-switch", "autoswitch off", "unknown setting"},
        {"program", "program \"C:\\\\x.exe\"", "without a folder"},
    };
    std::string good = ExportedText();
    for (const ProfileErrorCase& c : cases) {
        std::string text = Replaced(good, c.start, c.with);
        TextError error;
        EXPECT_FALSE(ParseProfileText(text, error)) << c.with;
        EXPECT_EQ(error.line, LineOf(good, c.start)) << c.with << ": " << error.message;
        EXPECT_NE(error.message.find(c.words), std::string::npos) << c.with << ": " << error.message;
    }
}

// What a person reads for a line written wrong: the exact reason.
TEST(ProfileText, AWrongLineSaysExactlyWhatIsWrong) {
    struct ExactCase {
        const char* start;  // the line of the exported text that is changed
        std::string with;
        std::string message;
    };
    const std::string kEscapes = " (\\\\, \\\", \\n, \\r, \\t or \\u and four hex digits)";
    const ExactCase cases[] = {
        {"name", "name \"a\\u0000b\"", "the name cannot hold the character U+0000"},
        {"name", "name \"" + std::string(10'000'000, 'x') + "\"",
         "the name holds at most 259 characters; this one has 10000000"},
        {"name", "name \"a\\qb\"", "the name is written in double quotes: unknown escape \\q" + kEscapes},
        {"name", "name \"a\\\xC3\xA9\"", "the name is written in double quotes: unknown escape \\\xC3\xA9" + kEscapes},
        {"name", "name \"a\\u12\"", "the name is written in double quotes: \\u takes four hex digits" + kEscapes},
        {"name", "name \"open", "the name is written in double quotes: the closing double quote is missing"},
        {"name", "name open", "the name is written in double quotes: it does not start with a double quote"},
        {"name", "name \"a\" b", "unexpected \"b\" after the name"},
        {"button upper side:", "button upper side: macro id -1",
         "\"-1\" is no macro id: one is eight hex digits, as 0000002a"},
        {"button upper side:", "button upper side: macro id 123456789",
         "\"123456789\" is no macro id: one is eight hex digits, as 0000002a"},
        {"button upper side:", "button upper side: macro id 00000000",
         "00000000 is no macro; a macro id is eight hex digits, as 0000002a"},
        {"button upper side:", "button upper side: macro \"a\\u0000\"",
         "a macro name cannot hold the character U+0000"},
        {"macro \"Burst\"", "macro \"B\\u0000\"", "a macro name cannot hold the character U+0000"},
        {"macro \"Burst\"", "macro \"" + std::string(20, 'y') + "\"",
         "a macro name holds at most 19 characters; this one has 20"},
        {"id 0000002a", "id -1", "\"-1\" is no macro id: one is eight hex digits, as 0000002a"},
        {"id 0000002a", "id 0000002a0", "\"0000002a0\" is no macro id: one is eight hex digits, as 0000002a"},
        {"pause 11", "pause 6553501",
         "a pause is a whole number of milliseconds from 0 to 6553500, the longest the mouse holds"},
    };
    std::string good = ExportedText();
    for (const ExactCase& c : cases) {
        TextError error;
        EXPECT_FALSE(ParseProfileText(Replaced(good, c.start, c.with), error)) << c.with.substr(0, 60);
        EXPECT_EQ(error.line, LineOf(good, c.start)) << c.with.substr(0, 60);
        EXPECT_EQ(error.message, c.message) << c.with.substr(0, 60);
    }
}

TEST(ProfileText, AWholeTextIsNeeded) {
    std::string good = ExportedText();
    struct Case {
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"", 1},
        {"name \"x\"\n", 1},  // no version line
        {"q7t-profile 2\n", 1},
        {good.substr(0, good.rfind("end")), LineOf(good, "macro \"Burst\"")},  // cut before the block's end
    };
    for (const Case& c : cases) {
        TextError error;
        EXPECT_FALSE(ParseProfileText(c.text, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text << error.message;
    }
}

TEST(ProfileText, ByteOrderMarkAndCrlfReadAsMeant) {
    std::string good = ExportedText();
    std::string crlf = "\xEF\xBB\xBF";
    for (char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    TextError error;
    std::unique_ptr<ImportedProfile> a = ParseProfileText(good, error);
    std::unique_ptr<ImportedProfile> b = ParseProfileText(crlf, error);
    ASSERT_TRUE(a && b) << error.line << " " << error.message;
    EXPECT_EQ(Bytes(a->profile.settings), Bytes(b->profile.settings));
    ASSERT_EQ(b->macros.size(), 1u);
    EXPECT_EQ(b->macros[0].Bytes(), kBurst.Bytes());
}

TEST(ProfileText, SettingsLeftOutKeepTheDefaults) {
    TextError error;
    std::unique_ptr<ImportedProfile> imported = ParseProfileText("q7t-profile 1\ndpi 1500\n", error);
    ASSERT_TRUE(imported) << error.message;
    auto expected = DefaultProfile(u"");
    expected->settings.dpiLevels[0] = 1500;
    expected->settings.dpiLevels[1] = 0;
    expected->settings.dpiLevels[2] = 0;
    // A button left out shows its function's name, in English when the
    // program has no texts of its own.
    for (ButtonBinding& b : expected->settings.bindings)
        if (GetTextField(b.displayText).empty()) SetTextField(b.displayText, BuiltInTextFor(FunctionNameKey(b.type)));
    EXPECT_EQ(Bytes(imported->profile.settings), Bytes(expected->settings));
    EXPECT_EQ(GetTextField(imported->profile.settings.bindings[0].displayText),
              FunctionName(FunctionType::Click).empty() ? u"Left click" : FunctionName(FunctionType::Click));
}

}  // namespace
