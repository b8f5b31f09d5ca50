// profile, plan and macro: profile files, the dry run of an Apply, and the
// device form of a macro record.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "device/FunctionTable.h"
#include "device/FunctionTypes.h"
#include "device/ProfileStore.h"
#include "device/ProtocolTrace.h"
#include "device/WriteSequence.h"
#include "keys/KeyNames.h"
#include "localization/BuiltInTexts.h"
#include "localization/TextTable.h"
#include "macros/MacroEncoding.h"
#include "macros/MacroStore.h"
#include "platform/TextLines.h"
#include "tools/ApplyPlan.h"
#include "tools/Commands.h"
#include "tools/ToolFiles.h"

namespace {

constexpr const char* kButtonNames[kButtonCount] = {"left",       "right",    "middle",    "upper side",
                                                    "lower side", "wheel up", "wheel down"};

int Fail(const std::string& message) {
    std::fprintf(stderr, "q7tctl: %s\n", message.c_str());
    return 1;
}

std::string Quoted(const std::u16string& text) {
    std::string quoted = "\"";
    quoted += ToUtf8(text);
    return quoted += '"';
}

void ShowBinding(int index, const ButtonBinding& b) {
    std::uint32_t type = b.type;
    const char* key = FunctionNameKey(type);
    std::printf("button %d (%s): type %u", index, kButtonNames[index], unsigned(type));
    if (key) std::printf(" %s", key);
    if (type == FunctionType::Macro) {
        std::printf(", macro position %u, code from the macro write", unsigned(b.macroPosition));
    } else if (std::optional<std::uint32_t> code = DeviceCodeForBinding(b)) {
        std::printf(", device code %08X", unsigned(*code));
    } else {
        std::printf(", no device code");
    }
    std::printf(", text %s\n", Quoted(GetTextField(b.displayText)).c_str());
    if (type == FunctionType::Combination) {
        const KeyCombination& k = b.data.combination;
        std::printf("  combination: modifiers %02X, key %02X (%s)\n", k.modifiers, k.keyCode,
                    ToUtf8(CombinationText(k.modifiers, k.keyCode, true)).c_str());
    } else if (type == FunctionType::AdvancedAction) {
        const AdvancedAction& a = b.data.action;
        std::printf("  action %08X, target %s\n", unsigned(a.actionCode.get()),
                    Quoted(GetTextField(a.targetPath)).c_str());
    }
}

// A file far beyond a profile or a macro record is neither.
constexpr std::size_t kLargestFile = 4u << 20;

int ShowProfile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string problem;
    if (!ReadToolFile(path, kLargestFile, bytes, problem)) return Fail(problem);
    auto s = std::make_unique<DeviceSettings>();
    std::uint8_t trailing = 0;
    DecodeProfileFile(bytes, *s, trailing);
    bool valid = IsProfileFileLength(bytes.size()) && s->magic == kSettingsMagic;
    std::printf("file: %zu bytes%s\n", bytes.size(),
                bytes.size() == kProfileFileSize  ? ""
                : bytes.size() < kProfileFileSize ? " (short: the rest reads as zero)"
                                                  : " (longer than a profile)");
    std::printf("magic: %08X (%s)\n", unsigned(s->magic.get()), valid ? "valid" : "not a profile");
    PrintSettings(*s);
    std::printf("trailing byte: %02X\n", trailing);
    if (valid) return 0;
    if (!IsProfileFileLength(bytes.size()))
        return Fail(path + " is not a profile: it holds " + std::to_string(bytes.size()) + " bytes, a profile " +
                    std::to_string(kProfileFileSize));
    return Fail(path + " is not a profile: its magic is not " + HexIdentifier(kSettingsMagic));
}

int NewProfile(CommandArgs args) {
    if (args.size() != 2 && !(args.size() == 4 && std::strcmp(args[2], "--language") == 0)) return kUsageError;
    // As the program starts: the language file's texts, the built-in English
    // ones wherever it has none (or when it cannot be read), so that no
    // button's label is blank.
    std::u16string language;
    if (args.size() == 4) {
        std::vector<std::uint8_t> probe;
        std::string problem;
        std::error_code error;
        std::filesystem::path full = std::filesystem::absolute(args[3], error);
        if (ReadToolFile(args[3], 1, probe, problem) && !error)
            language = FromUtf8(full.string());
        else
            std::fprintf(stderr, "q7tctl: warning: %s; the built-in English texts are used\n", problem.c_str());
    }
    LoadProgramTexts(language);
    auto s = std::make_unique<DeviceSettings>();
    ResetToDefaults(*s);
    SetTextField(s->profileName, FromUtf8(args[0]));
    std::string problem;
    if (!WriteToolFile(args[1], EncodeProfileFile(*s, 0), problem)) return Fail(problem);
    return 0;
}

}  // namespace

void PrintSettings(const DeviceSettings& settings) {
    const DeviceSettings* s = &settings;
    std::printf("name: %s\n", Quoted(GetTextField(s->profileName)).c_str());
    for (int i = 0; i < kButtonCount; ++i) ShowBinding(i, s->bindings[i]);
    std::printf("dpi levels: %u %u %u (table %s)\n", unsigned(s->dpiLevels[0]), unsigned(s->dpiLevels[1]),
                unsigned(s->dpiLevels[2]),
                [&] {
                    DpiTable t = BuildDpiTable(*s);
                    return HexBytes(t.data(), t.size());
                }()
                    .c_str());
    std::printf("report rate code: %u\n", unsigned(s->reportRate));
    std::printf("colour: custom %08X, preset %08X (swatch %u), in use: %s\n", unsigned(s->customColor),
                unsigned(s->presetColor), unsigned(s->presetIndex), s->customColorInUse != 0 ? "custom" : "preset");
    std::printf("lighting effect: %u, brightness %u, speed %u\n", unsigned(s->lightingEffect),
                unsigned(s->lightingBrightness), unsigned(s->lightingSpeed));
    std::printf("pointer: precision %u, speed %u\n", unsigned(s->pointerPrecision), unsigned(s->pointerSpeed));
    std::printf("lift height: %u\n", unsigned(s->liftHeight));
}

int RunProfile(CommandArgs args) {
    if (args.empty()) return kUsageError;
    if (std::strcmp(args[0], "show") == 0 && args.size() == 2) return ShowProfile(args[1]);
    if (std::strcmp(args[0], "new") == 0) return NewProfile(args.subspan(1));
#ifdef _WIN32
    if (std::strcmp(args[0], "switch") == 0) return RunRemoteSwitch(args.subspan(1));
#endif
    return RunProfileText(args);
}

int RunPlan(CommandArgs args) {
    std::string dir;
    if (!TakeStoreOption(args, dir) || args.size() != 1) return kUsageError;
    ApplyPlanInput input;
    std::string problem;
    if (!ReadToolFile(args[0], kProfileFileSize, input.profileFile, problem)) return Fail(problem);
    if (!dir.empty()) {
        std::unique_ptr<CFolderRegistry> folder = OpenMacroFolder(dir, problem);
        if (!folder) return Fail(problem);
        if (!ReadPlanStore(*folder, input))
            return Fail("cannot read the profile table (" + FolderProblem(*folder) + ")");
    }
    ApplyPlan plan = PlanApply(input);
    if (!plan.valid) return Fail(std::string(args[0]) + " is not a profile file (wrong magic)");
    for (const std::string& line : plan.resets) std::printf("%s\n", line.c_str());
    for (const std::string& line : plan.lines) std::printf("%s\n", line.c_str());
    return plan.result == 1 ? 0 : 1;
}

int RunMacro(CommandArgs args) {
    if (args.empty() || std::strcmp(args[0], "encode") != 0) return RunMacroText(args);
    if (args.size() != 2) return kUsageError;
    std::vector<std::uint8_t> bytes;
    std::string problem;
    if (!ReadToolFile(args[1], kLargestFile, bytes, problem)) return Fail(problem);
    MacroRecord record(std::move(bytes));
    if (!record.HasValidHeader()) std::fprintf(stderr, "q7tctl: warning: %s has no valid macro header\n", args[1]);
    MacroBuffer buffer;
    std::size_t entries = EncodeMacro(record, buffer);
    std::printf("entries %zu\n", entries);
    for (std::size_t line = 0; line < buffer.size(); line += 32)
        std::printf("%s\n", HexBytes(&buffer[line], 32).c_str());
    return 0;
}
