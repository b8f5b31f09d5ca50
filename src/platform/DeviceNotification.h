// What a WM_DEVICECHANGE message says of the mouse, read from the bytes the
// system gives: the main window hides and reconnects on it, and the log-on
// launcher starts the program when the mouse arrives. Portable: the
// broadcast's layout is written out here rather than taken from dbt.h.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

enum class MouseNotification { None, Arrived, Removed };

// Decodes WM_DEVICECHANGE: `event` is wParam, `broadcast` the bytes lParam
// points at, as long as its size field says. Only a device-interface
// arrival or removal whose path holds the mouse's hardware ID counts.
MouseNotification DecodeDeviceNotification(std::uintptr_t event, std::span<const std::uint8_t> broadcast);

// Whether a device-interface path from a device notification is the mouse's
// (it contains the hardware ID, letters compared without case).
bool IsMouseDevicePath(std::u16string_view devicePath);
