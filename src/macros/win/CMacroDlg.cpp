#include "macros/win/CMacroDlg.h"

#include <algorithm>
#include <tuple>

#include "controls/KeyboardRules.h"
#include "controls/SkinColours.h"
#include "controls/win/CInfoDlg.h"
#include "controls/win/CTextMenu.h"
#include "controls/win/ClickTable.h"
#include "controls/win/KeyboardFocus.h"
#include "localization/TextTable.h"
#include "macros/win/CPausePrompt.h"
#include "platform/TimerIds.h"
#include "platform/Utf8.h"
#include "platform/win/HookTap.h"
#include "platform/win/WideText.h"
#include "ui/Clipboard.h"
#include "ui/Graphics.h"

namespace {

constexpr RECT kRecordRect{565, 41, 691, 69};
constexpr RECT kNewMacroRect{67, 302, 93, 327};
constexpr RECT kDeleteMacroRect{94, 302, 120, 327};
constexpr RECT kInsertEventRect{287, 302, 313, 327};
constexpr RECT kDeleteEventRect{314, 302, 340, 327};
constexpr RECT kModifyEventRect{341, 302, 367, 327};
constexpr RECT kNoDelayRect{565, 81, 578, 95};
constexpr RECT kKeyChoiceRect{560, 250, 580, 267};
constexpr RECT kPauseChoiceRect{560, 270, 580, 287};
constexpr RECT kRepeatFieldRect{647, 99, 688, 116};
constexpr RECT kValueFieldRect{585, 317, 667, 338};
constexpr RECT kOkRect{672, 314, 724, 341};
constexpr RECT kUpperCoverRect{550, 245, 745, 290};
constexpr RECT kLowerCoverRect{550, 295, 745, 341};
constexpr RECT kMouseLeftRect{586, 151, 615, 179};
constexpr RECT kMouseMiddleRect{620, 136, 647, 193};
constexpr RECT kMouseRightRect{653, 151, 681, 179};
constexpr RECT kMacroListRect{68, 44, 277, 288};
constexpr RECT kEventListRect{288, 44, 497, 288};
constexpr RECT kHintRect{554, 294, 750, 310};

constexpr int kFieldChars = 5;
// The record button's caption starts clear of the skin's dot (x 11..18).
constexpr int kRecordTextLeft = 24;
constexpr UINT kRepeatCheckMs = 2000;
constexpr short kRowHeight = 18;
constexpr COLORREF kListBackground = 0x000000;
constexpr COLORREF kSelectedRow = 0x141414;
constexpr COLORREF kFieldBackground = 0x0F0F0F;

std::u16string FieldText(HWND field) {
    int length = GetWindowTextLengthW(field);
    std::wstring text(std::size_t(length) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(field, text.data(), length + 1)));
    return FromWide(text);
}

const std::u16string* HintText(const char* key) {
    if (!key) return nullptr;
    for (const TextEntry& entry : TextTable())
        if (std::string_view(entry.key) == key) return entry.text;
    return nullptr;
}

void Show(const CWindow& window, bool shown) { ShowWindow(window.Hwnd(), shown ? SW_SHOWNA : SW_HIDE); }
void Show(HWND window, bool shown) { ShowWindow(window, shown ? SW_SHOWNA : SW_HIDE); }

}  // namespace

CMacroDlg::CMacroDlg(HWND parent, std::function<bool(std::uint32_t)> macroInUse)
    : CSkinPage(IDD_MACRO_PAGE_TEMPLATE, IDB_MACRO_PAGE_NORMAL, parent),
      m_registry(HKEY_LOCAL_MACHINE),
      m_editor(m_registry, m_lastAcceptedKey),
      m_macroInUse(std::move(macroInUse)),
      m_texts{
          {&str_macro_list, {65, 17, 279, 39}},
          {&str_macro_event, {286, 17, 499, 39}},
          {&str_macro_delay, {584, 82, 740, 93}},
          {&str_macro_msg6, {584, 250, 740, 267}},
          {&str_macro_msg7, {584, 270, 740, 287}},
          {&str_macro_loop, {564, 100, 640, 112}, false, true},
          // In the small size of the skin's labels: the longest hint fits the panel.
          {&m_hint, kHintRect, false, false, 11},
      } {}

CMacroDlg::~CMacroDlg() { DestroyWindow(); }

BOOL CMacroDlg::OnInitDialog() {
    CreateControls();
    m_editor.Initialise();
    FillMacroList();
    ReportLoad();
    ShowModel();
    return TRUE;
}

void CMacroDlg::RunRepeatCheck(bool on) {
    if (on == m_repeatCheckRunning || !m_hWnd) return;
    m_repeatCheckRunning = on;
    if (on)
        SetTimer(kRepeatCheckTimer, kRepeatCheckMs);
    else
        KillTimer(kRepeatCheckTimer);
}

void CMacroDlg::Dress(CGDIBitmapBtn& button, const RECT& rect, CLookSource normal, CLookSource over,
                      CLookSource pressed) {
    button.Create(rect, m_hWnd);
    button.SetSkin(normal, over, pressed, normal, rect);
}

void CMacroDlg::CreateControls() {
    m_over = CBitmapResource(IDB_MACRO_PAGE_OVER);
    m_pressed = CBitmapResource(IDB_MACRO_PAGE_PRESSED);
    m_fieldBrush.Reset(CreateSolidBrush(kFieldBackground));
    SetPaintedTexts(m_texts, kSkinText);
    const CBitmapResource& normal = Background();

    // The covers lie under everything they cover: made first, they stay at
    // the bottom of the page's z order.
    Dress(m_upperCover, kUpperCoverRect, m_over, m_over, m_over);
    Dress(m_lowerCover, kLowerCoverRect, m_over, m_over, m_over);
    EnableWindow(m_upperCover.Hwnd(), FALSE);
    EnableWindow(m_lowerCover.Hwnd(), FALSE);
    m_upperCover.accessibleKind = m_lowerCover.accessibleKind = ControlKind::Picture;

    struct Command {
        CGDIBitmapBtn& button;
        RECT rect;
        const std::u16string& tooltip;
    } commands[] = {
        {m_newMacro, kNewMacroRect, str_new_macro},          {m_deleteMacro, kDeleteMacroRect, str_del_macro},
        {m_insertEvent, kInsertEventRect, str_macro_new},    {m_deleteEvent, kDeleteEventRect, str_macro_del},
        {m_modifyEvent, kModifyEventRect, str_macro_modify},
    };
    for (Command& c : commands) {
        Dress(c.button, c.rect, normal, m_over, m_pressed);
        c.button.SetTooltip(Wide(c.tooltip));
    }
    for (CGDIBitmapBtn* captioned : {&m_record, &m_ok}) {
        captioned->textNormal = kSkinText;
        captioned->textOver = kSkinTextLit;
        captioned->textPressed = kSkinTextLit;
    }
    Dress(m_record, kRecordRect, normal, m_over, m_pressed);
    m_record.textLeft = kRecordTextLeft;
    m_record.SetText(Wide(str_macro_start));
    m_record.SetTooltip(Wide(str_macro_record_tip));
    Dress(m_noDelay, kNoDelayRect, normal, m_over, m_pressed);
    m_noDelay.checkable = true;
    Dress(m_keyChoice, kKeyChoiceRect, normal, normal, m_pressed);
    Dress(m_pauseChoice, kPauseChoiceRect, normal, normal, m_pressed);
    m_keyChoice.checkable = m_pauseChoice.checkable = true;
    m_keyChoice.accessibleKind = m_pauseChoice.accessibleKind = ControlKind::RadioButton;
    m_keyChoice.accessibleName = Wide(str_macro_msg6);
    m_pauseChoice.accessibleName = Wide(str_macro_msg7);
    m_noDelay.accessibleName = Wide(str_macro_delay);
    Dress(m_ok, kOkRect, normal, normal, m_pressed);
    m_ok.SetText(Wide(str_ok));
    for (auto [button, rect] : {std::pair{&m_mouseLeft, kMouseLeftRect}, std::pair{&m_mouseMiddle, kMouseMiddleRect},
                                std::pair{&m_mouseRight, kMouseRightRect}}) {
        Dress(*button, rect, normal, m_pressed, m_pressed);
        button->notify = true;
    }
    m_mouseLeft.accessibleName = Wide(str_click);
    m_mouseMiddle.accessibleName = Wide(str_middle);
    m_mouseRight.accessibleName = Wide(str_menu);

    auto field = [this](const RECT& r, UINT id) {
        // The template's edit, moved from its place in dialog units to its
        // pixel rectangle: a second edit of the same id would leave the
        // template's one showing, nameless, beside the field.
        HWND edit = GetDlgItem(m_hWnd, int(id));
        if (edit) {
            SetWindowPos(edit, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        } else {
            edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, m_hWnd, reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr, nullptr);
        }
        SendMessageW(edit, EM_LIMITTEXT, kFieldChars, 0);
        SendMessageW(edit, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        return edit;
    };
    m_repeatField = field(kRepeatFieldRect, kRepeatFieldId);
    m_valueField = field(kValueFieldRect, kValueFieldId);
    Show(m_repeatField, true);
    m_repeatFieldName.Attach(m_repeatField, ControlKind::Edit, str_macro_loop);
    m_valueFieldName.Attach(m_valueField, ControlKind::Edit, str_macro_modify);
    m_macros.accessibleName = Wide(str_macro_list);
    m_macros.renameName = Wide(str_macro_rename);
    m_events.accessibleName = Wide(str_macro_event);

    for (auto [list, rect, id] :
         {std::tuple{&m_macros, kMacroListRect, kMacroListId}, std::tuple{&m_events, kEventListRect, kEventListId}}) {
        list->Create(kListBoxExStyle, rect, m_hWnd, id);
        list->SetRowHeight(kRowHeight);
        list->SetBackground(kListBackground);
        list->SetColors(kSkinText, kSkinAccent, kSelectedRow);
    }
    m_macros.editable = true;
}

void CMacroDlg::AddFocusEntries(std::vector<FocusEntry>& entries, int firstGroup) {
    // Column by column: the macros, their events, then the recording panel.
    const int choiceGroup = firstGroup;
    entries.push_back({m_macros.Hwnd(), ControlKind::List});
    entries.push_back({m_newMacro.Hwnd(), ControlKind::PushButton});
    entries.push_back({m_deleteMacro.Hwnd(), ControlKind::PushButton});
    entries.push_back({m_events.Hwnd(), ControlKind::List});
    for (const CGDIBitmapBtn* b : {&m_insertEvent, &m_deleteEvent, &m_modifyEvent, &m_record})
        entries.push_back({b->Hwnd(), ControlKind::PushButton});
    entries.push_back({m_noDelay.Hwnd(), ControlKind::CheckBox});
    entries.push_back({m_repeatField, ControlKind::Edit});
    for (const CGDIBitmapBtn* b : {&m_mouseLeft, &m_mouseMiddle, &m_mouseRight})
        entries.push_back({b->Hwnd(), ControlKind::PushButton});
    entries.push_back({m_keyChoice.Hwnd(), ControlKind::RadioButton, choiceGroup, m_keyChoice.GetCheck()});
    entries.push_back({m_pauseChoice.Hwnd(), ControlKind::RadioButton, choiceGroup, m_pauseChoice.GetCheck()});
    entries.push_back({m_valueField, ControlKind::Edit});
    entries.push_back({m_ok.Hwnd(), ControlKind::PushButton});
}

void CMacroDlg::FillMacroList() {
    m_macros.RemoveAllRows();
    for (const MacroListRow& row : m_editor.Macros()) m_macros.AppendRow(ROW_PLAIN, Wide(row.name), row.identifier);
    m_macros.Select(m_editor.SelectedMacro());
}

void CMacroDlg::ReportLoad() {
    if (!m_editor.LastLoadComplete()) OutputDebugStringW(L"LoadMacroToList:  Not a vaild item");
}

void CMacroDlg::StopAndSave() {
    m_editor.StopAndSave();
    if (m_hWnd) ShowModel();
}

void CMacroDlg::SetField(HWND field, const std::u16string& text) {
    if (FieldText(field) == text) return;
    m_settingField = true;
    SetWindowTextW(field, Wide(text).c_str());
    m_settingField = false;
}

void CMacroDlg::SetKeyReporting(bool on) {
    if (on == m_keyReporting) return;
    HookTapEntries& hook = HookTap();
    if (on && hook.SetReciveWindow) hook.SetReciveWindow(m_hWnd);
    if (hook.SetHookStatus) hook.SetHookStatus(on ? 1 : 0, 0);
    m_keyReporting = on;
}

void CMacroDlg::ShowEvents() {
    const std::vector<EventRow>& rows = m_editor.Rows();
    bool grown = rows.size() >= m_shownRows.size() && std::equal(m_shownRows.begin(), m_shownRows.end(), rows.begin());
    if (!grown) {
        m_events.RemoveAllRows();
        m_shownRows.clear();
    }
    // Rows added one by one each repaint and rescroll the list: a list
    // filled anew is drawn once, at the end.
    const bool many = rows.size() > m_shownRows.size() + 1;
    if (many) SendMessageW(m_events.Hwnd(), WM_SETREDRAW, FALSE, 0);
    for (std::size_t i = m_shownRows.size(); i < rows.size(); ++i)
        m_events.AppendRow(rows[i].kind, Wide(rows[i].text), rows[i].value);
    if (many) {
        SendMessageW(m_events.Hwnd(), WM_SETREDRAW, TRUE, 0);
        InvalidateRect(m_events.Hwnd(), nullptr, TRUE);
    }
    m_shownRows = rows;
    m_events.Select(m_editor.SelectedRow());
}

void CMacroDlg::ShowModel() {
    ShowEvents();
    bool all = m_editor.Buttons() == ButtonMode::All;
    for (CGDIBitmapBtn* b : {&m_newMacro, &m_deleteMacro, &m_insertEvent, &m_deleteEvent, &m_modifyEvent})
        EnableWindow(b->Hwnd(), all);
    EnableWindow(m_record.Hwnd(), m_editor.Buttons() != ButtonMode::None);
    const std::u16string& caption = m_editor.Recording() ? str_macro_stop_pause : str_macro_start;
    if (m_record.Text() != Wide(caption)) m_record.SetText(Wide(caption));
    m_noDelay.SetCheck(m_editor.NoDelay());

    EditStage stage = m_editor.Stage();
    bool choices =
        stage == EditStage::InsertChoosing || stage == EditStage::InsertKey || stage == EditStage::InsertPause;
    bool value = stage != EditStage::Idle && stage != EditStage::InsertChoosing;
    m_keyChoice.SetCheck(stage == EditStage::InsertKey);
    m_pauseChoice.SetCheck(stage == EditStage::InsertPause);
    Show(m_upperCover, !choices);
    Show(m_keyChoice, choices);
    Show(m_pauseChoice, choices);
    Show(m_lowerCover, !value);
    Show(m_valueField, value);
    Show(m_ok, value);
    SetField(m_valueField, m_editor.ValueField());
    SetField(m_repeatField, m_editor.RepeatField());

    const std::u16string* hint = HintText(m_editor.HintKey());
    std::u16string newHint = hint ? *hint : std::u16string();
    // Between edits the line tells when the macro is longer than the mouse holds.
    if (!hint)
        if (std::optional<std::size_t> kept = m_editor.RowsTheMouseKeeps())
            newHint = FormatMessageTemplate(str_macro_cut, FromWide(std::to_wstring(*kept)));
    if (newHint != m_hint) {
        m_hint = newHint;
        // The hint says what the value field takes.
        m_valueFieldName.SetName(m_hint.empty() ? str_macro_modify : m_hint);
        InvalidateRect(m_hWnd, &kHintRect, FALSE);
    }
    // The covers and choices change places: repaint the panel behind them.
    RECT panel{kUpperCoverRect.left, kUpperCoverRect.top, kLowerCoverRect.right, kLowerCoverRect.bottom};
    InvalidateRect(m_hWnd, &panel, FALSE);
    SetKeyReporting(m_editor.KeyReportingWanted());
}

void CMacroDlg::OnButton(HWND button) {
    m_editor.SelectRow(m_events.Selection());
    bool typeValue = false;  // the value field takes the keyboard afterwards
    const ClickHandler handlers[] = {
        {m_record.Hwnd(), [this] { m_editor.ToggleRecording(); }},
        {m_newMacro.Hwnd(), [this] { NewMacro(); }},
        {m_deleteMacro.Hwnd(), [this] { DeleteMacro(); }},
        {m_deleteEvent.Hwnd(), [this] { m_editor.DeleteSelectedRow(); }},
        {m_insertEvent.Hwnd(), [this] { m_editor.BeginInsert(); }},
        {m_keyChoice.Hwnd(), [this] { m_editor.ChooseInsertKey(); }},
        {m_pauseChoice.Hwnd(), [&] { m_editor.ChooseInsertPause(), typeValue = true; }},
        {m_modifyEvent.Hwnd(), [&] { m_editor.BeginModify(), typeValue = true; }},
        {m_ok.Hwnd(), [this] { m_editor.Confirm(); }},
        {m_noDelay.Hwnd(), [this] { m_editor.SetNoDelay(!m_editor.NoDelay()); }},
    };
    if (!DispatchClick(handlers, button)) return;
    ShowModel();
    if (typeValue) SetFocus(m_valueField);
}

void CMacroDlg::NewMacro() {
    int row = m_editor.NewMacro(GetTickCount(), str_new_macro);
    if (row < 0) return;
    const MacroListRow& macro = m_editor.Macros()[std::size_t(row)];
    m_macros.AddRow(ROW_PLAIN, Wide(macro.name), macro.identifier, true);
}

void CMacroDlg::DeleteMacro() {
    switch (m_editor.DeleteSelectedMacro(m_macroInUse)) {
    case DeleteMacroResult::InUse: ShowInfoMessage(str_macro_msg8, 0, m_hWnd); break;
    case DeleteMacroResult::Deleted: FillMacroList(); break;
    default: break;
    }
}

void CMacroDlg::OnListSelect(UINT list, int row) {
    if (list != kMacroListId) return;
    m_editor.SelectMacro(row);
    ReportLoad();
    ShowModel();
}

void CMacroDlg::OnRenamed(int row) {
    if (row < 0 || row >= m_macros.RowCount()) return;
    if (m_editor.RenameMacro(row, FromWide(m_macros.RowText(row))) == RenameResult::Failed)
        MessageBoxW(m_hWnd, L"      Rename Error     ", L"Warning", MB_OK);
}

void CMacroDlg::OnMouseButton(WPARAM message, HWND sender) {
    std::uint32_t code = sender == m_mouseLeft.Hwnd()     ? kRecordedLeftButton
                         : sender == m_mouseRight.Hwnd()  ? kRecordedRightButton
                         : sender == m_mouseMiddle.Hwnd() ? kRecordedMiddleButton
                                                          : 0;
    if (code == 0 || (message != WM_LBUTTONDOWN && message != WM_LBUTTONUP)) return;
    if (std::optional<KeyReport> report = m_editor.MouseButtonReport(code, message == WM_LBUTTONDOWN))
        PostMessageW(m_hWnd, kWmHookKey, report->code, report->flags);
}

void CMacroDlg::OnFieldChanged(UINT id) {
    if (m_settingField) return;
    if (id == kRepeatFieldId) m_editor.SetRepeatField(FieldText(m_repeatField));
    if (id == kValueFieldId) m_editor.SetValueField(FieldText(m_valueField));
}

bool CMacroDlg::PreTranslateMessage(MSG& message) {
    if (message.message == WM_RBUTTONUP && message.hwnd == m_events.Hwnd()) {
        OnEventListMenu();
        return true;
    }
    // While a recording runs every key is the macro's (the hook reports it):
    // none moves the focus, changes the page or presses a button; Pause
    // stops the recording.
    const bool keyMessage = message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
    if (keyMessage && m_editor.Recording() && (message.hwnd == m_hWnd || IsChild(m_hWnd, message.hwnd))) return true;
    // While keys are captured they are the value's; otherwise Enter and
    // Space go on to press the focused button.
    const bool commandKey = (message.wParam == VK_RETURN || message.wParam == VK_SPACE) && !m_keyReporting;
    if (IsDiscardedKey(KeyFilter::MacroPage, KeyFocusOf(message.hwnd), message.message, message.wParam) &&
        !commandKey && (message.hwnd == m_hWnd || IsChild(m_hWnd, message.hwnd)))
        return true;
    return CSkinPage::PreTranslateMessage(message);
}

void CMacroDlg::OnEventListMenu(std::optional<POINT> at) {
    int choice = ShowTextMenu(m_hWnd, {str_copy_text, str_paste_text, str_set_pauses}, at);
    if (choice == 1) {
        SetClipboardText(m_hWnd, FromUtf8(m_editor.CopyText()));
    } else if (choice == 2) {
        std::optional<std::u16string> text = ClipboardText(m_hWnd);
        TextError error;
        if (!m_editor.PasteText(ToUtf8(text.value_or(u"")), error)) {
            ShowInfoMessage(FormatMessageTemplate(str_text_error, FromUtf8(TextErrorText(error))), 0, m_hWnd);
        }
        ShowModel();
        if (m_editor.LastPasteCut()) {
            const std::size_t kept = m_editor.RowsTheMouseKeeps().value_or(m_editor.Rows().size());
            ShowInfoMessage(FormatMessageTemplate(str_macro_cut, FromWide(std::to_wstring(kept))), 0, m_hWnd);
        }
    } else if (choice == 3) {
        if (std::optional<std::uint32_t> ms = AskEveryPause(m_hWnd)) m_editor.SetEveryPauseTo(*ms);
        ShowModel();
    }
}

LRESULT CMacroDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kWmHookKey:
        if (m_editor.OnKeyReport({std::uint32_t(wParam), std::uint32_t(lParam)}, GetTickCount())) ShowModel();
        return 0;
    case kWmButtonPressNotify: OnMouseButton(wParam, reinterpret_cast<HWND>(lParam)); return 0;
    case WM_CONTEXTMENU:
        // From the keyboard (lParam -1): at the selected row, else the list's
        // top; a right-click opens the menu itself, at the pointer.
        if (reinterpret_cast<HWND>(wParam) != m_events.Hwnd()) break;
        if (lParam == LPARAM(-1)) OnEventListMenu(m_events.MenuPoint());
        return 0;
    case kWmListSelect: OnListSelect(UINT(wParam), int(lParam)); return 0;
    case kWmListTextEdited:
        if (wParam == kMacroListId) OnRenamed(int(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatCheckTimer && m_editor.CheckRepeatField()) ShowModel();
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == EN_CHANGE && (LOWORD(wParam) == kRepeatFieldId || LOWORD(wParam) == kValueFieldId)) {
            OnFieldChanged(LOWORD(wParam));
            return 0;
        }
        break;
    case WM_CTLCOLOREDIT: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, kSkinAccent);
        SetBkColor(dc, kFieldBackground);
        return reinterpret_cast<LRESULT>(m_fieldBrush.Get());
    }
    case WM_DESTROY:
        KillTimer(kRepeatCheckTimer);
        m_repeatCheckRunning = false;
        // Key reporting goes off with the page, whoever switched it on.
        if (HookTap().SetHookStatus) HookTap().SetHookStatus(0, 0);
        m_keyReporting = false;
        break;
    }
    return CSkinPage::WindowProc(message, wParam, lParam);
}
