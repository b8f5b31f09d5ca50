// Bitmaps and images: resource bitmaps (LoadBitmapW), PNG files through
// GDI+, copies of rectangles of either, memory device contexts, and a PNG
// writer for screenshots. Functions return null or false on failure; the
// caller owns every bitmap or image returned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/ScopedHandles.h"
#include "ui/Gdiplus.h"

// Starts GDI+ for the life of the object (the program holds one from start-up
// to exit). Sessions nest; the library stays up until the last one ends.
class GraphicsSession {
public:
    GraphicsSession();
    ~GraphicsSession();
    GraphicsSession(const GraphicsSession&) = delete;
    GraphicsSession& operator=(const GraphicsSession&) = delete;
    bool Started() const { return m_started; }

private:
    bool m_started = false;
};

// A bitmap resource of the program, or null.
HBITMAP LoadBitmapResource(UINT id, HINSTANCE module = nullptr);

// A bitmap resource of the program read where the program's image holds it:
// rectangles are copied out without a full-size copy of the picture, so only
// the rows they need are ever read. (A full-size copy costs megabytes and
// milliseconds for each look of each window.)
class CBitmapResource {
public:
    CBitmapResource() = default;
    explicit CBitmapResource(UINT id, HINSTANCE module = nullptr);
    bool Loaded() const { return m_info != nullptr; }
    SIZE Size() const;
    // A new 32-bit DIB section holding `rect` of the picture (parts outside it
    // come out black), or null when there is no picture or the rectangle is empty.
    HBITMAP CopyRect(const RECT& rect) const;
    // Draws the whole picture into `target` at (0, 0).
    void Draw(HDC target) const;
    // The colour at (x, y), or CLR_INVALID outside the picture.
    COLORREF Pixel(int x, int y) const;

private:
    // `width` x `height` pixels from (left, top) as 0x00RRGGBB, top row first.
    bool Cut(int left, int top, int width, int height, std::uint32_t* out) const;

    const BITMAPINFO* m_info = nullptr;
    const BYTE* m_bits = nullptr;
    std::size_t m_stride = 0;  // bytes per row
};

// Where a button's look is cut from: a device bitmap or a bitmap resource
// (a resource lies in the program's image, so holding it by value is free).
class CLookSource {
public:
    CLookSource(HBITMAP bitmap) : m_bitmap(bitmap) {}  // NOLINT: both convert on purpose
    CLookSource(const CBitmapResource& resource) : m_resource(resource) {}  // NOLINT
    CLookSource(std::nullptr_t) {}  // NOLINT
    explicit operator bool() const { return m_bitmap || m_resource.Loaded(); }
    // `rect` of the look as a new 32-bit DIB section, or null.
    HBITMAP CopyRect(const RECT& rect) const;

private:
    HBITMAP m_bitmap = nullptr;
    CBitmapResource m_resource;
};

// A PNG (or any GDI+ format) file, or null when it cannot be read.
std::unique_ptr<Gdiplus::Bitmap> LoadImageFile(const std::wstring& path);

// Width and height of a device bitmap; zero when there is none.
SIZE BitmapSize(HBITMAP bitmap);

// A new 32-bit DIB section holding the pixels of `rect` of `source` (no
// scaling; parts outside the source come out black). Null for a null source or an
// empty rectangle.
HBITMAP CopyBitmapRect(HBITMAP source, const RECT& rect);

// A new GDI+ bitmap holding `rect` of `source` (32 bpp ARGB), or null.
std::unique_ptr<Gdiplus::Bitmap> CopyImageRect(Gdiplus::Bitmap* source, const RECT& rect);

// A new 24-bit device bitmap of the given size, filled by `fill` for each
// pixel (x, y) -> COLORREF; used by tests and the gallery for known images.
template <class Fill>
HBITMAP MakeBitmap(int width, int height, Fill fill);

// A new GDI+ bitmap holding `rect` of a device bitmap (a part of a page's
// skin, e.g. the background of a slider), or null.
std::unique_ptr<Gdiplus::Bitmap> ImageFromBitmapRect(HBITMAP source, const RECT& rect);

// Straight ARGB pixels (0xAARRGGBB) of an image, row by row; empty on failure.
std::vector<std::uint32_t> ImagePixels(Gdiplus::Bitmap& image);

// Draws `image` 1:1 (no smoothing, whole pixels) into dest, from `source`.
void DrawImageExact(Gdiplus::Graphics& graphics, Gdiplus::Image& image, const RECT& dest, const RECT& source);

// A 32-bit top-down DIB section of the given size, all zero; `bits`, when not
// null, receives its pixels (0xAARRGGBB words).
HBITMAP CreateDib32(int width, int height, void** bits);

// Writes a device bitmap as a PNG file.
bool SaveBitmapPng(HBITMAP bitmap, const std::wstring& path);
bool SaveImagePng(Gdiplus::Bitmap& image, const std::wstring& path);

// A memory DC with a bitmap selected into it, restored on destruction.
class MemoryDC {
public:
    MemoryDC(HDC reference, HBITMAP bitmap);
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    HDC Get() const { return m_dc.Get(); }

private:
    CScopedDc m_dc;
    CSelection m_selection;
};

// A 32-bit DIB section of the given size selected into a memory DC: the
// off-screen surface a control composes on before one copy to the screen.
class OffscreenSurface {
public:
    OffscreenSurface(HDC reference, int width, int height);
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;
    HDC Get() const { return m_dc.Get(); }
    void CopyTo(HDC target, int x = 0, int y = 0) const;

private:
    int m_width, m_height;
    CScopedDc m_dc;
    CScopedBitmap m_bitmap;
    CSelection m_selection;  // undone before the bitmap and the DC go
};

// The font every skinned text uses: "MS Shell Dlg", height 14, default
// character set, swiss family, at the given weight.
HFONT CreateSkinFont(int height, int weight, const wchar_t* face = L"MS Shell Dlg");

template <class Fill>
HBITMAP MakeBitmap(int width, int height, Fill fill) {
    void* bits = nullptr;
    HBITMAP bitmap = CreateDib32(width, height, &bits);
    if (!bitmap) return nullptr;
    auto* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = fill(x, y);
            pixels[y * width + x] =
                0xFF000000u | (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
        }
    GdiFlush();
    return bitmap;
}

// The answer to WM_PAINT: draw(dc) between BeginPaint and EndPaint.
template <typename Draw>
LRESULT PaintWindow(HWND window, Draw&& draw) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    draw(dc);
    EndPaint(window, &ps);
    return 0;
}
