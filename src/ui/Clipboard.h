// The clipboard's plain text (CF_UNICODETEXT), for the macro page's copy
// and paste of a macro as text.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// Replaces the clipboard's contents with `text`; false when the clipboard
// could not be opened or took nothing.
bool SetClipboardText(HWND owner, const std::u16string& text);
// The clipboard's text, or nothing when it holds none.
std::optional<std::u16string> ClipboardText(HWND owner);
