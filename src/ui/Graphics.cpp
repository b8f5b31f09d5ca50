#include "ui/Graphics.h"

#include <cstdint>
#include <vector>

#include "platform/PixelCut.h"
#include "ui/Window.h"

namespace {

int g_sessions = 0;
ULONG_PTR g_token = 0;

bool EncoderClsid(const wchar_t* mime, CLSID* clsid) {
    UINT count = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
    std::vector<BYTE> buffer(size);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, size, encoders) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i)
        if (wcscmp(encoders[i].MimeType, mime) == 0) {
            *clsid = encoders[i].Clsid;
            return true;
        }
    return false;
}

}  // namespace

GraphicsSession::GraphicsSession() {
    if (g_sessions == 0) {
        Gdiplus::GdiplusStartupInput input;
        if (Gdiplus::GdiplusStartup(&g_token, &input, nullptr) != Gdiplus::Ok) return;
    }
    ++g_sessions;
    m_started = true;
}

GraphicsSession::~GraphicsSession() {
    if (!m_started) return;
    if (--g_sessions == 0) Gdiplus::GdiplusShutdown(g_token);
}

HBITMAP LoadBitmapResource(UINT id, HINSTANCE module) {
    return LoadBitmapW(module ? module : ModuleInstance(), MAKEINTRESOURCEW(id));
}

std::unique_ptr<Gdiplus::Bitmap> LoadImageFile(const std::wstring& path) {
    if (g_sessions == 0) return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> image(Gdiplus::Bitmap::FromFile(path.c_str()));
    if (!image || image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0) return nullptr;
    return image;
}

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return {0, 0};
    return {info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

CBitmapResource::CBitmapResource(UINT id, HINSTANCE module) {
    HMODULE from = module ? module : ModuleInstance();
    HRSRC found = FindResourceW(from, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(2));  // RT_BITMAP
    if (!found) return;
    const DWORD size = SizeofResource(from, found);
    HGLOBAL data = LoadResource(from, found);
    const auto* bytes = static_cast<const BYTE*>(data ? LockResource(data) : nullptr);
    if (!bytes || size < sizeof(BITMAPINFOHEADER)) return;
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(bytes);
    // Only what the pictures of the program are (the resource tests hold them
    // to it): uncompressed 24-bit rows, or 32-bit ones, which cut the same.
    if (header->biSize < sizeof(BITMAPINFOHEADER) || header->biSize > size || header->biWidth <= 0 ||
        header->biHeight == 0 || header->biPlanes != 1 || (header->biBitCount != 24 && header->biBitCount != 32) ||
        header->biCompression != BI_RGB)
        return;
    const std::size_t offset = header->biSize + header->biClrUsed * sizeof(RGBQUAD);
    const std::size_t height = std::size_t(header->biHeight < 0 ? -std::int64_t(header->biHeight) : header->biHeight);
    const std::size_t stride = ((std::size_t(header->biWidth) * header->biBitCount + 31) / 32) * 4;
    if (offset > size || stride * height > size - offset) return;
    m_info = reinterpret_cast<const BITMAPINFO*>(bytes);
    m_bits = bytes + offset;
    m_stride = stride;
}

SIZE CBitmapResource::Size() const {
    if (!m_info) return {0, 0};
    const LONG height = m_info->bmiHeader.biHeight;
    return {m_info->bmiHeader.biWidth, height < 0 ? -height : height};
}

// The rows are copied by hand: no device context, which under Wine costs
// server round trips for each look.
bool CBitmapResource::Cut(int left, int top, int width, int height, std::uint32_t* out) const {
    if (!m_info) return false;
    const SIZE size = Size();
    const PackedPicture picture{
        m_bits, int(size.cx), int(size.cy), m_info->bmiHeader.biHeight > 0, m_info->bmiHeader.biBitCount, m_stride};
    return CutPixels(picture, left, top, width, height, out);
}

HBITMAP CBitmapResource::CopyRect(const RECT& rect) const {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (!m_info || width <= 0 || height <= 0) return nullptr;
    void* bits = nullptr;
    HBITMAP copy = CreateDib32(width, height, &bits);
    if (copy && bits) Cut(rect.left, rect.top, width, height, static_cast<std::uint32_t*>(bits));
    return copy;
}

void CBitmapResource::Draw(HDC target) const {
    if (!m_info) return;
    const SIZE size = Size();
    StretchDIBits(target, 0, 0, size.cx, size.cy, 0, 0, size.cx, size.cy, m_bits, m_info, DIB_RGB_COLORS, SRCCOPY);
}

COLORREF CBitmapResource::Pixel(int x, int y) const {
    const SIZE size = Size();
    if (x < 0 || y < 0 || x >= size.cx || y >= size.cy) return CLR_INVALID;
    std::uint32_t pixel = 0;  // 0x00RRGGBB
    if (!Cut(x, y, 1, 1, &pixel)) return CLR_INVALID;
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

HBITMAP CLookSource::CopyRect(const RECT& rect) const {
    return m_resource.Loaded() ? m_resource.CopyRect(rect) : CopyBitmapRect(m_bitmap, rect);
}

HBITMAP CopyBitmapRect(HBITMAP source, const RECT& rect) {
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (!source || width <= 0 || height <= 0) return nullptr;
    // A DIB section comes zeroed, so parts off the source stay black.
    HBITMAP copy = CreateDib32(width, height, nullptr);
    if (copy) {
        MemoryDC from(nullptr, source), to(nullptr, copy);
        BitBlt(to.Get(), 0, 0, width, height, from.Get(), rect.left, rect.top, SRCCOPY);
    }
    return copy;
}

std::unique_ptr<Gdiplus::Bitmap> CopyImageRect(Gdiplus::Bitmap* source, const RECT& rect) {
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (!source || width <= 0 || height <= 0) return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> copy(
        source->Clone(Gdiplus::Rect(rect.left, rect.top, width, height), PixelFormat32bppARGB));
    if (!copy || copy->GetLastStatus() != Gdiplus::Ok) return nullptr;
    return copy;
}

std::unique_ptr<Gdiplus::Bitmap> ImageFromBitmapRect(HBITMAP source, const RECT& rect) {
    if (!source || g_sessions == 0) return nullptr;
    const CScopedBitmap part(CopyBitmapRect(source, rect));
    if (!part) return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> image;
    {
        Gdiplus::Bitmap wrapped(part.Get(), nullptr);
        if (wrapped.GetLastStatus() == Gdiplus::Ok)
            image.reset(wrapped.Clone(0, 0, rect.right - rect.left, rect.bottom - rect.top, PixelFormat32bppARGB));
    }
    if (image && image->GetLastStatus() != Gdiplus::Ok) image.reset();
    return image;
}

std::vector<std::uint32_t> ImagePixels(Gdiplus::Bitmap& image) {
    const int width = static_cast<int>(image.GetWidth()), height = static_cast<int>(image.GetHeight());
    std::vector<std::uint32_t> pixels;
    if (width <= 0 || height <= 0) return pixels;
    Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData data{};
    if (image.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok) return pixels;
    pixels.resize(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
        std::copy(row, row + width, pixels.begin() + std::size_t(y) * width);
    }
    image.UnlockBits(&data);
    return pixels;
}

void DrawImageExact(Gdiplus::Graphics& graphics, Gdiplus::Image& image, const RECT& dest, const RECT& source) {
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    graphics.DrawImage(&image, Gdiplus::Rect(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top),
                       source.left, source.top, source.right - source.left, source.bottom - source.top,
                       Gdiplus::UnitPixel);
}

HBITMAP CreateDib32(int width, int height, void** bits) {
    void* ignored = nullptr;
    if (!bits) bits = &ignored;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

bool SaveImagePng(Gdiplus::Bitmap& image, const std::wstring& path) {
    CLSID png;
    return EncoderClsid(L"image/png", &png) && image.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

bool SaveBitmapPng(HBITMAP bitmap, const std::wstring& path) {
    if (!bitmap || g_sessions == 0) return false;
    Gdiplus::Bitmap image(bitmap, nullptr);
    return image.GetLastStatus() == Gdiplus::Ok && SaveImagePng(image, path);
}

MemoryDC::MemoryDC(HDC reference, HBITMAP bitmap)
    : m_dc(CreateCompatibleDC(reference)), m_selection(m_dc.Get(), bitmap) {}

// A DIB section, not a bitmap compatible with the reference: under Wine each
// of those asks the server about the display, and a surface is made per paint.
OffscreenSurface::OffscreenSurface(HDC reference, int width, int height)
    : m_width(width),
      m_height(height),
      m_dc(CreateCompatibleDC(reference)),
      m_bitmap(CreateDib32(width > 0 ? width : 1, height > 0 ? height : 1, nullptr)),
      m_selection(m_dc.Get(), m_bitmap.Get()) {}

void OffscreenSurface::CopyTo(HDC target, int x, int y) const {
    BitBlt(target, x, y, m_width, m_height, m_dc.Get(), 0, 0, SRCCOPY);
}

HFONT CreateSkinFont(int height, int weight, const wchar_t* face) {
    return CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, face);
}
