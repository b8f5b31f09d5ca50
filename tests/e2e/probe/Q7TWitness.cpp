// Q7TWitness.exe: what the scenarios start to see what reached the session.
//
//   Q7TWitness.exe keys FILE   a window "Q7T key witness" in front that appends
//                              every key and mouse-button message it receives
//                              to FILE, one per line after its milliseconds
//                              ("52310 down 43", "char 03", "lbutton down",
//                              "wheel 120")
//   Q7TWitness.exe [anything]  appends its command line to marks.txt beside
//                              itself and ends (a program the mouse opens)
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/win/ScopedHandles.h"

namespace {

HANDLE g_file = INVALID_HANDLE_VALUE;  // the keys file, owned by Keys()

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
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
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
    return Mark();
}
