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

    HookTapEntries& hook = HookTap();
    if (hook.SetReciveWindow) hook.SetReciveWindow(m_hWnd);
    if (hook.SetHookStatus) hook.SetHookStatus(1, 0);
    return TRUE;
}

ModifierBoxes CComboDlg::Ticked() const {
    return {.ctrl = m_boxes[kCtrl].GetCheck(),
            .shift = m_boxes[kShift].GetCheck(),
            .alt = m_boxes[kAlt].GetCheck(),
            .win = m_boxes[kWin].GetCheck()};
}

void CComboDlg::OnKey(std::uint32_t virtualKey) {
    ModifierBoxes boxes = Ticked();
    if (TickForModifierKey(virtualKey, boxes)) {
        const bool ticked[4] = {boxes.ctrl, boxes.alt, boxes.shift, boxes.win};
        for (int i = 0; i < 4; ++i)
            if (ticked[i] && !m_boxes[i].GetCheck()) {
                m_boxes[i].SetCheck(true);
                InvalidateRect(m_boxes[i].Hwnd(), nullptr, FALSE);
            }
        return;
    }
    m_lastKey = virtualKey;
    m_combination.keyCode = std::uint8_t(virtualKey);
    InvalidateRect(m_hWnd, &kKeyRect, FALSE);
}

void CComboDlg::Finish(bool ok) {
    if (ok) m_combination = MakeCombination(Ticked(), m_lastKey);
    HookTapEntries& hook = HookTap();
    if (hook.SetHookStatus) hook.SetHookStatus(0, 0);
    EndDialog(ok && IsCombinationSet(m_combination) ? IDOK : IDCANCEL);
}

bool CComboDlg::PreTranslateMessage(MSG& message) {
    // Enter, Esc and Space are keys to record, not commands of the dialog.
    if (IsDiscardedKey(KeyFilter::CombinationDialog, KeyFocusOf(message.hwnd), message.message, message.wParam))
        return true;
    return CDialog::PreTranslateMessage(message);
}

void CComboDlg::PaintTexts(HDC target) const {
    constexpr UINT kLeft = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOCLIP;
    DrawLine(target, str_combo_title, kTitleRect, kLeft);
    DrawLine(target, str_combo_tips, kTipsRect, kLeft);
    DrawLine(target, CombinationText(m_combination.modifiers, m_combination.keyCode, false), kKeyRect,
             kLeft | DT_CENTER);
}

std::vector<ClickHandler> CComboDlg::Clicks() {
    std::vector<ClickHandler> clicks{{m_ok.Hwnd(), [this] { Finish(true); }},
                                     {m_close.Hwnd(), [this] { Finish(false); }}};
    for (CGDIBitmapBtn& box : m_boxes)
        clicks.push_back({box.Hwnd(), [&box] {
                              box.SetCheck(!box.GetCheck());
                              InvalidateRect(box.Hwnd(), nullptr, FALSE);
                          }});
    return clicks;
}

LRESULT CComboDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kWmHookKey: OnKey(std::uint32_t(wParam)); return 0;
    case WM_CLOSE: Finish(false); return 0;
    }
    return CSkinnedDialog::WindowProc(message, wParam, lParam);
}
