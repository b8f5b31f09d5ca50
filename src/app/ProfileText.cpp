#include "app/ProfileText.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "buttons/KeyCombination.h"
#include "buttons/PerformancePage.h"
#include "device/FunctionTable.h"
#include "keys/KeyNames.h"
#include "lighting/LightingPage.h"
#include "localization/BuiltInTexts.h"
#include "macros/MacroEditor.h"
#include "macros/MacroText.h"
#include "platform/Utf8.h"

namespace {

constexpr const char* kButtonNames[kButtonCount] = {"left",       "right",    "middle",    "upper side",
                                                    "lower side", "wheel up", "wheel down"};

constexpr const char* kEffectKeys[kEffectCount] = {"str_led_brealways", "str_led_norbre", "str_led_apmbre",
                                                   "str_led_ledcycle", "str_led_spectrum"};

struct ActionWord {
    std::uint32_t kind;
    const char* words;
};
constexpr ActionWord kActionWords[] = {{kActionPlaySound, "play sound"},
                                       {kActionOpenProgram, "open program"},
                                       {kActionOpenFile, "open file"},
                                       {kActionOpenFolder, "open folder"}};

struct ModifierWord {
    std::uint8_t bit;
    const char* word;
};
// The order of the program's combination texts.
constexpr ModifierWord kModifierWords[] = {
    {kModCtrl, "Ctrl"}, {kModAlt, "Alt"}, {kModShift, "Shift"}, {kModWin, "Win"}};

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

bool SameWords(std::string_view a, std::string_view b) { return Lower(a) == Lower(b); }

// The English name of a function: the same in every text whatever the
// language the program shows.
std::string EnglishName(const FunctionInfo& info) { return ToUtf8(std::u16string(BuiltInTextFor(info.textKey))); }

std::string Colour(std::uint32_t bgr) {
    static const char kHex[] = "0123456789ABCDEF";
    std::uint32_t rgb = (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
    std::string out = "#";
    for (int shift = 20; shift >= 0; shift -= 4) out += kHex[(rgb >> shift) & 0xF];
    return out;
}

std::optional<std::uint32_t> ReadColour(std::string_view word) {
    if (word.size() != 7 || word.front() != '#') return std::nullopt;
    std::optional<std::uint32_t> rgb = ReadHex(word.substr(1));
    if (!rgb) return std::nullopt;
    return (*rgb >> 16 & 0xFF) | (*rgb & 0xFF00) | (*rgb & 0xFF) << 16;
}

std::string CombinationWords(std::uint8_t modifiers, std::uint8_t key) {
    std::string out;
    for (const ModifierWord& m : kModifierWords)
        if (modifiers & m.bit) out.append(out.empty() ? "" : " + ").append(m.word);
    if (key != 0) out.append(out.empty() ? "" : " + ").append(KeyText(key));
    return out;
}

// What the button page would show for a binding: the label a text may leave out.
std::u16string DerivedLabel(const ButtonBinding& binding, const std::u16string& macroName) {
    switch (binding.type) {
    case FunctionType::Combination:
        return CombinationText(binding.data.combination.modifiers, binding.data.combination.keyCode, true);
    case FunctionType::Macro: return macroName;
    case FunctionType::AdvancedAction: return GetTextField(binding.data.action.targetPath);
    default: {
        const FunctionInfo* info = FindFunction(binding.type);
        return info && info->textKey ? std::u16string(BuiltInTextFor(info->textKey)) : std::u16string();
    }
    }
}

std::uint32_t DerivedCombinationCode(std::uint8_t modifiers, std::uint8_t key) {
    ModifierBoxes boxes;
    boxes.ctrl = modifiers & kModCtrl;
    boxes.shift = modifiers & kModShift;
    boxes.alt = modifiers & kModAlt;
    boxes.win = modifiers & kModWin;
    return MakeCombination(boxes, key).combinationCode;
}

std::uint32_t DerivedCode(const ButtonBinding& binding, int button) {
    if (binding.type == FunctionType::Combination)
        return DerivedCombinationCode(binding.data.combination.modifiers, binding.data.combination.keyCode);
    if (binding.type == FunctionType::AdvancedAction) {
        std::uint32_t kind = (binding.data.action.actionCode >> 20) & 0xF;
        return AdvancedActionCode(kind, button);
    }
    return 0;
}

std::uint32_t StoredCode(const ButtonBinding& binding) {
    if (binding.type == FunctionType::Combination) return binding.data.combination.combinationCode;
    if (binding.type == FunctionType::AdvancedAction) return binding.data.action.actionCode;
    return 0;
}

const ActionWord* ActionOf(const ButtonBinding& binding) {
    std::uint32_t code = binding.data.action.actionCode;
    for (const ActionWord& a : kActionWords)
        if ((code & 0xFFFF) == 6 && (code >> 20 & 0xFFF) == a.kind) return &a;
    return nullptr;
}

}  // namespace

ProfileExport ProfileToText(const ProfileParts& profile, const MacroLookup& stored) {
    ProfileExport out;
    const DeviceSettings& s = profile.settings;

    // The bound macros, each once, with the buttons that refer to them.
    struct Bound {
        std::uint32_t id;
        MacroRecord record;
    };
    std::vector<Bound> macros;
    std::array<int, kButtonCount> macroOf{};
    macroOf.fill(-1);
    for (int b = 0; b < kButtonCount; ++b) {
        if (s.bindings[b].type != FunctionType::Macro) continue;
        std::uint32_t id = profile.macroIds[std::size_t(b)];
        auto known = std::find_if(macros.begin(), macros.end(), [&](const Bound& m) { return m.id == id; });
        if (known != macros.end()) {
            macroOf[std::size_t(b)] = int(known - macros.begin());
        } else if (std::optional<MacroRecord> record = id != 0 ? stored(id) : std::nullopt) {
            macroOf[std::size_t(b)] = int(macros.size());
            macros.push_back({id, std::move(*record)});
        } else {
            out.missing.push_back(std::string("button ") + std::string(kButtonNames[b]) + ": macro " +
                                  HexIdentifier(id) + " (" + QuoteText(GetTextField(s.bindings[b].displayText)) +
                                  ") is not in the macro store");
        }
    }
    auto nameShared = [&](std::size_t i) {
        for (std::size_t j = 0; j < macros.size(); ++j)
            if (j != i && macros[j].record.Name() == macros[i].record.Name()) return true;
        return false;
    };

    std::string& t = out.text;
    t = std::string(kProfileTextVersionLine) + "\n";
    t += std::string("name ") + QuoteText(GetTextField(s.profileName)) + "\n";
    t += std::string("auto-switch ") + (profile.autoSwitch ? "on" : "off") + "\n";
    t += std::string("program ") + QuoteText(profile.programName) + "\n";
    for (int b = 0; b < kButtonCount; ++b) {
        const ButtonBinding& binding = s.bindings[b];
        std::string function;
        std::u16string macroName;
        std::uint32_t type = binding.type;
        const FunctionInfo* info = FindFunction(type);
        bool keysNamed = (binding.data.combination.modifiers & 0xF) != 0 || binding.data.combination.keyCode != 0;
        bool pathNamed = binding.data.action.targetPath[0] != 0;
        if (type == FunctionType::Combination && keysNamed) {
            function = std::string("keys ") +
                       CombinationWords(binding.data.combination.modifiers, binding.data.combination.keyCode);
        } else if (type == FunctionType::Macro) {
            int m = macroOf[std::size_t(b)];
            if (m < 0) {
                macroName = GetTextField(binding.displayText);
                function = std::string("macro ") + QuoteText(macroName) + " missing";
            } else {
                macroName = macros[std::size_t(m)].record.Name();
                function = nameShared(std::size_t(m))
                               ? std::string("macro id ") + HexIdentifier(macros[std::size_t(m)].id)
                               : std::string("macro ") + QuoteText(macroName);
            }
        } else if (type == FunctionType::AdvancedAction && ActionOf(binding) && pathNamed) {
            function =
                std::string(ActionOf(binding)->words) + " " + QuoteText(GetTextField(binding.data.action.targetPath));
        } else if (info && info->textKey) {
            function = EnglishName(*info);
        } else {
            function = std::string("type ") + std::to_string(type);
        }
        t += std::string("button ") + std::string(kButtonNames[b]) + ": " + function + "\n";
        std::u16string label = GetTextField(binding.displayText);
        if (label != DerivedLabel(binding, macroName)) t += std::string("  label ") + QuoteText(label) + "\n";
        if (StoredCode(binding) != DerivedCode(binding, b))
            t += std::string("  code 0x") + HexIdentifier(StoredCode(binding)) + "\n";
        if (binding.macroPosition != 0)
            t += std::string("  list-position ") + std::to_string(binding.macroPosition.get()) + "\n";
    }
    t += "dpi";
    for (std::uint32_t level : s.dpiLevels)
        if (level != 0) t += std::string(" ") + std::to_string(level);
    t += "\n";
    auto rate = std::find_if(kRateChoices.begin(), kRateChoices.end(),
                             [&](const RateChoice& r) { return r.code == s.reportRate; });
    t += rate != kRateChoices.end() ? std::string("report-rate ") + std::to_string(rate->hertz) + "\n"
                                    : std::string("report-rate code ") + std::to_string(s.reportRate.get()) + "\n";
    t += std::string("pointer-speed ") + std::to_string(s.pointerSpeed.get()) + "\n";
    t += std::string("pointer-precision ") + (s.pointerPrecision != 0 ? "on" : "off") + "\n";
    t += std::string("lift-height ") + std::to_string(s.liftHeight.get()) + "\n";
    std::uint32_t effect = s.lightingEffect;
    t += effect >= 1 && effect <= std::uint32_t(kEffectCount)
             ? std::string("lighting ") + ToUtf8(std::u16string(BuiltInTextFor(kEffectKeys[effect - 1]))) + "\n"
             : std::string("lighting ") + std::to_string(effect) + "\n";
    t += std::string("brightness ") + std::to_string(s.lightingBrightness.get()) + "\n";
    t += std::string("lighting-speed ") + std::to_string(s.lightingSpeed.get()) + "\n";
    t += std::string("colour ") + (s.customColorInUse != 0 ? "custom" : "preset") + "\n";
    t += std::string("custom-colour ") + Colour(s.customColor) + "\n";
    t +=
        std::string("preset-colour ") + Colour(s.presetColor) + " swatch " + std::to_string(s.presetIndex.get()) + "\n";
    if (profile.trailingByte != 0) t += std::string("trailing-byte ") + std::to_string(profile.trailingByte) + "\n";
    for (const Bound& m : macros) {
        std::string block = MacroRecordText(m.record);
        // The block's own version line and name line give way to the header.
        block = block.substr(block.find('\n') + 1);
        std::size_t nameAt = block.find("\nname ");
        block.erase(nameAt + 1, block.find('\n', nameAt + 1) - nameAt);
        t += std::string("\nmacro ") + QuoteText(m.record.Name()) + "\n" + block + "end\n";
    }
    return out;
}

namespace {

struct ButtonLine {
    int line = 0;
    std::optional<std::u16string> label;
    std::optional<std::uint32_t> code;
    std::uint32_t listPosition = 0;
    // A macro reference: by name, or by identifier when names are shared.
    bool macro = false;
    bool missing = false;
    std::u16string macroName;
    std::optional<std::uint32_t> macroId;
};

struct MacroBlock {
    int line = 0;
    MacroText macro;
};

class CProfileReader {
public:
    explicit CProfileReader(TextError& error) : error_(error) {}

    std::unique_ptr<ImportedProfile> Read(std::string_view text) {
        std::vector<TextLine> lines;
        if (!SplitTextLines(text, lines, error_)) return nullptr;
        if (lines.empty() || lines[0].text != kProfileTextVersionLine)
            return Fail(lines.empty() ? 1 : lines[0].number,
                        std::string("the first line must be \"") + std::string(kProfileTextVersionLine) + "\"");
        result_ = std::make_unique<ImportedProfile>();
        ResetToDefaults(result_->profile.settings);
        result_->buttonMacro.fill(-1);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            line_ = lines[i].number;
            if (block_) {
                if (lines[i].text == "end") {
                    blocks_.push_back(std::move(*block_));
                    block_.reset();
                    continue;
                }
                std::string message;
                if (!ReadMacroLine(lines[i].text, block_->macro, message)) return Fail(line_, message);
                continue;
            }
            if (!TopLine(lines[i].text)) return nullptr;
        }
        if (block_) return Fail(block_->line, "the macro has no \"end\" line");
        if (!Settle()) return nullptr;
        return std::move(result_);
    }

private:
    std::unique_ptr<ImportedProfile> Fail(int line, std::string message) {
        error_ = {line, std::move(message)};
        return nullptr;
    }
    bool Wrong(std::string message) {
        error_ = {line_, std::move(message)};
        return false;
    }

    bool Once(std::string_view word) {
        auto [at, fresh] = seen_.emplace(std::string(word), line_);
        if (!fresh)
            return Wrong(std::string(word) + " is given twice (first on line " + std::to_string(at->second) + ")");
        return true;
    }

    bool Quoted(std::string_view rest, std::u16string& text, std::string_view what) {
        std::optional<std::u16string> q = ReadQuotedText(rest);
        if (!q || !rest.empty()) return Wrong(std::string(what) + " is written in double quotes");
        if (q->size() > kTextFieldChars - 1 || q->find(u'\0') != std::u16string::npos)
            return Wrong(std::string(what) + " holds at most " + std::to_string(kTextFieldChars - 1) + " characters");
        text = std::move(*q);
        return true;
    }

    bool OnOff(std::string_view rest, bool& value, std::string_view what) {
        if (rest != "on" && rest != "off") return Wrong(std::string(what) + " is on or off");
        value = rest == "on";
        return true;
    }

    bool Number(std::string_view rest, std::int64_t low, std::int64_t high, LE32& field, std::string_view what) {
        std::optional<std::int64_t> n = ReadNumber(rest, low, high);
        if (!n)
            return Wrong(std::string(what) + " is a number from " + std::to_string(low) + " to " +
                         std::to_string(high));
        field = std::uint32_t(*n);
        return true;
    }

    bool TopLine(const std::string& text) {
        DeviceSettings& s = result_->profile.settings;
        std::string_view rest = text;
        std::string_view word = TakeWord(rest);
        if (word == "label" || word == "code" || word == "list-position") return ButtonAttribute(word, rest);
        current_ = -1;
        if (word == "button") return Button(rest);
        if (word == "macro") {
            std::u16string name;
            if (!Quoted(rest, name, "a macro's name")) return false;
            if (name.size() > kMacroNameUnits - 1)
                return Wrong(std::string("a macro name holds at most ") + std::to_string(kMacroNameUnits - 1) +
                             " characters");
            block_ = MacroBlock{line_, {}};
            block_->macro.name = std::move(name);
            return true;
        }
        if (word == "end") return Wrong("\"end\" without a macro");
        if (word.rfind("q7t-", 0) == 0) return Wrong("the version line belongs first");
        if (!Once(word)) return false;
        if (word == "name") {
            std::u16string name;
            if (!Quoted(rest, name, "the name")) return false;
            SetTextField(s.profileName, name);
            return true;
        }
        if (word == "auto-switch") return OnOff(rest, result_->profile.autoSwitch, "auto-switch");
        if (word == "program") {
            if (!Quoted(rest, result_->profile.programName, "the program")) return false;
            if (result_->profile.programName.find_first_of(u"\\/") != std::u16string::npos)
                return Wrong("the program is a file name without a folder");
            return true;
        }
        if (word == "dpi") return Dpi(rest);
        if (word == "report-rate") {
            if (TakeWord(rest) == "code" && !rest.empty())
                return Number(rest, 0, 0xFFFFFFFF, s.reportRate, "a report-rate code");
            rest = std::string_view(text).substr(text.find("report-rate") + 11);
            std::optional<std::int64_t> hz = ReadNumber(TrimBlanks(rest), 0, 100000);
            for (const RateChoice& r : kRateChoices)
                if (hz && *hz == r.hertz) {
                    s.reportRate = r.code;
                    return true;
                }
            return Wrong("the mouse reports at 125, 500 or 1000 Hz");
        }
        if (word == "pointer-speed")
            return Number(rest, kPointerSpeedRange.minimum, kPointerSpeedRange.maximum, s.pointerSpeed,
                          "pointer-speed");
        if (word == "pointer-precision") {
            bool on = false;
            if (!OnOff(rest, on, "pointer-precision")) return false;
            s.pointerPrecision = on ? 1 : 0;
            return true;
        }
        if (word == "lift-height")
            return Number(rest, kLiftHeightRange.minimum, kLiftHeightRange.maximum, s.liftHeight, "lift-height");
        if (word == "lighting") {
            for (int e = 0; e < kEffectCount; ++e)
                if (SameWords(rest, ToUtf8(std::u16string(BuiltInTextFor(kEffectKeys[e]))))) {
                    s.lightingEffect = std::uint32_t(e + 1);
                    return true;
                }
            std::string names;
            for (const char* key : kEffectKeys)
                names += (names.empty() ? "" : ", ") + ToUtf8(std::u16string(BuiltInTextFor(key)));
            return Wrong(std::string("unknown lighting effect \"") + std::string(rest) + "\" (" + names + ")");
        }
        const ValueRange brightness = kLightingValueRanges[int(LightingValue::Brightness)];
        const ValueRange speed = kLightingValueRanges[int(LightingValue::Speed)];
        if (word == "brightness")
            return Number(rest, brightness.minimum, brightness.maximum, s.lightingBrightness, "brightness");
        if (word == "lighting-speed")
            return Number(rest, speed.minimum, speed.maximum, s.lightingSpeed, "lighting-speed");
        if (word == "colour") {
            if (rest != "custom" && rest != "preset") return Wrong("colour is custom or preset");
            s.customColorInUse = rest == "custom" ? 1 : 0;
            return true;
        }
        if (word == "custom-colour" || word == "preset-colour") {
            std::optional<std::uint32_t> colour = ReadColour(TakeWord(rest));
            if (!colour) return Wrong(std::string(word) + " is written #RRGGBB");
            if (word == "custom-colour") {
                if (!rest.empty()) return Wrong("custom-colour takes one colour");
                s.customColor = *colour;
                return true;
            }
            s.presetColor = *colour;
            if (TakeWord(rest) != "swatch") return Wrong("preset-colour is followed by \"swatch\" and its number");
            return Number(rest, 0, kSwatchCount - 1, s.presetIndex, "the swatch");
        }
        if (word == "trailing-byte") {
            std::optional<std::int64_t> n = ReadNumber(rest, 0, 255);
            if (!n) return Wrong("trailing-byte is a number from 0 to 255");
            result_->profile.trailingByte = std::uint8_t(*n);
            return true;
        }
        seen_.erase(std::string(word));
        return Wrong(std::string("unknown setting \"") + std::string(word) + "\"");
    }

    bool Dpi(std::string_view rest) {
        LE32* levels = result_->profile.settings.dpiLevels;
        std::uint32_t previous = 0;
        int count = 0;
        for (std::string_view w = TakeWord(rest); !w.empty(); w = TakeWord(rest)) {
            std::optional<std::int64_t> n = ReadNumber(w, 0, 100000);
            if (!n || std::find(kDpiChoices.begin(), kDpiChoices.end(), std::uint32_t(*n)) == kDpiChoices.end())
                return Wrong(std::string("the mouse has no DPI level ") + std::string(w) +
                             " (250, 500, 1000, 1250, 1500, 2000, 2500, 3000)");
            if (count == kDpiLevelCount) return Wrong("at most three DPI levels");
            if (std::uint32_t(*n) <= previous) return Wrong("DPI levels go in ascending order");
            previous = std::uint32_t(*n);
            levels[count++] = previous;
        }
        if (count == 0) return Wrong("at least one DPI level");
        for (int i = count; i < kDpiLevelCount; ++i) levels[i] = 0;
        return true;
    }

    bool Button(std::string_view rest) {
        std::size_t colon = rest.find(':');
        if (colon == std::string_view::npos) return Wrong("a button line is \"button NAME: FUNCTION\"");
        std::string_view name = TrimBlanks(rest.substr(0, colon));
        std::string_view function = TrimBlanks(rest.substr(colon + 1));
        int b = 0;
        while (b < kButtonCount && !SameWords(name, kButtonNames[b])) ++b;
        if (b == kButtonCount)
            return Wrong(std::string("unknown button \"") + std::string(name) +
                         "\" (left, right, middle, upper side, lower side, wheel up, wheel down)");
        if (!Once(std::string("button ") + std::string(kButtonNames[b]))) return false;
        current_ = b;
        ButtonLine& line = buttons_[std::size_t(b)];
        line = ButtonLine{};
        line.line = line_;
        ButtonBinding& binding = result_->profile.settings.bindings[b];
        std::memset(&binding, 0, sizeof binding);

        std::string_view args = function;
        std::string_view first = TakeWord(args);
        if (first == "keys") return Keys(args, binding);
        if (first == "macro") {
            binding.type = FunctionType::Macro;
            line.macro = true;
            if (args.substr(0, 3) == "id ") {
                std::string_view id = TrimBlanks(args.substr(3));
                line.macroId = id.size() == 8 ? ReadHex(id) : std::nullopt;
                if (!line.macroId || *line.macroId == 0) return Wrong("a macro id is eight hex digits, not 00000000");
                return true;
            }
            std::optional<std::u16string> q = ReadQuotedText(args);
            if (!q) return Wrong("the macro is named in double quotes");
            line.macroName = std::move(*q);
            if (args == "missing") {
                line.missing = true;
            } else if (!args.empty()) {
                return Wrong(std::string("unexpected \"") + std::string(args) + "\" after the macro's name");
            }
            return true;
        }
        if (first == "type") {
            std::optional<std::int64_t> type = ReadNumber(args, 0, 0xFFFFFFFF);
            if (!type) return Wrong("type is followed by a number");
            binding.type = std::uint32_t(*type);
            return true;
        }
        for (const ActionWord& a : kActionWords) {
            std::string_view words = a.words;
            if (SameWords(function.substr(0, words.size()), words) && function.size() > words.size() &&
                (function[words.size()] == ' ' || function[words.size()] == '"')) {
                std::u16string path;
                if (!Quoted(function.substr(words.size()), path, "the path")) return false;
                if (path.empty()) return Wrong("the path is empty");
                binding.type = FunctionType::AdvancedAction;
                binding.data.action.actionCode = AdvancedActionCode(a.kind, b);
                SetTextField(binding.data.action.targetPath, path);
                return true;
            }
        }
        for (const FunctionInfo& info : FunctionTable())
            if (info.textKey && SameWords(function, EnglishName(info))) {
                binding.type = info.type;
                return true;
            }
        return Wrong(std::string("unknown function \"") + std::string(function) + "\"");
    }

    bool Keys(std::string_view rest, ButtonBinding& binding) {
        std::uint8_t modifiers = 0;
        for (;;) {
            const ModifierWord* found = nullptr;
            for (const ModifierWord& m : kModifierWords) {
                std::size_t n = std::strlen(m.word);
                if (SameWords(rest.substr(0, n), m.word) && (rest.size() == n || rest[n] == ' ' || rest[n] == '+'))
                    found = &m;
            }
            if (!found) break;
            std::string_view after = TrimBlanks(rest.substr(std::strlen(found->word)));
            if (!after.empty() && after.front() != '+') break;
            if (modifiers & found->bit) return Wrong(std::string(found->word) + " is given twice");
            modifiers |= found->bit;
            rest = after.empty() ? after : TrimBlanks(after.substr(1));
            if (after.empty()) break;
            if (rest.empty()) return Wrong("a key or modifier belongs after the last +");
        }
        std::uint32_t key = 0;
        if (!rest.empty()) {
            std::optional<std::uint32_t> k = ReadKeyText(rest);
            if (!k || *k > 0xFF) return Wrong(std::string("unknown key \"") + std::string(rest) + "\"");
            key = *k;
        }
        if (modifiers == 0 && key == 0) return Wrong("keys names at least a modifier or a key");
        binding.type = FunctionType::Combination;
        binding.data.combination.modifiers = modifiers;
        binding.data.combination.keyCode = std::uint8_t(key);
        binding.data.combination.combinationCode = DerivedCombinationCode(modifiers, std::uint8_t(key));
        return true;
    }

    bool ButtonAttribute(std::string_view word, std::string_view rest) {
        if (current_ < 0) return Wrong(std::string(word) + " belongs under a button line");
        ButtonLine& line = buttons_[std::size_t(current_)];
        if (word == "label") {
            if (line.label) return Wrong("the label is given twice");
            std::u16string label;
            if (!Quoted(rest, label, "the label")) return false;
            line.label = std::move(label);
            return true;
        }
        if (word == "code") {
            std::uint32_t type = result_->profile.settings.bindings[current_].type;
            if (type != FunctionType::Combination && type != FunctionType::AdvancedAction)
                return Wrong("only keys and actions carry a code");
            std::optional<std::uint32_t> code = rest.substr(0, 2) == "0x" ? ReadHex(rest) : std::nullopt;
            if (!code) return Wrong("a code is written 0x and hex digits");
            line.code = code;
            return true;
        }
        std::optional<std::int64_t> n = ReadNumber(rest, 0, 0xFFFFFFFF);
        if (!n) return Wrong("list-position is a number");
        line.listPosition = std::uint32_t(*n);
        return true;
    }

    // The macros and the buttons that bind them, once every line is read.
    bool Settle() {
        ImportedProfile& r = *result_;
        for (MacroBlock& block : blocks_) {
            // A record holds at least one row: the store refuses a shorter one.
            if (block.macro.rows.empty()) {
                line_ = block.line;
                return Wrong("the macro has no rows");
            }
            r.macros.push_back(BuildRecordFromText(block.macro, block.macro.identifier.value_or(0), *block.macro.name));
        }
        for (int b = 0; b < kButtonCount; ++b) {
            ButtonLine& line = buttons_[std::size_t(b)];
            if (line.line == 0) {
                // A button the text leaves out keeps its default function,
                // named in the program's language when it has texts.
                ButtonBinding& binding = r.profile.settings.bindings[b];
                if (GetTextField(binding.displayText).empty())
                    SetTextField(binding.displayText, DerivedLabel(binding, u""));
                continue;
            }
            line_ = line.line;
            ButtonBinding& binding = r.profile.settings.bindings[b];
            std::u16string macroName = line.macroName;
            if (line.macro && !line.missing) {
                int found = -1;
                for (std::size_t m = 0; m < blocks_.size(); ++m) {
                    bool match = line.macroId ? blocks_[m].macro.identifier == line.macroId
                                              : *blocks_[m].macro.name == line.macroName;
                    if (!match) continue;
                    if (found >= 0) return Wrong("two macros of this text match; name it by its id");
                    found = int(m);
                }
                if (found < 0)
                    return Wrong(std::string("no macro of this text is ") +
                                 (line.macroId ? std::string("id ") + HexIdentifier(*line.macroId)
                                               : std::string("named ") + QuoteText(line.macroName)));
                r.buttonMacro[std::size_t(b)] = found;
                r.profile.macroIds[std::size_t(b)] = r.macros[std::size_t(found)].Identifier();
                macroName = *blocks_[std::size_t(found)].macro.name;
            }
            if (line.code) {
                if (binding.type == FunctionType::Combination)
                    binding.data.combination.combinationCode = *line.code;
                else
                    binding.data.action.actionCode = *line.code;
            }
            binding.macroPosition = line.listPosition;
            SetTextField(binding.displayText, line.label ? *line.label : DerivedLabel(binding, macroName));
        }
        return true;
    }

    TextError& error_;
    std::unique_ptr<ImportedProfile> result_;
    int line_ = 0;
    int current_ = -1;  // the button whose attribute lines may follow
    std::map<std::string, int> seen_;
    std::array<ButtonLine, kButtonCount> buttons_{};
    std::optional<MacroBlock> block_;
    std::vector<MacroBlock> blocks_;
};

}  // namespace

std::unique_ptr<ImportedProfile> ParseProfileText(std::string_view text, TextError& error) {
    return CProfileReader(error).Read(text);
}

void PlaceMacros(ImportedProfile& imported, const MacroLookup& stored, std::uint32_t seed) {
    std::vector<std::uint32_t> placed;
    for (MacroRecord& macro : imported.macros) {
        std::uint32_t id = macro.Identifier();
        bool usedHere = std::find(placed.begin(), placed.end(), id) != placed.end();
        std::optional<MacroRecord> there = id != 0 ? stored(id) : std::nullopt;
        if (id == 0 || usedHere || (there && there->Bytes() != macro.Bytes())) {
            id = NewMacroIdentifier(seed, [&](std::uint32_t candidate) {
                return std::find(placed.begin(), placed.end(), candidate) != placed.end() ||
                       stored(candidate).has_value();
            });
            WriteLE32(&macro.Bytes()[8], id);
        }
        placed.push_back(id);
    }
    for (int b = 0; b < kButtonCount; ++b) {
        int m = imported.buttonMacro[std::size_t(b)];
        if (m >= 0) imported.profile.macroIds[std::size_t(b)] = imported.macros[std::size_t(m)].Identifier();
    }
}
