// Q7TWitness.exe: what the scenarios start to see what reached the session.
//
//   Q7TWitness.exe keys FILE   a window "Q7T key witness" in front that appends
//                              every key and mouse-button message it receives
//                              to FILE, one per line after its milliseconds
//                              ("52310 down 43", "char 03", "lbutton down",
//                              "wheel 120")
//   Q7TWitness.exe type FILE   as `keys`, with a typist: once the program's
//                              progress dialog shows, the window takes the
//                              front again ("in front") and types the keys A
//                              to Z into itself through SendInput, one every
//                              50 ms, each noted as "sent 41" just before it
//                              goes ("sent 41 writing" while the progress
//                              dialog is shown), then "typed"
//   Q7TWitness.exe [anything]  appends its command line to marks.txt beside
//                              itself and ends (a program the mouse opens)
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/win/ScopedHandles.h"

namespace {

HANDLE g_file = INVALID_HANDLE_VALUE;  // the keys file, owned by Keys()
bool g_typist = false;  // the `type` command
HANDLE g_typing = nullptr;  // the typist's thread, owned by Keys()

// Lines carry the milliseconds since the system started: "52310 down 43".
void Append(HANDLE file, const std::string& line) {
    std::string text = std::to_string(GetTickCount()) + " " + line + "\r\n";
    DWORD written = 0;
    WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
    FlushFileBuffers(file);
}

std::string Hex(unsigned value) {
    char t[8];
    std::snprintf(t, sizeof t, "%02X", value);
    return t;
}

bool ProgressShown() {
    // Asked of the server alone: no message goes to the program, whose thread may be busy.
    HWND progress = FindWindowW(nullptr, L"VeldaQ7TProcessDlg");
    return progress && IsWindowVisible(progress);
}

// Polls `done` every 10 ms for at most `ms` milliseconds.
template <typename Done>
bool Await(Done done, DWORD ms) {
    for (const DWORD start = GetTickCount(); !done(); Sleep(10))
        if (GetTickCount() - start > ms) return false;
    return true;
}

// A user who goes on typing in another program while ours writes to the
// mouse, at a steady pace: the time each key is sent against the time it
// arrives tells what held it up on the way.
DWORD WINAPI Typist(LPVOID window) {
    HWND own = static_cast<HWND>(window);
    if (!Await(ProgressShown, 60000)) return 1;
    SetForegroundWindow(own);
    if (!Await([own] { return GetForegroundWindow() == own; }, 5000)) return 1;
    Append(g_file, "in front");
    for (WORD vk = 'A'; vk <= 'Z'; ++vk) {
        INPUT keys[2] = {};
        keys[0].type = keys[1].type = INPUT_KEYBOARD;
        keys[0].ki.wVk = keys[1].ki.wVk = vk;
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        Append(g_file, "sent " + Hex(vk) + (ProgressShown() ? " writing" : ""));
        SendInput(2, keys, sizeof keys[0]);
        Sleep(50);
    }
    Append(g_file, "typed");
    return 0;
}

LRESULT CALLBACK WitnessProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: Append(g_file, "down " + Hex(unsigned(wParam))); return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP: Append(g_file, "up " + Hex(unsigned(wParam))); return 0;
    case WM_CHAR: Append(g_file, "char " + Hex(unsigned(wParam))); return 0;
    case WM_LBUTTONDOWN: Append(g_file, "lbutton down"); return 0;
    case WM_LBUTTONUP: Append(g_file, "lbutton up"); return 0;
    case WM_RBUTTONDOWN: Append(g_file, "rbutton down"); return 0;
    case WM_RBUTTONUP: Append(g_file, "rbutton up"); return 0;
    case WM_MOUSEWHEEL: Append(g_file, "wheel " + std::to_string(GET_WHEEL_DELTA_WPARAM(wParam))); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int Keys(const wchar_t* path) {
    const CScopedFile file(CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return 1;
    g_file = file.Get();
    WNDCLASSW wc{};
    wc.lpfnWndProc = WitnessProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = L"Q7TWitness";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"Q7T key witness", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                                  400, 300, nullptr, nullptr, wc.hInstance, nullptr);
    SetForegroundWindow(window);
    SetFocus(window);
    Append(g_file, "ready");
    if (g_typist) g_typing = CreateThread(nullptr, 0, Typist, window, 0, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    const CScopedHandle typing(g_typing);
    if (typing) WaitForSingleObject(typing.Get(), INFINITE);  // its lines go to the file this function owns
    return 0;
}

int Mark() {
    wchar_t exe[MAX_PATH] = {};
    DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe, n);
    path = path.substr(0, path.find_last_of(L'\\') + 1) + L"marks.txt";
    const CScopedFile file(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return 1;
    std::wstring line = GetCommandLineW();
    Append(file.Get(), std::string(line.begin(), line.end()));
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    if (__argc == 3 && std::wstring(__wargv[1]) == L"keys") return Keys(__wargv[2]);
    if (__argc == 3 && std::wstring(__wargv[1]) == L"type") {
        g_typist = true;
        return Keys(__wargv[2]);
    }
    return Mark();
}
