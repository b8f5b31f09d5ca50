#include "profiles/ProfileText.h"

#include <algorithm>

#include "keys/KeyNames.h"
#include "macros/MacroStore.h"
#include "macros/MacroText.h"
#include "profiles/ProfileWords.h"

namespace {

std::string CombinationWords(std::uint8_t modifiers, std::uint8_t key) {
    std::string out;
    for (const ModifierWord& m : kModifierWords)
        if (modifiers & m.bit) out.append(out.empty() ? "" : " + ").append(m.word);
    if (key != 0) out.append(out.empty() ? "" : " + ").append(KeyText(key));
    return out;
}

std::uint32_t DerivedCode(const ButtonBinding& binding, int button) {
    if (binding.type == FunctionType::Combination)
        return CombinationCode(binding.data.combination.modifiers, binding.data.combination.keyCode);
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

// The bound macros, each once, with the buttons that refer to them.
struct BoundMacros {
    struct Bound {
        std::uint32_t id;
        MacroRecord record;
    };
    std::vector<Bound> macros;
    std::array<int, kButtonCount> macroOf{};  // index into macros, -1 for none

    // Two macros of one name are named by identifier.
    bool NameShared(std::size_t i) const {
        for (std::size_t j = 0; j < macros.size(); ++j)
            if (j != i && macros[j].record.Name() == macros[i].record.Name()) return true;
        return false;
    }
};

BoundMacros FindBoundMacros(const ProfileParts& profile, const MacroLookup& stored, std::vector<std::string>& missing) {
    BoundMacros bound;
    bound.macroOf.fill(-1);
    for (int b = 0; b < kButtonCount; ++b) {
        const ButtonBinding& binding = profile.settings.bindings[b];
        if (binding.type != FunctionType::Macro) continue;
        std::uint32_t id = profile.macroIds[std::size_t(b)];
        auto known = std::find_if(bound.macros.begin(), bound.macros.end(),
                                  [&](const BoundMacros::Bound& m) { return m.id == id; });
        if (known != bound.macros.end()) {
            bound.macroOf[std::size_t(b)] = int(known - bound.macros.begin());
        } else if (std::optional<MacroRecord> record = id != 0 ? stored(id) : std::nullopt) {
            bound.macroOf[std::size_t(b)] = int(bound.macros.size());
            bound.macros.push_back({id, std::move(*record)});
        } else {
            missing.push_back(std::string("button ") + std::string(kButtonNames[b]) + ": macro " + HexIdentifier(id) +
                              " (" + QuoteText(GetTextField(binding.displayText)) + ") is not in the macro store");
        }
    }
    return bound;
}

// What follows "button NAME: ", and the name of the macro it binds.
std::string FunctionWords(const ButtonBinding& binding, int button, const BoundMacros& bound,
                          std::u16string& macroName) {
    std::uint32_t type = binding.type;
    const FunctionInfo* info = FindFunction(type);
    bool keysNamed = (binding.data.combination.modifiers & 0xF) != 0 || binding.data.combination.keyCode != 0;
    bool pathNamed = binding.data.action.targetPath[0] != 0;
    if (type == FunctionType::Combination && keysNamed)
        return std::string("keys ") +
               CombinationWords(binding.data.combination.modifiers, binding.data.combination.keyCode);
    if (type == FunctionType::Macro) {
        int m = bound.macroOf[std::size_t(button)];
        if (m < 0) {
            macroName = GetTextField(binding.displayText);
            return std::string("macro ") + QuoteText(macroName) + " missing";
        }
        macroName = bound.macros[std::size_t(m)].record.Name();
        return bound.NameShared(std::size_t(m))
                   ? std::string("macro id ") + HexIdentifier(bound.macros[std::size_t(m)].id)
                   : std::string("macro ") + QuoteText(macroName);
    }
    if (type == FunctionType::AdvancedAction && ActionOf(binding) && pathNamed)
        return std::string(ActionOf(binding)->words) + " " + QuoteText(GetTextField(binding.data.action.targetPath));
    if (info && info->textKey) return EnglishName(*info);
    return std::string("type ") + std::to_string(type);
}

// The button line, then what the defaults would not give back: the label,
// the code and the macro list position.
void AppendButton(std::string& t, const ButtonBinding& binding, int button, const BoundMacros& bound) {
    std::u16string macroName;
    std::string function = FunctionWords(binding, button, bound, macroName);
    t += std::string("button ") + std::string(kButtonNames[button]) + ": " + function + "\n";
    std::u16string label = GetTextField(binding.displayText);
    if (label != DerivedLabel(binding, macroName)) t += std::string("  label ") + QuoteText(label) + "\n";
    if (StoredCode(binding) != DerivedCode(binding, button))
        t += std::string("  code 0x") + HexIdentifier(StoredCode(binding)) + "\n";
    if (binding.macroPosition != 0)
        t += std::string("  list-position ") + std::to_string(binding.macroPosition.get()) + "\n";
}

}  // namespace

std::string MacroBlockText(const MacroRecord& record) {
    std::string block = MacroRecordText(record);
    // The block's own version line and name line give way to the header.
    block = block.substr(block.find('\n') + 1);
    std::size_t nameAt = block.find("\nname ");
    block.erase(nameAt + 1, block.find('\n', nameAt + 1) - nameAt);
    std::string text = "macro ";
    text += QuoteText(record.Name());
    text += '\n';
    text += block;
    text += "end\n";
    return text;
}

ProfileExport ProfileToText(const ProfileParts& profile, const MacroLookup& stored) {
    ProfileExport out;
    BoundMacros bound = FindBoundMacros(profile, stored, out.missing);
    std::string& t = out.text;
    t = std::string(kProfileTextVersionLine) + "\n";
    for (const ProfileLine& line : HeaderLines()) line.write(line, profile, t);
    for (int b = 0; b < kButtonCount; ++b) AppendButton(t, profile.settings.bindings[b], b, bound);
    for (const ProfileLine& line : SettingLines()) line.write(line, profile, t);
    for (const BoundMacros::Bound& m : bound.macros) {
        t += '\n';
        t += MacroBlockText(m.record);
    }
    return out;
}

void PlaceMacros(ImportedProfile& imported, const MacroLookup& stored, std::uint32_t seed, const MacroFinder& same) {
    std::vector<std::uint32_t> placed;
    auto placedHere = [&](std::uint32_t id) { return std::find(placed.begin(), placed.end(), id) != placed.end(); };
    for (MacroRecord& macro : imported.macros) {
        std::uint32_t id = macro.Identifier();
        bool usedHere = placedHere(id);
        std::optional<MacroRecord> there = id != 0 ? stored(id) : std::nullopt;
        bool storedHere = !usedHere && there && there->Bytes() == macro.Bytes();
        std::optional<std::uint32_t> twin = !storedHere && same ? same(macro) : std::nullopt;
        if (twin) {
            id = *twin;
        } else if (id == 0 || usedHere || (there && !storedHere)) {
            id = NewMacroIdentifier(
                seed, [&](std::uint32_t candidate) { return placedHere(candidate) || stored(candidate).has_value(); });
        }
        if (id != macro.Identifier()) WriteLE32(&macro.Bytes()[8], id);
        placed.push_back(id);
    }
    for (int b = 0; b < kButtonCount; ++b) {
        int m = imported.buttonMacro[std::size_t(b)];
        if (m >= 0) imported.profile.macroIds[std::size_t(b)] = imported.macros[std::size_t(m)].Identifier();
    }
}
