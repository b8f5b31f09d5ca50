#include "macros/MacroEditor.h"

#include <algorithm>

#include "keys/KeyNames.h"
#include "macros/MacroEncoding.h"
#include "macros/MacroText.h"
#include "platform/Utf8.h"

namespace {

EventRow DelayRow(std::uint32_t ms) { return MakeEventRow(ROW_DELAY, ms); }

// `text` up to the end of its `count`-th line; `cut` when more followed.
std::string_view FirstLines(std::string_view text, std::size_t count, bool& cut) {
    std::size_t at = 0;
    for (std::size_t line = 0; line < count; ++line) {
        at = text.find('\n', at);
        if (at == std::string_view::npos) {
            cut = false;
            return text;
        }
        ++at;
    }
    cut = text.find_first_not_of(" \t\r\n", at) != std::string_view::npos;
    return text.substr(0, at);
}

}  // namespace

MacroEditor::MacroEditor(IRegistry& registry, KeyReport& lastAccepted)
    : registry_(registry), lastAccepted_(lastAccepted) {}

void MacroEditor::Initialise() {
    macros_.clear();
    EnumerateMacros(registry_, macros_);
    macro_ = int(macros_.size()) - 1;
    if (macro_ >= 0) ShowMacro(macro_);
}

void MacroEditor::ShowMacro(int row) {
    rows_.clear();
    selectedRow_ = -1;
    lastLoadComplete_ = true;
    if (row < 0 || row >= int(macros_.size())) return;
    std::optional<MacroRecord> record = LoadMacro(registry_, macros_[std::size_t(row)].identifier);
    if (!record) return;
    LoadedMacro loaded = LoadMacroToList(*record);
    rows_ = std::move(loaded.rows);
    // A record stored by an older program or imported may be far longer than
    // the mouse holds; the page shows, and would save, only what it can hold.
    if (rows_.size() > kMaxEditorRows) CutToEditorCapacity(rows_);
    repeatField_ = std::move(loaded.repeatField);
    lastLoadComplete_ = loaded.complete;
    selectedRow_ = int(rows_.size()) - 1;
}

void MacroEditor::EndRecording(ButtonMode buttons) {
    buttons_ = buttons;
    SaveSelectedMacro();
    recording_ = false;
}

void MacroEditor::SelectMacro(int row) {
    if (row < 0 || row >= int(macros_.size()) || row == macro_) return;
    // Ended before the selection moves, so the recording is saved into its own macro.
    if (recording_) EndRecording(ButtonMode::RecordOnly);
    macro_ = row;
    ShowMacro(row);
    if (rows_.empty()) repeatField_.assign(1, u'1');  // assign(): GCC 12 warns wrongly on literal assignment
}

int MacroEditor::NewMacro(std::uint32_t tickCount, std::u16string_view name) {
    if (macros_.size() > kMaxMacroRows) return -1;
    std::uint32_t id = NewMacroIdentifier(tickCount, [this](std::uint32_t candidate) {
        for (const MacroListRow& row : macros_)
            if (row.identifier == candidate) return true;
        // Records the list leaves out (unreadable ones) still hold their key.
        return LoadMacro(registry_, candidate).has_value();
    });
    macros_.push_back({std::u16string(name), id});
    macro_ = int(macros_.size()) - 1;
    ShowMacro(macro_);
    repeatField_.assign(1, u'1');
    noDelay_ = false;
    return macro_;
}

DeleteMacroResult MacroEditor::DeleteSelectedMacro(const std::function<bool(std::uint32_t)>& boundInProfiles) {
    if (macro_ < 0) return DeleteMacroResult::NothingSelected;
    std::uint32_t id = macros_[std::size_t(macro_)].identifier;
    if (id != 0 && boundInProfiles(id)) return DeleteMacroResult::InUse;  // 0 marks an empty slot
    if (!DeleteMacro(registry_, id)) return DeleteMacroResult::Failed;
    macros_.erase(macros_.begin() + macro_);
    // The shown events are gone: no row is selected any more, so the next
    // selection loads its macro even when it lands on the same index.
    macro_ = -1;
    rows_.clear();
    selectedRow_ = -1;
    return DeleteMacroResult::Deleted;
}

RenameResult MacroEditor::RenameMacro(int row, std::u16string_view text) {
    if (row < 0 || row >= int(macros_.size())) return RenameResult::NoMacro;
    MacroListRow& macro = macros_[std::size_t(row)];
    macro.name = std::u16string(text);
    std::optional<MacroRecord> record = LoadMacro(registry_, macro.identifier);
    if (!record) return RenameResult::NoMacro;
    if (!record->SetName(text)) return RenameResult::Failed;
    return SaveMacro(registry_, std::move(*record)) ? RenameResult::Saved : RenameResult::Failed;
}

void MacroEditor::ToggleRecording() {
    if (macro_ < 0) return;
    if (recording_) {
        EndRecording(ButtonMode::All);
        return;
    }
    buttons_ = ButtonMode::RecordOnly;
    rows_.clear();
    selectedRow_ = -1;
    recordedKeys_ = 0;
    pressesTaken_.reset();
    lastEventTime_ = 0;
    recording_ = true;
}

bool MacroEditor::OnKeyReport(KeyReport report, std::uint32_t tickCount) {
    if (report.code == lastAccepted_.code &&
        (report.flags & kKeyReleaseFlag) == (lastAccepted_.flags & kKeyReleaseFlag))
        return false;
    if (captureMode_) {
        valueField_ = LookupKeyName(std::uint8_t(report.code & 0xFF));
        capturedKey_ = report.code;
        return true;
    }
    if (!recording_) return false;
    const bool release = (report.flags & kKeyReleaseFlag) != 0;
    const std::size_t key = report.code & 0xFF;
    switch (StepForReport(report, pressesTaken_.test(key))) {
    case RecordingStep::Stop: EndRecording(ButtonMode::All); return true;
    case RecordingStep::Skip: return false;
    case RecordingStep::Take: break;
    }
    if (recordedKeys_ >= kMaxRecordedKeys) return false;
    pressesTaken_.set(key, !release);
    if (!noDelay_) {
        if (lastEventTime_ != 0) rows_.push_back(DelayRow(tickCount - lastEventTime_));
        lastEventTime_ = tickCount;
    }
    rows_.push_back(MakeEventRow(release ? ROW_UP : ROW_DOWN, report.code));
    selectedRow_ = int(rows_.size()) - 1;
    ++recordedKeys_;
    lastAccepted_ = report;
    return true;
}

RecordingStep StepForReport(KeyReport report, bool pressTaken) {
    const bool release = (report.flags & kKeyReleaseFlag) != 0;
    if (report.code == kStopRecordingKey) return release ? RecordingStep::Skip : RecordingStep::Stop;
    return release && !pressTaken ? RecordingStep::Skip : RecordingStep::Take;
}

std::optional<KeyReport> MacroEditor::MouseButtonReport(std::uint32_t code, bool pressed) const {
    if (!KeyReportingWanted()) return std::nullopt;
    return KeyReport{code, pressed ? 0u : kKeyReleaseFlag};
}

void MacroEditor::StopAndSave() {
    if (macro_ < 0) return;
    captureMode_ = false;
    EndRecording(ButtonMode::All);
}

const char* MacroEditor::HintKey() const {
    switch (stage_) {
    case EditStage::InsertKey: return "str_macro_msg1";
    case EditStage::InsertPause: return "str_macro_msg2";
    case EditStage::ModifyKey:
    case EditStage::ModifyPause:
    case EditStage::ModifyNothing: return "str_macro_msg4";
    default: return nullptr;
    }
}

void MacroEditor::BeginInsert() {
    stage_ = EditStage::InsertChoosing;
    buttons_ = ButtonMode::None;
}

void MacroEditor::ChooseInsertKey() {
    stage_ = EditStage::InsertKey;
    valueField_.clear();
    capturedKey_ = 0;
    captureMode_ = true;
}

void MacroEditor::ChooseInsertPause() {
    stage_ = EditStage::InsertPause;
    valueField_.clear();
    captureMode_ = false;
}

void MacroEditor::BeginModify() {
    valueField_.clear();
    if (selectedRow_ < 0) {
        stage_ = EditStage::ModifyNothing;
        return;
    }
    std::uint32_t kind = rows_[std::size_t(selectedRow_)].kind;
    if (kind == ROW_DOWN || kind == ROW_UP) {
        stage_ = EditStage::ModifyKey;
        capturedKey_ = 0;
        captureMode_ = true;
    } else {
        stage_ = EditStage::ModifyPause;
    }
    buttons_ = ButtonMode::None;
}

void MacroEditor::Confirm() {
    switch (stage_) {
    case EditStage::Idle: return;
    case EditStage::InsertChoosing:
    case EditStage::InsertKey:
    case EditStage::InsertPause: ConfirmInsert(); break;
    default: ConfirmModify(); break;
    }
    captureMode_ = false;
    stage_ = EditStage::Idle;
    valueField_.clear();
    SaveSelectedMacro();
    buttons_ = ButtonMode::All;
}

void MacroEditor::ConfirmInsert() {
    int s = selectedRow_;
    if (s < 0) return;
    auto at = [this](int i) { return rows_.begin() + i; };
    if (stage_ == EditStage::InsertKey) {
        if (capturedKey_ == 0) return;
        rows_.insert(at(s), MakeEventRow(ROW_DOWN, capturedKey_));
        rows_.insert(at(s + 1), MakeEventRow(ROW_UP, capturedKey_));
        selectedRow_ = s + 1;
        return;
    }
    if (stage_ != EditStage::InsertPause) return;
    std::optional<std::int32_t> number = ReadWholeDecimal(valueField_);
    if (!number || s == 0) return;
    std::uint32_t v = std::uint32_t(*number) & 0xFFFFFF;
    auto grow = [&](int i) {
        rows_[std::size_t(i)] = DelayRow(std::min(rows_[std::size_t(i)].value + v, kMaxMergedDelay));
        selectedRow_ = i;
    };
    if (rows_[std::size_t(s - 1)].kind == ROW_DELAY)
        grow(s - 1);
    else if (rows_[std::size_t(s)].kind == ROW_DELAY)
        grow(s);
    else
        rows_.insert(at(s), DelayRow(v));
}

void MacroEditor::ConfirmModify() {
    int s = selectedRow_;
    if (s < 0) return;
    EventRow& row = rows_[std::size_t(s)];
    if (row.kind == ROW_DOWN || row.kind == ROW_UP) {
        if (capturedKey_ != 0) row = MakeEventRow(row.kind, capturedKey_);
    } else if (row.kind == ROW_DELAY) {
        std::optional<std::int32_t> number = ReadWholeDecimal(valueField_);
        if (number) row = DelayRow(*number < 0 || *number > 0xFFFFFF ? 0xFFFFFFu : std::uint32_t(*number));
    }
}

bool MacroEditor::DeleteSelectedRow() {
    if (selectedRow_ < 0 || selectedRow_ >= int(rows_.size())) return false;
    rows_.erase(rows_.begin() + selectedRow_);
    selectedRow_ = -1;
    if (!rows_.empty()) SaveSelectedMacro();
    return true;
}

void MacroEditor::SetRepeatField(std::u16string_view text) {
    repeatField_ = std::u16string(text);
    SaveSelectedMacro();
}

bool MacroEditor::CheckRepeatField() {
    std::optional<std::u16string> corrected = RepeatFieldCorrection(repeatField_);
    if (!corrected) return false;
    SetRepeatField(*corrected);
    return true;
}

std::optional<std::size_t> MacroEditor::RowsTheMouseKeeps() const {
    if (rows_.empty()) return std::nullopt;
    MacroBuffer image;
    MacroImage encoded = EncodeMacroImage(BuildMacroRecord(rows_, 0, u"", repeatField_), image);
    if (!encoded.cut) return std::nullopt;
    return encoded.eventsKept;
}

std::string MacroEditor::CopyText() const {
    std::string text(kMacroTextVersionLine);
    if (macro_ >= 0 && macro_ < int(macros_.size())) {
        const MacroListRow& macro = macros_[std::size_t(macro_)];
        text += "\nid " + HexIdentifier(macro.identifier);
        text += std::string("\nname ") + QuoteText(macro.name.substr(0, kMacroNameUnits - 1));
    }
    text += std::string("\nrepeat ") + std::to_string(RepeatCountFromField(repeatField_)) + "\n";
    return text + MacroRowsText(rows_);
}

bool MacroEditor::PasteText(std::string_view text, TextError& error) {
    lastPasteCut_ = false;
    if (macro_ < 0 || macro_ >= int(macros_.size()) || recording_) {
        error = {0, macro_ < 0 ? "no macro is selected" : "a recording is under way"};
        return false;
    }
    bool linesCut = false;
    std::optional<MacroText> macro = ParseMacroText(FirstLines(text, kMaxPastedLines, linesCut), error);
    if (!macro) return false;
    for (std::size_t i = 0; i < macro->rows.size(); ++i) {
        std::uint32_t kind = macro->rows[i].kind;
        if (kind != ROW_DOWN && kind != ROW_UP && kind != ROW_DELAY) {
            error = {macro->rowLines[i], "the macro page holds key and pause rows only"};
            return false;
        }
    }
    rows_ = std::move(macro->rows);
    // Rows beyond what the mouse can hold are not taken: the page's notice
    // says how much of the macro the mouse keeps.
    lastPasteCut_ = CutToEditorCapacity(rows_) || linesCut;
    selectedRow_ = -1;
    if (macro->repeat) repeatField_ = FromUtf8(std::to_string(*macro->repeat));
    SaveSelectedMacro();
    return true;
}

int MacroEditor::SetEveryPauseTo(std::uint32_t ms) {
    int changed = SetEveryPause(rows_, ms);
    if (changed > 0) SaveSelectedMacro();
    return changed;
}

void MacroEditor::SaveSelectedMacro() {
    MergeAdjacentDelays(rows_, selectedRow_);
    if (rows_.empty()) return;
    if (macro_ < 0 || macro_ >= int(macros_.size())) return;
    const MacroListRow& macro = macros_[std::size_t(macro_)];
    SaveMacro(registry_, BuildMacroRecord(rows_, macro.identifier, macro.name, repeatField_));
}
