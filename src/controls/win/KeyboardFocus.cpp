#include "controls/win/KeyboardFocus.h"

#include <iterator>

#include "controls/SkinColours.h"
#include "platform/win/ScopedHandles.h"

namespace {

bool g_focusCues = false;

// The entry that has the focus: the control itself or a window inside it
// (a slider's thumb, a list's rename field).
int FocusedEntry(std::span<const FocusEntry> entries) {
    HWND focus = GetFocus();
    if (!focus) return -1;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].hwnd && (entries[i].hwnd == focus || IsChild(entries[i].hwnd, focus))) return int(i);
    return -1;
}

std::vector<FocusStop> Stops(std::span<const FocusEntry> entries) {
    std::vector<FocusStop> stops;
    stops.reserve(entries.size());
    for (const FocusEntry& e : entries)
        stops.push_back({e.hwnd && IsWindowVisible(e.hwnd) && IsWindowEnabled(e.hwnd), e.group, e.chosen});
    return stops;
}

// As a click: the button's own press and release, so that it does whatever
// the mouse would make it do.
void Click(HWND control) { SendMessageW(control, BM_CLICK, 0, 0); }

}  // namespace

bool FocusCuesShown() { return g_focusCues; }

void ShowFocusCues(bool shown) {
    if (g_focusCues == shown) return;
    g_focusCues = shown;
    if (HWND focus = GetFocus()) InvalidateRect(focus, nullptr, FALSE);
}

void MoveKeyboardFocus(HWND to) {
    ShowFocusCues(true);
    if (to && GetFocus() != to) SetFocus(to);
    // The control that already had the focus shows it now.
    if (to) InvalidateRect(to, nullptr, FALSE);
}

void DrawFocusFrame(HDC dc, const RECT& rect) {
    const CScopedBrush accent(CreateSolidBrush(kSkinAccent));
    FrameRect(dc, &rect, accent.Get());
}

bool HandleKeyboard(const MSG& message, const std::function<std::vector<FocusEntry>()>& entries,
                    const KeyboardActions& actions) {
    switch (message.message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_NCLBUTTONDOWN: ShowFocusCues(false); return false;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: break;
    default: return false;
    }
    const std::vector<FocusEntry> list = entries();
    const int current = FocusedEntry(list);
    // F10 is a system key without Alt: bit 29 of a key message tells Alt.
    const bool alt = (message.lParam & (LPARAM(1) << 29)) != 0 || GetKeyState(VK_MENU) < 0;
    const KeyStroke stroke{unsigned(message.wParam), GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0, alt};
    const FocusEntry none{};
    const FocusEntry& focused = current >= 0 ? list[std::size_t(current)] : none;
    const KeyCommand command = CommandForKey(focused.kind, focused.group != 0, stroke);
    switch (command) {
    case KeyCommand::NextControl:
    case KeyCommand::PreviousControl: {
        const int next = NextFocusStop(Stops(list), current, command == KeyCommand::PreviousControl);
        if (next >= 0) MoveKeyboardFocus(list[std::size_t(next)].hwnd);
        return true;
    }
    case KeyCommand::NextPage:
    case KeyCommand::PreviousPage:
        if (!actions.changePage) return false;
        ShowFocusCues(true);
        actions.changePage(command == KeyCommand::NextPage);
        return true;
    case KeyCommand::Close:
        if (!actions.close) return false;
        actions.close();
        return true;
    case KeyCommand::Activate:
    case KeyCommand::OpenMenu:
        // Only a control the user sees focused is pressed; otherwise Enter and
        // Space keep the window's own meaning (a dialog's OK, nothing at all).
        if (current < 0 || !FocusCuesShown()) return false;
        Click(focused.hwnd);
        return true;
    case KeyCommand::ContextMenu:
        // As the system asks for a menu from the keyboard: the control's
        // window (or its parent) opens it at the control.
        if (current < 0) return false;
        ShowFocusCues(true);
        SendMessageW(focused.hwnd, WM_CONTEXTMENU, WPARAM(focused.hwnd), LPARAM(-1));
        return true;
    case KeyCommand::NextInGroup:
    case KeyCommand::PreviousInGroup: {
        const int next = StepInGroup(Stops(list), current, command == KeyCommand::PreviousInGroup);
        if (next < 0 || next == current) return true;
        const FocusEntry& target = list[std::size_t(next)];
        MoveKeyboardFocus(target.hwnd);
        if (ArrowsChoose(target.kind) && !target.chosen) Click(target.hwnd);
        return true;
    }
    case KeyCommand::None: break;
    }
    return false;
}

namespace {
bool IsOfClass(HWND hwnd, const wchar_t* name) {
    wchar_t found[16] = {};
    return hwnd && GetClassNameW(hwnd, found, int(std::size(found))) > 0 && lstrcmpiW(found, name) == 0;
}
}  // namespace

KeyFocus KeyFocusOf(HWND hwnd) {
    if (!IsOfClass(hwnd, L"Edit")) return {};
    return {ControlKind::Edit, IsOfClass(GetParent(hwnd), L"ListBox")};
}
