#include "buttons/win/CComboDlg.h"

#include "controls/KeyboardRules.h"
#include "controls/SkinColours.h"
#include "controls/win/KeyboardFocus.h"
#include "keys/KeyNames.h"
#include "localization/TextTable.h"
#include "platform/SharedNames.h"
#include "platform/win/HookTap.h"
#include "platform/win/WideText.h"
#include "ui/Graphics.h"

namespace {

constexpr SIZE kDefaultSize{349, 185};
constexpr RECT kOkRect{260, 152, 326, 184};
constexpr RECT kCloseRect{318, 0, 348, 29};
enum { kCtrl, kAlt, kShift, kWin };
constexpr RECT kBoxRects[4] = {{42, 54, 92, 68}, {42, 79, 92, 93}, {42, 104, 99, 118}, {42, 129, 92, 143}};
const wchar_t* const kBoxNames[4] = {L"Ctrl", L"Alt", L"Shift", L"Win"};
constexpr RECT kTitleRect{11, 5, 140, 21};
constexpr RECT kTipsRect{151, 57, 320, 71};
constexpr RECT kKeyRect{152, 87, 310, 110};

void DrawLine(HDC dc, const std::u16string& text, RECT rect, UINT flags) {
    std::wstring wide = Wide(text);
    DrawTextW(dc, wide.c_str(), int(wide.size()), &rect, flags);
}

}  // namespace

CComboDlg::CComboDlg(HWND parent)
    : CSkinnedDialog(IDD_COMBO_TEMPLATE, parent, str_combo_title, kDefaultSize, kSkinFaceText, true) {}

CComboDlg::~CComboDlg() { DestroyWindow(); }

BOOL CComboDlg::OnInitDialog() {
    m_combination = KeyCombination{};
    m_keys = CombinationKeys{};
    m_endingKey = 0;
    SetWindowTextW(m_hWnd, Wide(kComboDialogTitle).c_str());
    UseSkin(IDB_COMBO_NORMAL, IDB_COMBO_OVER, IDB_COMBO_PRESSED);
    CreateCloseButton(m_close, kCloseRect);
    CreateCaptionButton(m_ok, kOkRect, str_ok);
    m_ok.SetTooltip(Wide(str_ok));
    for (int i = 0; i < 4; ++i) {
        m_boxes[i].Create(kBoxRects[i], m_hWnd);
        m_skins.Dress(m_boxes[i], kBoxRects[i]);
        m_boxes[i].checkable = true;
        m_boxes[i].SetTooltip(kBoxNames[i]);
    }
    // The key box: where typed keys are recorded, the combination its caption.
    m_key.Create(kKeyRect, m_hWnd);
    m_skins.Dress(m_key, kKeyRect);
    m_key.overLook = false;
    m_key.textLeft = 5;
    m_key.textNormal = m_key.textOver = m_key.textPressed = kSkinFaceText;
    m_key.accessibleKind = ControlKind::Edit;
    m_key.accessibleName = Wide(str_combo_title);
    m_key.SetTooltip(Wide(str_combo_keys));
    ShowKeys();

    HookTapEntries& hook = HookTap();
    if (hook.SetReciveWindow) hook.SetReciveWindow(m_hWnd);
    if (hook.SetHookStatus) hook.SetHookStatus(1, 0);
    m_hooked = hook.SetReciveWindow && hook.SetHookStatus;
    SetFocus(m_key.Hwnd());
    return FALSE;  // the focus is set
}

void CComboDlg::ShowKeys() {
    const ModifierBoxes& boxes = m_keys.Boxes();
    const bool ticked[4] = {boxes.ctrl, boxes.alt, boxes.shift, boxes.win};
    for (int i = 0; i < 4; ++i) m_boxes[i].SetCheck(ticked[i]);
    const KeyCombination shown = m_keys.Combination();
    m_key.SetText(Wide(CombinationText(shown.modifiers, shown.keyCode, false)));
}

ComboStop CComboDlg::FocusedStop() const {
    constexpr ComboStop kBoxStops[4] = {ComboStop::Ctrl, ComboStop::Alt, ComboStop::Shift, ComboStop::Win};
    const HWND focus = GetFocus();
    if (focus && focus == m_ok.Hwnd()) return ComboStop::Ok;
    if (focus && focus == m_close.Hwnd()) return ComboStop::Close;
    for (int i = 0; i < 4; ++i)
        if (focus && focus == m_boxes[i].Hwnd()) return kBoxStops[i];
    return ComboStop::Key;
}

HWND CComboDlg::StopWindow(ComboStop stop) {
    switch (stop) {
    case ComboStop::Ok: return m_ok.Hwnd();
    case ComboStop::Close: return m_close.Hwnd();
    case ComboStop::Ctrl: return m_boxes[kCtrl].Hwnd();
    case ComboStop::Alt: return m_boxes[kAlt].Hwnd();
    case ComboStop::Shift: return m_boxes[kShift].Hwnd();
    case ComboStop::Win: return m_boxes[kWin].Hwnd();
    case ComboStop::Key: break;
    }
    return m_key.Hwnd();
}

void CComboDlg::OnKey(std::uint32_t virtualKey, bool release) {
    if (m_endingKey && release && virtualKey == m_endingKey) {
        // Released before its own messages were read: they are in the queue
        // now (the system queues them before it reports the release) and go
        // with the dialog.
        MSG pending;
        while (PeekMessageW(&pending, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        }
        Finish(m_endingOk);
        return;
    }
    // The hook reports the keys of every program; only those typed into this
    // dialog press its buttons.
    const bool inFront = GetForegroundWindow() == m_hWnd;
    const ComboKeyResult result = m_keys.OnKey(virtualKey, release, inFront ? FocusedStop() : ComboStop::Key);
    switch (result.command) {
    case ComboCommand::None: return;
    case ComboCommand::Recorded: break;
    case ComboCommand::MoveFocus:
        if (inFront) MoveKeyboardFocus(StopWindow(result.stop));
        break;
    case ComboCommand::Press:
        if (result.stop == ComboStop::Ok || result.stop == ComboStop::Close) {
            EndByKey(virtualKey, result.stop == ComboStop::Ok);
            return;
        }
        break;
    case ComboCommand::Cancel: EndByKey(virtualKey, false); return;
    }
    ShowKeys();
}

void CComboDlg::EndByKey(std::uint32_t virtualKey, bool ok) {
    if (!m_hooked) {
        Finish(ok);
        return;
    }
    m_endingKey = virtualKey;
    m_endingOk = ok;
}

void CComboDlg::Finish(bool ok) {
    m_endingKey = 0;
    if (ok) m_combination = m_keys.Combination();
    HookTapEntries& hook = HookTap();
    if (hook.SetHookStatus) hook.SetHookStatus(0, 0);
    m_hooked = false;
    EndDialog(ok && IsCombinationSet(m_combination) ? IDOK : IDCANCEL);
}

bool CComboDlg::PreTranslateMessage(MSG& message) {
    switch (message.message) {
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN: ShowFocusCues(false); break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // Every key is the dialog's own (Alt+F4 and Enter included): through
        // the hook when it reports, else from the window's own messages.
        if (m_endingKey && message.wParam == m_endingKey &&
            (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN)) {
            Finish(m_endingOk);
            return true;
        }
        if (!m_hooked)
            OnKey(std::uint32_t(message.wParam), message.message == WM_KEYUP || message.message == WM_SYSKEYUP);
        return true;
    case WM_CHAR:
    case WM_SYSCHAR: return true;
    }
    return CDialog::PreTranslateMessage(message);
}

void CComboDlg::PaintTexts(HDC target) const {
    constexpr UINT kLeft = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOCLIP;
    DrawLine(target, str_combo_title, kTitleRect, kLeft);
    DrawLine(target, str_combo_tips, kTipsRect, kLeft);
}

std::vector<ClickHandler> CComboDlg::Clicks() {
    std::vector<ClickHandler> clicks{{m_ok.Hwnd(), [this] { Finish(true); }},
                                     {m_close.Hwnd(), [this] { Finish(false); }}};
    constexpr ComboStop kBoxStops[4] = {ComboStop::Ctrl, ComboStop::Alt, ComboStop::Shift, ComboStop::Win};
    for (int i = 0; i < 4; ++i)
        clicks.push_back({m_boxes[i].Hwnd(), [this, stop = kBoxStops[i]] {
                              m_keys.ToggleBox(stop);
                              ShowKeys();
                              // Typing goes on in the key box after a box is clicked.
                              SetFocus(m_key.Hwnd());
                          }});
    return clicks;
}

LRESULT CComboDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kWmHookKey: OnKey(std::uint32_t(wParam), (lParam & 0x80) != 0); return 0;
    case WM_CLOSE: Finish(false); return 0;
    }
    return CSkinnedDialog::WindowProc(message, wParam, lParam);
}
