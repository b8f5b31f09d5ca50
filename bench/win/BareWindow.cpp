// The reference of the start-up and memory benchmark: a bare window of the
// main window's size (822 x 544, borderless, centred) under the same Wine.
// Built as BareWindowLibraries it first loads what the program cannot start
// without (GDI+, the shell, SetupAPI and the HID library, common controls 6
// under the program's manifest), to show the floor those set.
#include <windows.h>
#include <commctrl.h>

#include <initializer_list>

namespace {
LRESULT CALLBACK BareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

struct GdiplusInput {
    UINT32 version = 1;
    void* callback = nullptr;
    BOOL suppressThread = FALSE;
    BOOL suppressCodecs = FALSE;
};
using GdiplusStartupFn = int(WINAPI*)(ULONG_PTR*, const GdiplusInput*, void*);
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
#ifdef Q7T_BENCH_LIBRARIES
    for (const wchar_t* name : {L"shell32.dll", L"setupapi.dll", L"hid.dll", L"msimg32.dll", L"ole32.dll"})
        LoadLibraryW(name);
    INITCOMMONCONTROLSEX controls{sizeof controls, 0xFF};  // the classes the program asks for
    InitCommonControlsEx(&controls);
    if (HMODULE gdiplus = LoadLibraryW(L"gdiplus.dll")) {
        auto startup =
            reinterpret_cast<GdiplusStartupFn>(reinterpret_cast<void*>(GetProcAddress(gdiplus, "GdiplusStartup")));
        ULONG_PTR token = 0;
        GdiplusInput input;
        if (startup) startup(&token, &input, nullptr);
    }
#endif
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = BareProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"Q7TBenchBareWindow";
    RegisterClassW(&windowClass);
    const int width = 822, height = 544;
    HWND window = CreateWindowExW(
        0, windowClass.lpszClassName, L"Bare window", WS_POPUP, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
        (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
