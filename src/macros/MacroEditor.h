// The macro page's model: the stored macros on the left, the events of the
// shown macro on the right as rows (key pressed, key released, pause), the
// recording from key reports, single-event edits and the repeat count. Every
// change is written to the macro store at once. The Win32 page
// (macros/win/CMacroDlg) feeds it clicks and key reports and shows its rows.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "macros/MacroListRows.h"
#include "macros/MacroRecord.h"
#include "macros/MacroStore.h"
#include "platform/Registry.h"
#include "platform/TextLines.h"

constexpr int kMaxRecordedKeys = 159;  // key reports one recording takes
constexpr std::size_t kMaxMacroRows = 100;  // no new macro beyond this many rows
// The lines of a pasted text that are read: four for each row the page
// holds, room for comments and pause runs; reading stops there, so a paste
// of any size takes as long as one of this many lines.
constexpr std::size_t kMaxPastedLines = 4 * kMaxEditorRows;
constexpr std::uint32_t kKeyReleaseFlag = 0x80;  // bit 7 of a key report's flags

// Mouse buttons as recorded keys (their virtual-key codes).
constexpr std::uint32_t kRecordedLeftButton = 1;
constexpr std::uint32_t kRecordedRightButton = 2;
constexpr std::uint32_t kRecordedMiddleButton = 4;

// The key report a press (down) or release of a drawn mouse button gives.
struct KeyReport {
    std::uint32_t code = 0;
    std::uint32_t flags = 0;
    bool operator==(const KeyReport&) const = default;
};

// The key that stops a recording from the keyboard: Pause, which games and
// programs hardly ever take, so a macro loses nothing by never holding it.
constexpr std::uint32_t kStopRecordingKey = 0x13;  // VK_PAUSE

// What a recording does with a key report.
enum class RecordingStep {
    Take,
    Skip,  // not part of the macro
    Stop,  // ends the recording, itself not part of it
};
// A press of kStopRecordingKey stops the recording; its release is skipped,
// and so is any release whose press the recording did not take (`pressTaken`):
// the Space or Enter that pressed the record button, a key held since before.
RecordingStep StepForReport(KeyReport report, bool pressTaken);

// Which command buttons the page enables.
enum class ButtonMode {
    All,  // the five editing buttons and the record button
    RecordOnly,  // the record button only
    None,
};

// The edit under way in the lower right of the page.
enum class EditStage {
    Idle,
    InsertChoosing,  // the key and pause choices shown, neither picked yet
    InsertKey,  // waiting for a key; OK inserts its press and release
    InsertPause,  // OK inserts the pause typed in the value field
    ModifyKey,  // waiting for a key; OK gives the selected row that key
    ModifyPause,  // OK gives the selected pause the typed value
    ModifyNothing,  // modify started without a selected row
};

enum class DeleteMacroResult { NothingSelected, InUse, Failed, Deleted };
enum class RenameResult { NoMacro, Saved, Failed };

class MacroEditor {
public:
    // `lastAccepted` is the last key report a recording accepted, kept by the
    // page and never reset: a key held across two recordings is still
    // filtered. The editor updates it; it must outlive the editor.
    MacroEditor(IRegistry& registry, KeyReport& lastAccepted);

    // Fills the macro list from the store (each row selected in turn, so the
    // last one stays selected) and shows its events.
    void Initialise();

    // --- the macro list ---
    const std::vector<MacroListRow>& Macros() const { return macros_; }
    // The selected macro row, whose events are shown; -1 for none.
    int SelectedMacro() const { return macro_; }
    // A selection made in the list. A recording under way is stopped and
    // saved into the macro being recorded.
    void SelectMacro(int row);
    // Appends a new macro row named `name` and selects it; -1 when the list is full.
    int NewMacro(std::uint32_t tickCount, std::u16string_view name);
    // `boundInProfiles` tells whether a profile's button uses a macro: such a
    // macro is not deleted.
    DeleteMacroResult DeleteSelectedMacro(const std::function<bool(std::uint32_t)>& boundInProfiles);
    // The list's row was renamed in place to `text`.
    RenameResult RenameMacro(int row, std::u16string_view text);

    // --- the event list ---
    const std::vector<EventRow>& Rows() const { return rows_; }
    int SelectedRow() const { return selectedRow_; }
    void SelectRow(int row) { selectedRow_ = row >= 0 && row < int(rows_.size()) ? row : -1; }

    // --- recording ---
    bool Recording() const { return recording_; }
    bool CaptureMode() const { return captureMode_; }
    bool KeyReportingWanted() const { return recording_ || captureMode_; }
    // The no-delay box: while it is on, a recording adds no pause rows.
    bool NoDelay() const { return noDelay_; }
    void SetNoDelay(bool on) { noDelay_ = on; }
    // The record button: starts or stops (and saves) a recording; nothing
    // without a selected macro.
    void ToggleRecording();
    // A key report (also the drawn mouse buttons); `tickCount` in ms. While
    // recording, StepForReport says what is taken. True when it changed the
    // rows, the captured key or ended the recording.
    bool OnKeyReport(KeyReport report, std::uint32_t tickCount);
    // The report a drawn mouse button's press or release gives, when it counts.
    std::optional<KeyReport> MouseButtonReport(std::uint32_t code, bool pressed) const;
    std::uint32_t CapturedKey() const { return capturedKey_; }
    int RecordedKeys() const { return recordedKeys_; }
    // Ends a recording or not, and saves the selected macro.
    void StopAndSave();

    // --- single-event edits ---
    EditStage Stage() const { return stage_; }
    // The language key of the hint line's text; nullptr when it is empty.
    const char* HintKey() const;
    // The value field's text: the captured key's name while a key is
    // captured; set by the page when the user types into it.
    const std::u16string& ValueField() const { return valueField_; }
    void SetValueField(std::u16string_view text) { valueField_ = std::u16string(text); }
    void BeginInsert();
    void ChooseInsertKey();
    void ChooseInsertPause();
    void BeginModify();
    // OK of an insert or a modify: applies it, ends the edit and saves.
    void Confirm();
    // The delete-event button; true when a row was deleted.
    bool DeleteSelectedRow();

    // --- the repeat field ---
    const std::u16string& RepeatField() const { return repeatField_; }
    // Every change of the field's text saves the macro.
    void SetRepeatField(std::u16string_view text);
    // The repeat check: corrects the field (and saves) when it must.
    bool CheckRepeatField();

    ButtonMode Buttons() const { return buttons_; }

    // --- the event list's menu ---
    // The shown macro as text: its name, the repeat field's count and the rows.
    std::string CopyText() const;
    // Replaces the shown rows (and the repeat count, when the text gives
    // one) with those of a macro's text and saves. False, with nothing
    // changed, when no macro is selected, a recording is under way, the text
    // has a wrong line or no row, or a row is of a kind the page does not
    // show; `error` names the line. A text longer than the page holds is
    // cut: lines after the kMaxPastedLines-th are not read, rows beyond what
    // the mouse can hold are not taken (LastPasteCut tells).
    bool PasteText(std::string_view text, TextError& error);
    bool LastPasteCut() const { return lastPasteCut_; }
    // Every pause row gets `ms` and the macro is saved; the number of rows changed.
    int SetEveryPauseTo(std::uint32_t ms);

    // Writes the shown rows into the selected macro (the one being recorded,
    // if any); nothing when there are no rows or no macro is selected.
    void SaveSelectedMacro();
    // False when the last macro shown held an event of an unknown type (its
    // rows end before it).
    bool LastLoadComplete() const { return lastLoadComplete_; }
    // How many of the shown rows the mouse keeps when they are more than it
    // can hold (the image then ends with the releases of what is still
    // held); nothing when it holds them all.
    std::optional<std::size_t> RowsTheMouseKeeps() const;

private:
    void ShowMacro(int row);
    void EndRecording(ButtonMode buttons);
    void ConfirmInsert();
    void ConfirmModify();

    IRegistry& registry_;
    KeyReport& lastAccepted_;
    std::vector<MacroListRow> macros_;
    int macro_ = -1;
    std::vector<EventRow> rows_;
    int selectedRow_ = -1;
    // Four states, not one: they move apart. A page switch (StopAndSave)
    // ends a capture and enables the buttons but leaves an edit under way, a
    // modify without a selected row leaves the buttons as they were, another
    // macro's selection leaves an edit as it is, and OK ends an edit but not
    // a recording.
    bool recording_ = false;
    bool captureMode_ = false;
    EditStage stage_ = EditStage::Idle;
    ButtonMode buttons_ = ButtonMode::All;

    int recordedKeys_ = 0;
    std::bitset<256> pressesTaken_;  // keys whose press this recording took and whose release it has not
    std::uint32_t lastEventTime_ = 0;
    std::uint32_t capturedKey_ = 0;
    std::u16string valueField_;
    bool noDelay_ = false;
    std::u16string repeatField_ = u"1";
    bool lastLoadComplete_ = true;
    bool lastPasteCut_ = false;
};
