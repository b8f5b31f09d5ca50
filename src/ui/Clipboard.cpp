#include "ui/Clipboard.h"

#include <algorithm>
#include <cstring>

#include "platform/win/ScopedHandles.h"

namespace {

// Open and closed in one scope: another program waits while it is open.
class CClipboardOpen {
public:
    explicit CClipboardOpen(HWND owner) : m_open(OpenClipboard(owner) != 0) {}
    ~CClipboardOpen() {
        if (m_open) CloseClipboard();
    }
    CClipboardOpen(const CClipboardOpen&) = delete;
    CClipboardOpen& operator=(const CClipboardOpen&) = delete;
    explicit operator bool() const { return m_open; }

private:
    bool m_open;
};

}  // namespace

bool SetClipboardText(HWND owner, const std::u16string& text) {
    CScopedGlobal memory(GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t)));
    if (!memory) return false;
    void* bytes = GlobalLock(memory.Get());
    if (!bytes) return false;
    std::memcpy(bytes, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    GlobalUnlock(memory.Get());
    CClipboardOpen clipboard(owner);
    if (!clipboard || !EmptyClipboard()) return false;
    if (!SetClipboardData(CF_UNICODETEXT, memory.Get())) return false;
    // The clipboard owns the memory from now on and frees it itself.
    (void)memory.Release();
    return true;
}

std::optional<std::u16string> ClipboardText(HWND owner) {
    CClipboardOpen clipboard(owner);
    if (!clipboard) return std::nullopt;
    // The clipboard keeps its data: nothing here is freed.
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) return std::nullopt;
    const auto* text = static_cast<const char16_t*>(GlobalLock(data));
    if (!text) return std::nullopt;
    std::size_t units = GlobalSize(data) / sizeof(char16_t);
    std::u16string out(text, std::find(text, text + units, u'\0'));
    GlobalUnlock(data);
    return out;
}
