#include "profiles/ProfileWords.h"

#include <algorithm>

#include "keys/KeyNames.h"
#include "localization/BuiltInTexts.h"
#include "macros/MacroText.h"
#include "platform/TextFormat.h"
#include "platform/Utf8.h"

namespace {

std::string Colour(std::uint32_t bgr) {
    std::uint32_t rgb = (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
    std::string out = "#";  // appended, not concatenated: g++ 12 at -O3 warns falsely on "#" + text
    out += HexDigits(rgb, 6, HexCase::Upper);
    return out;
}

std::optional<std::uint32_t> ReadColour(std::string_view word) {
    if (word.size() != 7 || word.front() != '#') return std::nullopt;
    std::optional<std::uint32_t> rgb = ReadHex(word.substr(1));
    if (!rgb) return std::nullopt;
    return (*rgb >> 16 & 0xFF) | (*rgb & 0xFF00) | (*rgb & 0xFF) << 16;
}

std::string Line(std::string_view word, std::string_view value) {
    return std::string(word) + " " + std::string(value) + "\n";
}

bool ReadNumberInto(std::string_view rest, std::uint32_t low, std::uint32_t high, LE32& field, std::string_view what,
                    std::string& message) {
    std::optional<std::int64_t> n = ReadNumber(rest, low, high);
    if (!n) {
        message = std::string(what) + " is a number from " + std::to_string(low) + " to " + std::to_string(high);
        return false;
    }
    field = std::uint32_t(*n);
    return true;
}

bool ReadOnOff(std::string_view rest, bool& value, std::string_view what, std::string& message) {
    if (rest != "on" && rest != "off") {
        message = std::string(what) + " is on or off";
        return false;
    }
    value = rest == "on";
    return true;
}

// "125, 500 or 1000": the numbers of a setting's choices.
std::string ChoiceNumbers(const Setting& setting, std::string_view lastJoin) {
    std::string out;
    for (std::size_t i = 0; i < setting.choices.size(); ++i) {
        if (i > 0) out += i + 1 == setting.choices.size() ? lastJoin : std::string_view(", ");
        out += std::to_string(setting.choices[i].number);
    }
    return out;
}

// The settings of the table that one line holds as a plain value.

void WriteNumber(const ProfileLine& line, const ProfileParts& p, std::string& t) {
    t += Line(line.word, std::to_string((p.settings.*line.setting->field).get()));
}
bool ReadNumberSetting(const ProfileLine& line, std::string_view rest, ProfileParts& p, std::string& message) {
    const Setting& s = *line.setting;
    return ReadNumberInto(rest, s.minimum, s.maximum, p.settings.*s.field, line.word, message);
}

void WriteOnOff(const ProfileLine& line, const ProfileParts& p, std::string& t) {
    t += Line(line.word, p.settings.*line.setting->field != 0 ? "on" : "off");
}
bool ReadOnOffSetting(const ProfileLine& line, std::string_view rest, ProfileParts& p, std::string& message) {
    bool on = false;
    if (!ReadOnOff(rest, on, line.word, message)) return false;
    p.settings.*line.setting->field = on ? 1 : 0;
    return true;
}

void WriteColour(const ProfileLine& line, const ProfileParts& p, std::string& t) {
    t += Line(line.word, Colour(p.settings.*line.setting->field));
}
bool ReadColourSetting(const ProfileLine& line, std::string_view rest, ProfileParts& p, std::string& message) {
    std::optional<std::uint32_t> colour = ReadColour(TakeWord(rest));
    if (!colour) {
        message = std::string(line.word) + " is written #RRGGBB";
        return false;
    }
    if (!rest.empty()) {
        message = std::string(line.word) + " takes one colour";
        return false;
    }
    p.settings.*line.setting->field = *colour;
    return true;
}

// The lines with words of their own.

void WriteName(const ProfileLine& line, const ProfileParts& p, std::string& t) {
    t += Line(line.word, QuoteText(GetTextField(p.settings.profileName)));
}
bool ReadName(const ProfileLine&, std::string_view rest, ProfileParts& p, std::string& message) {
    std::u16string name;
    if (!ReadQuoted(rest, name, "the name", message)) return false;
    SetTextField(p.settings.profileName, name);
    return true;
}

void WriteAutoSwitch(const ProfileLine& line, const ProfileParts& p, std::string& t) {
    t += Line(line.word, p.autoSwitch ? "on" : "off");
}
bool ReadAutoSwitch(const ProfileLine& line, std::string_view rest, ProfileParts& p, std::string& message) {
    return ReadOnOff(rest, p.autoSwitch, line.word, message);
}

void WriteProgram(const ProfileLine& line, const ProfileParts& p, std::string& t) {
    t += Line(line.word, QuoteText(p.programName));
}
bool ReadProgram(const ProfileLine&, std::string_view rest, ProfileParts& p, std::string& message) {
    if (!ReadQuoted(rest, p.programName, "the program", message)) return false;
    if (p.programName.find_first_of(u"\\/") == std::u16string::npos) return true;
    message = "the program is a file name without a folder";
    return false;
}

void WriteDpi(const ProfileLine& line, const ProfileParts& p, std::string& t) {
    t += line.word;
    for (std::uint32_t level : p.settings.dpiLevels)
        if (level != 0) t.append(" ").append(std::to_string(level));
    t += "\n";
}
bool ReadDpi(const ProfileLine&, std::string_view rest, ProfileParts& p, std::string& message) {
    LE32* levels = p.settings.dpiLevels;
    std::uint32_t previous = 0;
    int count = 0;
    for (std::string_view w = TakeWord(rest); !w.empty(); w = TakeWord(rest)) {
        std::optional<std::int64_t> n = ReadNumber(w, 0, 100000);
        if (!n || !FindChoice(kDpiSetting, std::uint32_t(*n))) {
            message = std::string("the mouse has no DPI level ") + std::string(w) + " (" +
                      ChoiceNumbers(kDpiSetting, ", ") + ")";
            return false;
        }
        if (count == kDpiLevelCount) {
            message = "at most three DPI levels";
            return false;
        }
        if (std::uint32_t(*n) <= previous) {
            message = "DPI levels go in ascending order";
            return false;
        }
        previous = std::uint32_t(*n);
        levels[count++] = previous;
    }
    if (count == 0) {
        message = "at least one DPI level";
        return false;
    }
    for (int i = count; i < kDpiLevelCount; ++i) levels[i] = 0;
    return true;
}

// In hertz; a code the mouse has no rate for keeps its number.
void WriteReportRate(const ProfileLine& line, const ProfileParts& p, std::string& t) {
    std::uint32_t code = p.settings.reportRate;
    const SettingChoice* rate = FindChoice(kReportRateSetting, code);
    t += rate ? Line(line.word, std::to_string(rate->number)) : Line(line.word, "code " + std::to_string(code));
}
bool ReadReportRate(const ProfileLine&, std::string_view rest, ProfileParts& p, std::string& message) {
    std::string_view hertz = rest;
    if (TakeWord(rest) == "code" && !rest.empty())
        return ReadNumberInto(rest, 0, 0xFFFFFFFF, p.settings.reportRate, "a report-rate code", message);
    std::optional<std::int64_t> hz = ReadNumber(TrimBlanks(hertz), 0, 100000);
    for (const SettingChoice& r : kReportRateSetting.choices)
        if (hz && *hz == r.number) {
            p.settings.reportRate = r.stored;
            return true;
        }
    message = "the mouse reports at " + ChoiceNumbers(kReportRateSetting, " or ") + " Hz";
    return false;
}

// By the lighting page's English name; an effect the program does not know keeps its number.
void WriteEffect(const ProfileLine& line, const ProfileParts& p, std::string& t) {
    std::uint32_t effect = p.settings.lightingEffect;
    const SettingChoice* choice = FindChoice(kEffectSetting, effect);
    t += Line(line.word, choice ? EnglishText(choice->textKey) : std::to_string(effect));
}
bool ReadEffect(const ProfileLine&, std::string_view rest, ProfileParts& p, std::string& message) {
    for (const SettingChoice& effect : kEffectSetting.choices)
        if (SameWords(rest, EnglishText(effect.textKey))) {
            p.settings.lightingEffect = effect.stored;
            return true;
        }
    std::string names;
    for (const SettingChoice& effect : kEffectSetting.choices)
        names += (names.empty() ? "" : ", ") + EnglishText(effect.textKey);
    message = std::string("unknown lighting effect \"") + std::string(rest) + "\" (" + names + ")";
    return false;
}

void WriteColourInUse(const ProfileLine& line, const ProfileParts& p, std::string& t) {
    t += Line(line.word, p.settings.customColorInUse != 0 ? "custom" : "preset");
}
bool ReadColourInUse(const ProfileLine&, std::string_view rest, ProfileParts& p, std::string& message) {
    if (rest != "custom" && rest != "preset") {
        message = "colour is custom or preset";
        return false;
    }
    p.settings.customColorInUse = rest == "custom" ? 1 : 0;
    return true;
}

// The preset colour with the swatch the lighting page shows checked.
void WritePresetColour(const ProfileLine& line, const ProfileParts& p, std::string& t) {
    t += Line(line.word, Colour(p.settings.presetColor) + " " + std::string(kSwatchSetting.word) + " " +
                             std::to_string(p.settings.presetIndex.get()));
}
bool ReadPresetColour(const ProfileLine& line, std::string_view rest, ProfileParts& p, std::string& message) {
    std::optional<std::uint32_t> colour = ReadColour(TakeWord(rest));
    if (!colour) {
        message = std::string(line.word) + " is written #RRGGBB";
        return false;
    }
    p.settings.presetColor = *colour;
    if (TakeWord(rest) != kSwatchSetting.word) {
        message = "preset-colour is followed by \"swatch\" and its number";
        return false;
    }
    return ReadNumberInto(rest, kSwatchSetting.minimum, kSwatchSetting.maximum, p.settings.presetIndex, "the swatch",
                          message);
}

// The byte after the record in a profile file; only written when it is not 0.
void WriteTrailingByte(const ProfileLine& line, const ProfileParts& p, std::string& t) {
    if (p.trailingByte != 0) t += Line(line.word, std::to_string(p.trailingByte));
}
bool ReadTrailingByte(const ProfileLine&, std::string_view rest, ProfileParts& p, std::string& message) {
    std::optional<std::int64_t> n = ReadNumber(rest, 0, 255);
    if (!n) {
        message = "trailing-byte is a number from 0 to 255";
        return false;
    }
    p.trailingByte = std::uint8_t(*n);
    return true;
}

constexpr ProfileLine kHeaderLines[] = {
    {"name", nullptr, WriteName, ReadName},
    {"auto-switch", nullptr, WriteAutoSwitch, ReadAutoSwitch},
    {"program", nullptr, WriteProgram, ReadProgram},
};

constexpr ProfileLine Plain(const Setting& s) {
    switch (s.kind) {
    case SettingKind::OnOff: return {s.word, &s, WriteOnOff, ReadOnOffSetting};
    case SettingKind::Colour: return {s.word, &s, WriteColour, ReadColourSetting};
    default: return {s.word, &s, WriteNumber, ReadNumberSetting};
    }
}

constexpr ProfileLine kSettingLines[] = {
    {kDpiSetting.word, &kDpiSetting, WriteDpi, ReadDpi},
    {kReportRateSetting.word, &kReportRateSetting, WriteReportRate, ReadReportRate},
    Plain(kPointerSpeedSetting),
    Plain(kPointerPrecisionSetting),
    Plain(kLiftHeightSetting),
    {kEffectSetting.word, &kEffectSetting, WriteEffect, ReadEffect},
    Plain(kBrightnessSetting),
    Plain(kLightingSpeedSetting),
    {kColourInUseSetting.word, &kColourInUseSetting, WriteColourInUse, ReadColourInUse},
    Plain(kCustomColourSetting),
    {kPresetColourSetting.word, &kPresetColourSetting, WritePresetColour, ReadPresetColour},
    {"trailing-byte", nullptr, WriteTrailingByte, ReadTrailingByte},
};

}  // namespace

std::span<const ProfileLine> HeaderLines() { return kHeaderLines; }
std::span<const ProfileLine> SettingLines() { return kSettingLines; }

const ProfileLine* FindProfileLine(std::string_view word) {
    for (std::span<const ProfileLine> lines : {HeaderLines(), SettingLines()})
        for (const ProfileLine& line : lines)
            if (line.word == word) return &line;
    return nullptr;
}

bool SameWords(std::string_view a, std::string_view b) { return AsciiLower(a) == AsciiLower(b); }

std::string EnglishText(std::string_view textKey) { return ToUtf8(std::u16string(BuiltInTextFor(textKey))); }
std::string EnglishName(const FunctionInfo& info) { return EnglishText(info.textKey); }

bool ReadQuoted(std::string_view rest, std::u16string& text, std::string_view what, std::string& message) {
    return ReadQuotedField(rest, kTextFieldChars - 1, what, text, message);
}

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
