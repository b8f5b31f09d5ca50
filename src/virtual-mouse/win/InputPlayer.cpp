#include "virtual-mouse/win/InputPlayer.h"

#include <windows.h>

namespace {

// Media and navigation keys come from the keyboard's extended set.
bool IsExtendedKey(WORD key) {
    switch (key) {
    case VK_RCONTROL:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_DIVIDE:
    case VK_NUMLOCK: return true;
    default: return key >= VK_BROWSER_BACK && key <= VK_LAUNCH_APP2;
    }
}

INPUT KeyInput(WORD key, bool down) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key;
    in.ki.wScan = WORD(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = (down ? 0 : KEYEVENTF_KEYUP) | (IsExtendedKey(key) ? KEYEVENTF_EXTENDEDKEY : 0);
    return in;
}

INPUT ButtonInput(MouseButton button, bool down) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    switch (button) {
    case MouseButton::Left: in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP; break;
    case MouseButton::Right: in.mi.dwFlags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP; break;
    case MouseButton::Middle: in.mi.dwFlags = down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP; break;
    case MouseButton::Back:
        in.mi.dwFlags = down ? MOUSEEVENTF_XDOWN : MOUSEEVENTF_XUP;
        in.mi.mouseData = XBUTTON1;
        break;
    case MouseButton::Forward:
        in.mi.dwFlags = down ? MOUSEEVENTF_XDOWN : MOUSEEVENTF_XUP;
        in.mi.mouseData = XBUTTON2;
        break;
    }
    return in;
}

INPUT WheelInput(int notches) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    in.mi.mouseData = DWORD(notches * WHEEL_DELTA);
    return in;
}

bool Play(const InputStep& step) {
    INPUT in{};
    switch (step.kind) {
    case InputStep::Pause: ::Sleep(DWORD(step.value)); return true;
    case InputStep::KeyDown: in = KeyInput(WORD(step.value), true); break;
    case InputStep::KeyUp: in = KeyInput(WORD(step.value), false); break;
    case InputStep::ButtonDown: in = ButtonInput(MouseButton(step.value), true); break;
    case InputStep::ButtonUp: in = ButtonInput(MouseButton(step.value), false); break;
    case InputStep::Wheel: in = WheelInput(step.value); break;
    }
    return ::SendInput(1, &in, sizeof in) == 1;
}

}  // namespace

bool PlayPressPlan(const PressPlan& plan) {
    bool all = true;
    for (unsigned pass = 0; pass < plan.repeat; ++pass)
        for (const InputStep& step : plan.steps) all = Play(step) && all;
    for (const InputStep& step : plan.finally) all = Play(step) && all;
    return all;
}
