// The reader of a profile text (ProfileText.h): every line checked, the
// settings lines through ProfileWords' table, the buttons and the macro
// blocks settled once the whole text is read.
#include <cstring>
#include <map>

#include "keys/KeyNames.h"
#include "macros/MacroText.h"
#include "profiles/ProfileText.h"
#include "profiles/ProfileWords.h"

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
        std::string message;
        return ReadQuoted(rest, text, what, message) || Wrong(std::move(message));
    }

    // A line outside the macro blocks: a button or one of its attributes, a
    // macro block's first line, or a setting (ProfileWords.h).
    bool TopLine(const std::string& text) {
        std::string_view rest = text;
        std::string_view word = TakeWord(rest);
        if (word == "label" || word == "code" || word == "list-position") return ButtonAttribute(word, rest);
        current_ = -1;
        if (word == "button") return Button(rest);
        if (word == "macro") return MacroHeader(rest);
        if (word == "end") return Wrong("\"end\" without a macro");
        if (word.rfind("q7t-", 0) == 0) return Wrong("the version line belongs first");
        const ProfileLine* line = FindProfileLine(word);
        if (!line) return Wrong(std::string("unknown setting \"") + std::string(word) + "\"");
        if (!Once(word)) return false;
        std::string message;
        return line->read(*line, rest, result_->profile, message) || Wrong(std::move(message));
    }

    bool MacroHeader(std::string_view rest) {
        std::u16string name;
        std::string message;
        if (!ReadQuotedField(rest, kMacroNameUnits - 1, "a macro name", name, message)) return Wrong(message);
        block_ = MacroBlock{line_, {}};
        block_->macro.name = std::move(name);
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
                std::string message;
                line.macroId = ReadMacroId(TrimBlanks(args.substr(3)), message);
                return line.macroId || Wrong(message);
            }
            std::string problem;
            std::optional<std::u16string> q = ReadQuotedText(args, &problem);
            if (!q) return Wrong("the macro is named in double quotes: " + problem);
            if (q->find(u'\0') != std::u16string::npos) return Wrong("a macro name cannot hold the character U+0000");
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
        binding.data.combination.combinationCode = CombinationCode(modifiers, key);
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
        }
        // Only the macros a button binds are imported, each once; the other
        // blocks are checked and left out.
        std::vector<int> macroOfBlock(blocks_.size(), -1);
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
                const MacroText& macro = blocks_[std::size_t(found)].macro;
                int& index = macroOfBlock[std::size_t(found)];
                if (index < 0) {
                    index = int(r.macros.size());
                    r.macros.push_back(BuildRecordFromText(macro, macro.identifier.value_or(0), *macro.name));
                }
                r.buttonMacro[std::size_t(b)] = index;
                r.profile.macroIds[std::size_t(b)] = r.macros[std::size_t(index)].Identifier();
                macroName = *macro.name;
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
