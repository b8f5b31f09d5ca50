#include "controls/win/SkinTooltip.h"

#include <commctrl.h>

HWND CreateTooltipWindow(HWND owner) {
    INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&init);
    return CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
}

namespace {

// One timer at a time runs for a tooltip: the wait, then the time it stays.
// Its identifier is the tooltip object itself, on the tool's window.
UINT_PTR TimerId(const SkinTooltip* tip) { return reinterpret_cast<UINT_PTR>(tip); }
// As the system's tooltips time it: the wait a double click's time, the stay ten times that.
UINT WaitMs() { return GetDoubleClickTime(); }
UINT StayMs() { return 10 * GetDoubleClickTime(); }

TOOLINFOW ToolInfo(HWND tool, std::wstring& text) {
    TOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;  // understood by every comctl32 version
    info.hwnd = tool;
    info.uId = 1;
    info.lpszText = text.data();
    return info;
}

}  // namespace

void SkinTooltip::SetText(HWND tool, const std::wstring& text) {
    if (!tool) return;
    m_tool = tool;
    m_text = text;
    m_wanted = true;
    if (m_tip) {
        TOOLINFOW info = ToolInfo(m_tool, m_text);
        SendMessageW(m_tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    }
}

bool SkinTooltip::MakeWindow() {
    if (m_tip || !m_wanted || !m_tool) return m_tip != nullptr;
    m_tip = CreateTooltipWindow(m_tool);
    if (!m_tip) return false;
    // Shown where and while the control says: a tracked tool.
    TOOLINFOW info = ToolInfo(m_tool, m_text);
    info.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    GetClientRect(m_tool, &info.rect);
    SendMessageW(m_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    return true;
}

void SkinTooltip::Show() {
    if (!MakeWindow()) return;
    TOOLINFOW info = ToolInfo(m_tool, m_text);
    // At the pointer's column, just below the control (above it where the
    // work area ends), so that it covers neither the control pointed at nor
    // those beside it on its row.
    POINT at{};
    GetCursorPos(&at);
    RECT tool{};
    GetWindowRect(m_tool, &tool);
    const LRESULT size = SendMessageW(m_tip, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&info));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    int x = at.x, y = tool.bottom + 2;
    if (x + LOWORD(size) > work.right) x = work.right - LOWORD(size);
    if (y + HIWORD(size) > work.bottom) y = tool.top - HIWORD(size) - 2;
    SendMessageW(m_tip, TTM_TRACKPOSITION, 0, MAKELPARAM(x < work.left ? work.left : x, y));
    SendMessageW(m_tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
    // A control that does not hold the pointer (its window not active) is
    // told of the pointer leaving while its tip shows.
    if (GetCapture() != m_tool) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_tool, 0};
        TrackMouseEvent(&track);
    }
}

void SkinTooltip::Hide() {
    if (!m_tip) return;
    TOOLINFOW info = ToolInfo(m_tool, m_text);
    SendMessageW(m_tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_CANCEL, m_tool, 0};
    TrackMouseEvent(&track);
}

void SkinTooltip::Step(TipEvent event) {
    const TipStep step = NextTipStep(m_phase, event);
    m_phase = step.phase;
    switch (step.action) {
    case TipAction::None: break;
    case TipAction::StartWait: SetTimer(m_tool, TimerId(this), WaitMs(), &SkinTooltip::OnTimer); break;
    case TipAction::CancelWait: KillTimer(m_tool, TimerId(this)); break;
    case TipAction::Show:
        Show();
        SetTimer(m_tool, TimerId(this), StayMs(), &SkinTooltip::OnTimer);
        break;
    case TipAction::Hide:
        KillTimer(m_tool, TimerId(this));
        Hide();
        break;
    }
}

void CALLBACK SkinTooltip::OnTimer(HWND tool, UINT, UINT_PTR id, DWORD) {
    // One-shot: the next step sets the next timer, if any.
    KillTimer(tool, id);
    auto* tip = reinterpret_cast<SkinTooltip*>(id);
    tip->Step(tip->m_phase == TipPhase::Waiting ? TipEvent::WaitEnded : TipEvent::ShownLongEnough);
}

void SkinTooltip::Relay(HWND tool, UINT message, WPARAM, LPARAM lParam) {
    if (!m_wanted || tool != m_tool) return;
    MakeWindow();
    switch (message) {
    case WM_MOUSEMOVE: {
        RECT client{};
        GetClientRect(tool, &client);
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        Step(PtInRect(&client, at) ? TipEvent::MoveOver : TipEvent::MoveOff);
        break;
    }
    case WM_MOUSELEAVE: Step(TipEvent::MoveOff); break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK: Step(TipEvent::Press); break;
    default: break;
    }
}

void SkinTooltip::Destroy() {
    if (m_tool) KillTimer(m_tool, TimerId(this));
    if (m_tip) DestroyWindow(m_tip);
    m_tip = nullptr;
    m_wanted = false;
    m_phase = TipPhase::Away;
}

bool TrackButtonHover(HWND button, bool& hovering, WPARAM keys, LPARAM point) {
    const bool leftHeld = (keys & MK_LBUTTON) != 0;
    if (leftHeld && !hovering) return false;

    POINT at{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    HWND parent = GetParent(button);
    if (GetCapture() != button) {
        if (GetActiveWindow() && parent && IsWindow(parent)) {
            hovering = true;
            SetCapture(button);
            InvalidateRect(button, nullptr, FALSE);
        }
    } else {
        POINT screen = at;
        ClientToScreen(button, &screen);
        if (WindowFromPoint(screen) != button) {
            if (hovering) {
                hovering = false;
                InvalidateRect(button, nullptr, FALSE);
            }
            if (!leftHeld) ReleaseCapture();
        }
    }
    if (parent) {
        POINT inParent = at;
        MapWindowPoints(button, parent, &inParent, 1);
        PostMessageW(parent, WM_MOUSEMOVE, keys, MAKELPARAM(inParent.x, inParent.y));
    }
    return true;
}

bool HandleButtonHover(HWND button, bool& hovering, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE: return TrackButtonHover(button, hovering, wParam, lParam);
    case WM_CAPTURECHANGED:
        if (hovering) InvalidateRect(button, nullptr, FALSE);
        return true;
    case WM_KILLFOCUS:
        hovering = false;
        InvalidateRect(button, nullptr, FALSE);
        return true;
    }
    return true;
}
