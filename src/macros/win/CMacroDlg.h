// CMacroDlg: the macro page, fourth page of the main window (template 157,
// looks 156 normal, 154 over, 155 pressed). The stored macros on the left,
// the selected macro's events on the right, the record button, the drawn
// mouse, the no-delay box and the repeat field, and the insert and modify
// panel below them. The rules are MacroEditor's: the window turns clicks,
// key reports (kWmHookKey from HookTap.dll) and field changes into calls on
// it and shows what it holds. The main window calls StopAndSave whenever it
// switches pages, hides or minimises itself or is shown again.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "controls/win/CGDIBitmapBtn.h"
#include "controls/win/CSkinPage.h"
#include "macros/MacroEditor.h"
#include "macros/win/CListBoxEx.h"
#include "platform/win/ScopedHandles.h"
#include "platform/win/Win32Registry.h"
#include "ui/NamedControl.h"

constexpr UINT IDD_MACRO_PAGE_TEMPLATE = 157;
constexpr UINT IDB_MACRO_PAGE_NORMAL = 156;
constexpr UINT IDB_MACRO_PAGE_OVER = 154;
constexpr UINT IDB_MACRO_PAGE_PRESSED = 155;

constexpr UINT kMacroListId = 256;
constexpr UINT kEventListId = 257;
constexpr UINT kRepeatFieldId = 1001;
constexpr UINT kValueFieldId = 1002;

class CMacroDlg : public CSkinPage {
public:
    // `macroInUse` tells whether a button of any profile holds a macro.
    CMacroDlg(HWND parent, std::function<bool(std::uint32_t)> macroInUse);
    ~CMacroDlg() override;

    // The registry key (below HKEY_LOCAL_MACHINE) that holds one key per macro.
    void SetStoreLocation(const std::u16string& key) { m_storeLocation = key; }
    const std::u16string& StoreLocation() const { return m_storeLocation; }

    // Ends a recording (if any) and saves the selected macro.
    void StopAndSave();
    void AddFocusEntries(std::vector<FocusEntry>& entries, int firstGroup) override;
    // Starts or stops the repeat field's check; the main window runs it only
    // while the page is shown.
    void RunRepeatCheck(bool on);
    bool RepeatCheckRunning() const { return m_repeatCheckRunning; }

    bool PreTranslateMessage(MSG& message) override;

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnButton(HWND button) override;

private:
    void CreateControls();
    void Dress(CGDIBitmapBtn& button, const RECT& rect, CLookSource normal, CLookSource over, CLookSource pressed);
    void FillMacroList();
    void OnListSelect(UINT list, int row);
    void OnRenamed(int row);
    void OnMouseButton(WPARAM message, HWND sender);
    void OnFieldChanged(UINT id);
    // A macro made with a new identifier, added to the list and chosen.
    void NewMacro();
    void DeleteMacro();
    // The event list's menu: copy as text, paste text, set every pause; at
    // the pointer (a right-click) or at `at` (screen, from the keyboard).
    void OnEventListMenu(std::optional<POINT> at = std::nullopt);
    // The controls as the model says.
    void ShowModel();
    void ShowEvents();
    void SetField(HWND field, const std::u16string& text);
    void SetKeyReporting(bool on);
    void ReportLoad();

    std::u16string m_hint;  // the hint line below the value field
    CWin32Registry m_registry;
    // The last key any recording on the page accepted: made before the
    // editor, which filters a held key's repeats with it.
    KeyReport m_lastAcceptedKey;
    MacroEditor m_editor;
    std::function<bool(std::uint32_t)> m_macroInUse;
    std::u16string m_storeLocation;
    CBitmapResource m_over, m_pressed;
    CScopedBrush m_fieldBrush;

    CGDIBitmapBtn m_record, m_newMacro, m_deleteMacro, m_insertEvent, m_deleteEvent, m_modifyEvent;
    CGDIBitmapBtn m_noDelay, m_keyChoice, m_pauseChoice, m_ok, m_upperCover, m_lowerCover;
    CGDIBitmapBtn m_mouseLeft, m_mouseMiddle, m_mouseRight;
    CListBoxEx m_macros, m_events;
    HWND m_repeatField = nullptr, m_valueField = nullptr;
    CNamedControl m_repeatFieldName, m_valueFieldName;  // the fields as screen readers hear them

    std::vector<EventRow> m_shownRows;
    const PaintedText m_texts[7];
    bool m_settingField = false;
    bool m_keyReporting = false;
    bool m_repeatCheckRunning = false;
};
