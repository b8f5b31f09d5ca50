// GrabView.exe: takes a screenshot for the mouse's screenshot functions.
//
//   GrabView.exe -t desktop|window|region [-p]
//
// -t desktop takes the whole virtual screen, -t window the foreground window,
// -t region a rectangle the user drags on a dimmed picture of the screen
// (Escape or a click without dragging cancels). The picture goes on the
// clipboard; with -p it is also saved as a PNG in the Pictures folder's
// subfolder "Q7T Screenshots", named by the date and time it was taken.
//
// Exit codes: 0 taken, 1 cancelled or failed, 2 bad arguments (after a
// message box with the usage).
#include <windows.h>

#include <objidl.h>
#include <shlobj.h>

#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win/ScopedHandles.h"

namespace {

constexpr wchar_t kTitle[] = L"GrabView";
constexpr wchar_t kUsage[] =
    L"Usage: GrabView.exe -t desktop|window|region [-p]\n\n"
    L"-t desktop\tthe whole screen\n"
    L"-t window\tthe window in front\n"
    L"-t region\ta rectangle dragged with the mouse (Esc cancels)\n"
    L"-p\t\talso save the picture in Pictures\\Q7T Screenshots";
constexpr wchar_t kFolderName[] = L"Q7T Screenshots";

enum class Target { None, Desktop, Window, Region };

struct Options {
    Target target = Target::None;
    bool save = false;
};

bool ParseArguments(int argc, wchar_t** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::wstring arg = argv[i];
        if (arg == L"-p" && !options.save) {
            options.save = true;
        } else if (arg == L"-t" && i + 1 < argc && options.target == Target::None) {
            std::wstring kind = argv[++i];
            if (kind == L"desktop")
                options.target = Target::Desktop;
            else if (kind == L"window")
                options.target = Target::Window;
            else if (kind == L"region")
                options.target = Target::Region;
            else
                return false;
        } else {
            return false;
        }
    }
    return options.target != Target::None;
}

// A copy of the screen's pixels inside `area` (screen coordinates).
CScopedBitmap CaptureScreen(const RECT& area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return {};
    const CWindowDc screen(nullptr);
    CScopedBitmap bitmap(CreateCompatibleBitmap(screen.Get(), width, height));
    const CScopedDc memory(CreateCompatibleDC(screen.Get()));
    if (bitmap) {
        const CSelection target(memory.Get(), bitmap.Get());
        BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), area.left, area.top, SRCCOPY | CAPTUREBLT);
    }
    return bitmap;
}

RECT VirtualScreen() {
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

RECT Intersection(const RECT& a, const RECT& b) {
    RECT r{};
    if (!IntersectRect(&r, &a, &b)) return RECT{};
    return r;
}

// ---- Region selection -------------------------------------------------------

struct RegionPicker {
    HBITMAP screen = nullptr;  // the screen as it was, shown dimmed
    RECT bounds{};  // the virtual screen
    POINT anchor{}, cursor{};
    bool dragging = false;
    bool done = false;
    bool cancelled = false;

    RECT Selection() const {
        RECT r{std::min(anchor.x, cursor.x), std::min(anchor.y, cursor.y), std::max(anchor.x, cursor.x),
               std::max(anchor.y, cursor.y)};
        return r;
    }
};

void DrawPicker(HDC dc, const RegionPicker& picker) {
    const int width = picker.bounds.right - picker.bounds.left, height = picker.bounds.bottom - picker.bounds.top;
    const CScopedDc back(CreateCompatibleDC(dc));
    const CScopedBitmap buffer(CreateCompatibleBitmap(dc, width, height));
    const CSelection backBuffer(back.Get(), buffer.Get());
    const CScopedDc source(CreateCompatibleDC(dc));
    const CSelection sourceScreen(source.Get(), picker.screen);

    // The screen darkened to half, the selection in its own colours.
    BitBlt(back.Get(), 0, 0, width, height, source.Get(), 0, 0, SRCCOPY);
    const CScopedDc black(CreateCompatibleDC(dc));
    const CScopedBitmap blackBitmap(CreateCompatibleBitmap(dc, 1, 1));
    const CSelection blackPixel(black.Get(), blackBitmap.Get());
    SetPixel(black.Get(), 0, 0, RGB(0, 0, 0));
    BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
    AlphaBlend(back.Get(), 0, 0, width, height, black.Get(), 0, 0, 1, 1, half);
    if (picker.dragging) {
        RECT s = picker.Selection();
        BitBlt(back.Get(), s.left, s.top, s.right - s.left, s.bottom - s.top, source.Get(), s.left, s.top, SRCCOPY);
        const CScopedBrush frame(CreateSolidBrush(RGB(255, 255, 255)));
        FrameRect(back.Get(), &s, frame.Get());
    }
    BitBlt(dc, 0, 0, width, height, back.Get(), 0, 0, SRCCOPY);
}

void PaintPicker(HWND window, const RegionPicker& picker) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    DrawPicker(dc, picker);
    EndPaint(window, &ps);
}

LRESULT CALLBACK PickerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* picker = reinterpret_cast<RegionPicker*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    if (!picker) return DefWindowProcW(window, message, wParam, lParam);
    const POINT at{short(LOWORD(lParam)), short(HIWORD(lParam))};
    switch (message) {
    case WM_PAINT: PaintPicker(window, *picker); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
        picker->anchor = picker->cursor = at;
        picker->dragging = true;
        SetCapture(window);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_MOUSEMOVE:
        if (picker->dragging) {
            picker->cursor = at;
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (picker->dragging) {
            picker->cursor = at;
            ReleaseCapture();
            RECT s = picker->Selection();
            picker->cancelled = IsRectEmpty(&s);
            picker->done = true;
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            picker->cancelled = picker->done = true;
        }
        return 0;
    case WM_CLOSE: picker->cancelled = picker->done = true; return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The rectangle the user drags, in screen coordinates; false when cancelled.
bool PickRegion(HBITMAP screen, const RECT& bounds, RECT& chosen) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = PickerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_CROSS);
    wc.lpszClassName = L"GrabViewRegion";
    RegisterClassW(&wc);

    RegionPicker picker;
    picker.screen = screen;
    picker.bounds = bounds;
    HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, L"GrabView region", WS_POPUP,
                                  bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                                  nullptr, nullptr, wc.hInstance, &picker);
    if (!window) return false;
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(window);
    MSG msg;
    while (!picker.done && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    DestroyWindow(window);
    if (picker.cancelled) return false;
    chosen = picker.Selection();
    OffsetRect(&chosen, bounds.left, bounds.top);
    return true;
}

CScopedBitmap Crop(HBITMAP source, int x, int y, int width, int height) {
    const CWindowDc screen(nullptr);
    CScopedBitmap result(CreateCompatibleBitmap(screen.Get(), width, height));
    {
        const CScopedDc from(CreateCompatibleDC(screen.Get())), to(CreateCompatibleDC(screen.Get()));
        const CSelection fromSource(from.Get(), source), toResult(to.Get(), result.Get());
        BitBlt(to.Get(), 0, 0, width, height, from.Get(), x, y, SRCCOPY);
    }
    return result;
}

// ---- Output -----------------------------------------------------------------

bool CopyToClipboard(HBITMAP bitmap) {
    BITMAP info{};
    if (!GetObjectW(bitmap, sizeof info, &info)) return false;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = info.bmWidth;
    header.biHeight = info.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    const std::size_t pixels = std::size_t(info.bmWidth) * std::size_t(info.bmHeight) * 4;
    CScopedGlobal memory(GlobalAlloc(GMEM_MOVEABLE, sizeof header + pixels));
    if (!memory) return false;
    auto* bytes = static_cast<BYTE*>(GlobalLock(memory.Get()));
    std::memcpy(bytes, &header, sizeof header);
    GetDIBits(CWindowDc(nullptr).Get(), bitmap, 0, UINT(info.bmHeight), bytes + sizeof header,
              reinterpret_cast<BITMAPINFO*>(bytes), DIB_RGB_COLORS);
    GlobalUnlock(memory.Get());
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    const bool placed = SetClipboardData(CF_DIB, memory.Get()) != nullptr;
    CloseClipboard();
    // Once placed, the clipboard owns the memory and frees it itself.
    if (placed) (void)memory.Release();
    return placed;
}

bool PngEncoder(CLSID& clsid) {
    UINT count = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
    std::string buffer(size, '\0');
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, size, encoders) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i)
        if (std::wstring(encoders[i].MimeType) == L"image/png") {
            clsid = encoders[i].Clsid;
            return true;
        }
    return false;
}

// Pictures\Q7T Screenshots\<date> <time>.png; a second picture in the same
// second gets " (2)", " (3)" ... rather than replacing the first.
std::wstring NewPicturePath() {
    CScopedTaskMemory<PWSTR> pictures;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, pictures.Out()))) return {};
    const std::wstring folder = std::wstring(pictures.Get()) + L"\\" + kFolderName;
    CreateDirectoryW(folder.c_str(), nullptr);
    if (GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES) return {};

    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t stem[64];
    swprintf(stem, 64, L"%04u-%02u-%02u %02u-%02u-%02u", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
             now.wSecond);
    for (int n = 1; n < 1000; ++n) {
        std::wstring path =
            folder + L"\\" + stem + (n == 1 ? std::wstring() : L" (" + std::to_wstring(n) + L")") + L".png";
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return path;
    }
    return {};
}

bool SavePng(HBITMAP bitmap, const std::wstring& path) {
    CLSID png;
    if (path.empty() || !PngEncoder(png)) return false;
    Gdiplus::Bitmap picture(bitmap, nullptr);
    // Written under a temporary name and renamed, so a half-written file
    // never carries the picture's name.
    std::wstring partial = path + L".part";
    if (picture.Save(partial.c_str(), &png, nullptr) != Gdiplus::Ok) {
        DeleteFileW(partial.c_str());
        return false;
    }
    if (!MoveFileW(partial.c_str(), path.c_str())) {
        DeleteFileW(partial.c_str());
        return false;
    }
    return true;
}

CScopedBitmap Take(Target target) {
    const RECT screen = VirtualScreen();
    switch (target) {
    case Target::Desktop: return CaptureScreen(screen);
    case Target::Window: {
        RECT window{};
        HWND front = GetForegroundWindow();
        if (!front || !GetWindowRect(front, &window)) return CaptureScreen(screen);
        return CaptureScreen(Intersection(window, screen));
    }
    case Target::Region: {
        const CScopedBitmap whole = CaptureScreen(screen);
        if (!whole) return {};
        RECT chosen{};
        if (!PickRegion(whole.Get(), screen, chosen)) return {};
        return Crop(whole.Get(), chosen.left - screen.left, chosen.top - screen.top, chosen.right - chosen.left,
                    chosen.bottom - chosen.top);
    }
    case Target::None: break;
    }
    return {};
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    SetProcessDPIAware();
    Options options;
    if (!ParseArguments(__argc, __wargv, options)) {
        MessageBoxW(nullptr, kUsage, kTitle, MB_OK | MB_ICONINFORMATION);
        return 2;
    }

    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 1;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    int status = 1;
    if (const CScopedBitmap picture = Take(options.target)) {
        bool ok = CopyToClipboard(picture.Get());
        if (options.save) ok = SavePng(picture.Get(), NewPicturePath()) && ok;
        status = ok ? 0 : 1;
    }

    CoUninitialize();
    Gdiplus::GdiplusShutdown(token);
    return status;
}
