// The apply path: the current settings become the fixed series of driver
// requests that programs the mouse (button functions with their macros,
// lighting, DPI, report interval, lift height), then the Windows pointer
// options, the current profile's entry of the profile table in the registry
// and its file.
// The order, the packets, the pauses and the progress values are what the
// mouse expects and must not change.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "device/DriverTransport.h"
#include "device/FunctionTable.h"
#include "device/MouseProtocol.h"
#include "device/ProfileStore.h"
#include "device/SettingsRecords.h"
#include "platform/PointerSettings.h"
#include "platform/Registry.h"
#include "platform/WriteProgress.h"

// The code of each button in button order: nothing for a function without
// one (its slot stays 0 and costs no pause).
using ButtonCodes = std::array<std::optional<std::uint32_t>, kButtonCount>;

// The bytes of a write, built from the settings alone.
std::uint8_t DpiLevelCode(std::uint32_t dpi);
DpiTable BuildDpiTable(const DeviceSettings& settings);
// The codes placed by the slot map, slot 3's constant, every other slot 0.
ButtonTable BuildButtonTable(const ButtonCodes& codes);
std::uint32_t ButtonTableSlot(const ButtonTable& table, int slot);
// The colour in use: the custom colour when its flag is set, else the preset colour.
SettingPacket LightingColourPacket(const DeviceSettings& settings);
SettingPacket LightingEffectPacket(const DeviceSettings& settings);
SettingPacket ButtonTablePacket();
SettingPacket DpiTablePacket();
SettingPacket ReportIntervalPacket(const DeviceSettings& settings);
SettingPacket LiftHeightPacket(const DeviceSettings& settings);

// Windows pointer precision (on only for 1) and speed (clamped to 1..20) from the settings.
void ApplyPointerOptions(IPointerSettings& pointer, const DeviceSettings& settings);

class CSettingsWriter {
public:
    CSettingsWriter(CDriverLink& link, IRegistry& registry, IPointerSettings& pointer, IWriteProgress& progress,
                    CProfileStore& profiles)
        : link_(link), registry_(registry), pointer_(pointer), progress_(progress), profiles_(profiles) {}

    // 1 when the settings reached the mouse, 0 when they are not a profile
    // (nothing is sent), the mouse is absent or a required request (button
    // table, lift height) failed; after a failure the profile table and the
    // profile file are not stored.
    // What the save of the profile file has to tell the user (see
    // CProfileStore::SaveProfileFile) goes to `tell` as soon as it is known,
    // while the progress is still shown, and stays in LastNotices().
    int WriteSettingsToDevice(bool showProgress, const std::function<void(const ProfileNotices&)>& tell = nullptr);
    const ProfileNotices& LastNotices() const { return notices_; }

    // The button table of the last write (for tests and the dry run).
    const ButtonTable& LastButtonTable() const { return table_; }

private:
    // The sending steps, in the order of the write.
    ButtonCodes SendButtonPass(const DeviceSettings& settings, bool showProgress);
    bool SendButtonTable();
    void SendIfOpen(const SettingPacket& packet);
    void SendDpiTable(const DeviceSettings& settings);
    bool SendRequired(const SettingPacket& packet);
    int Fail(bool showProgress);
    // The progress at `position`, then its pause, with `alongside` run within it.
    void Step(bool showProgress, int position, const std::function<void()>& alongside = {});

    CDriverLink& link_;
    IRegistry& registry_;
    IPointerSettings& pointer_;
    IWriteProgress& progress_;
    CProfileStore& profiles_;
    ButtonTable table_{};
    ProfileNotices notices_;
};
