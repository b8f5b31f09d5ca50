#include "device/WriteSequence.h"

#include <algorithm>

#include "device/MacroWrite.h"
#include "device/SettingsTable.h"
#include "macros/MacroStore.h"

std::uint8_t DpiLevelCode(std::uint32_t dpi) {
    for (const DpiCode& c : kDpiCodes)
        if (c.dpi == dpi) return c.code;
    return kDpiCodeUnused;
}

DpiTable BuildDpiTable(const DeviceSettings& s) {
    DpiTable t;
    t.fill(kDpiCodeUnused);
    for (int i = 0; i < kDpiLevelCount; ++i) t[std::size_t(i)] = DpiLevelCode(s.dpiLevels[i]);
    for (std::size_t i = 0; i < kDpiTableSize / 2; ++i) t[kDpiTableSize / 2 + i] = t[i];
    return t;
}

ButtonTable BuildButtonTable(const ButtonCodes& codes) {
    ButtonTable table{};
    for (int i = 0; i < kButtonCount; ++i) WriteLE32(&table[std::size_t(kButtonSlot[i]) * 4], codes[i].value_or(0));
    WriteLE32(&table[kConstantSlot * 4], kSlot3Code);
    return table;
}

std::uint32_t ButtonTableSlot(const ButtonTable& table, int slot) { return ReadLE32(&table[std::size_t(slot) * 4]); }

SettingPacket LightingColourPacket(const DeviceSettings& s) {
    std::uint32_t colour = s.customColorInUse != 0 ? s.customColor.get() : s.presetColor.get();
    std::uint8_t red = std::uint8_t(colour), green = std::uint8_t(colour >> 8), blue = std::uint8_t(colour >> 16);
    return MakeSettingPacket(kSettingColour, kPacketMarker, green, red, blue);
}

SettingPacket LightingEffectPacket(const DeviceSettings& s) {
    std::uint8_t a = 0, b = 0, c = 0;
    switch (s.lightingEffect.get()) {
    case kEffectBreathingAlways:
        if (s.lightingBrightness != 0) a = 1, b = std::uint8_t(s.lightingBrightness), c = 1;
        break;
    case kEffectNormalBreathing: a = 2, b = std::uint8_t(s.lightingSpeed), c = 1; break;
    case kEffectApmBreathing: a = 3, b = 2, c = 3; break;
    case kEffectColourCycle: a = 2, b = 10, c = 2; break;
    case kEffectSpectrum: a = 4, b = 0, c = 0; break;
    default: break;
    }
    return MakeSettingPacket(kSettingEffect, kPacketMarker, a, b, c);
}

SettingPacket ButtonTablePacket() { return AnnouncePacket(kSettingButtonTable, 0, kButtonTableSize); }
SettingPacket DpiTablePacket() { return AnnouncePacket(kSettingDpiTable, kDpiLevelsSent, kDpiTableSize); }
SettingPacket ReportIntervalPacket(const DeviceSettings& s) {
    return MakeSettingPacket(kSettingReportInterval, std::uint8_t(s.reportRate));
}
SettingPacket LiftHeightPacket(const DeviceSettings& s) {
    return MakeSettingPacket(kSettingLiftHeight, std::uint8_t(s.liftHeight));
}

void ApplyPointerOptions(IPointerSettings& pointer, const DeviceSettings& s) {
    pointer.SetMouse(s.pointerPrecision == 1 ? std::array<int, 3>{6, 10, 1} : std::array<int, 3>{0, 0, 0});
    // Windows takes 1..20; a damaged profile must not stop the pointer (0)
    // or hand Windows a value it never gives out.
    pointer.SetMouseSpeed(std::clamp(std::int32_t(s.pointerSpeed.get()), std::int32_t(kPointerSpeedSetting.minimum),
                                     std::int32_t(kPointerSpeedSetting.maximum)));
}

void CSettingsWriter::Step(bool showProgress, int position, const std::function<void()>& alongside) {
    if (!showProgress) {
        if (alongside) alongside();
        return;
    }
    // Repainting the progress and work that is no request of the mouse take
    // their time out of the pause, not on top of it.
    link_.Pauses().PauseAround(kProgressPauseMs, [&] {
        progress_.SetPosition(position);
        if (alongside) alongside();
    });
}

int CSettingsWriter::Fail(bool showProgress) {
    if (showProgress) progress_.Close();
    return 0;
}

ButtonCodes CSettingsWriter::SendButtonPass(const DeviceSettings& s, bool showProgress) {
    const ConfigInfo& config = profiles_.Config();
    int current = profiles_.CurrentProfile();
    ButtonCodes codes{};
    unsigned slot = 1;
    for (int i = 0; i < kButtonCount; ++i) {
        auto showPosition = [&] {
            if (showProgress) progress_.SetPosition(4 * i);
        };
        const ButtonBinding& binding = s.bindings[i];
        if (binding.type == FunctionType::Macro) {
            showPosition();
            std::uint32_t id = current >= 0 ? config.profiles[current].macroIds[i].get() : 0;
            std::optional<MacroRecord> macro = LoadMacro(registry_, id);
            // A macro that cannot be loaded leaves the slot 0, like a type
            // without a device code, and uses no macro slot.
            codes[i] = 0;
            if (macro) {
                std::size_t entries = WriteMacroToDevice(link_, slot, &*macro);
                link_.Pauses().Pause(kButtonPauseMs);
                codes[i] = MacroDeviceCode(slot, entries);
                ++slot;
            }
        } else {
            codes[i] = DeviceCodeForBinding(binding);
            // Nothing is sent for a plain function here: its repaint can take
            // its time out of the pause.
            if (codes[i])
                link_.Pauses().PauseAround(kButtonPauseMs, showPosition);
            else
                showPosition();
            continue;
        }
        link_.Pauses().Pause(kButtonPauseMs);
    }
    return codes;
}

bool CSettingsWriter::SendButtonTable() {
    if (!link_.HasDevice()) return false;
    SettingPacket header = ButtonTablePacket();
    if (!link_.SendSettingPacket(&header)) return false;
    link_.Pauses().Pause(kAnnouncePauseMs);
    return link_.SendDataChunks(table_.data(), table_.size());
}

// The lighting and the report interval are best-effort: their results are not checked.
void CSettingsWriter::SendIfOpen(const SettingPacket& packet) {
    if (link_.HasDevice()) link_.SendSettingPacket(&packet);
}

void CSettingsWriter::SendDpiTable(const DeviceSettings& s) {
    DpiTable dpi = BuildDpiTable(s);
    SettingPacket header = DpiTablePacket();
    if (link_.HasDevice() && link_.SendSettingPacket(&header)) {
        link_.Pauses().Pause(kAnnouncePauseMs);
        if (link_.HasDevice()) link_.SendDataBlock(dpi.data(), dpi.size());
    }
}

bool CSettingsWriter::SendRequired(const SettingPacket& packet) {
    return link_.HasDevice() && link_.SendSettingPacket(&packet);
}

int CSettingsWriter::WriteSettingsToDevice(bool showProgress, const std::function<void(const ProfileNotices&)>& tell) {
    notices_.clear();
    // A record without the settings magic is not a profile: sent, it would
    // unbind every button of the mouse, left click included.
    if (profiles_.Settings().magic != kSettingsMagic) return 0;
    if (!IsMousePresent(link_.Device())) return 0;
    link_.ReopenLostDevice();  // a device left closed by an earlier, interrupted write
    const DeviceSettings& s = profiles_.Settings();

    if (showProgress) {
        progress_.Open();
        progress_.SetPosition(0);
        progress_.SetPosition(10);
    }

    table_ = BuildButtonTable(SendButtonPass(s, showProgress));
    if (!SendButtonTable()) return Fail(showProgress);
    Step(showProgress, 40);
    SendIfOpen(LightingColourPacket(s));
    Step(showProgress, 50);
    SendIfOpen(LightingEffectPacket(s));
    Step(showProgress, 60);
    SendDpiTable(s);
    Step(showProgress, 70);
    SendIfOpen(ReportIntervalPacket(s));
    Step(showProgress, 80);
    if (!SendRequired(LiftHeightPacket(s))) return Fail(showProgress);
    Step(showProgress, 90, [&] { ApplyPointerOptions(pointer_, s); });
    Step(showProgress, 95, [&] {
        profiles_.SaveConfigEntry(profiles_.CurrentProfile());
        profiles_.SaveProfileFile(notices_);
        if (tell && !notices_.empty()) tell(notices_);
    });

    if (showProgress) {
        link_.Pauses().PauseAround(kFinalPauseMs, [&] { progress_.SetPosition(100); });
        progress_.Close();
    }
    return 1;
}
