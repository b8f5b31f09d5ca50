// The registry values the program reads at start, of any type and length:
// "ConfigInfo", "DefaultSetting" (read for a Profile1.cfg that cannot be
// written) and a macro bound in the table, with profile files of any bytes.
// Start-up, every profile switch, a save and an Apply must neither crash nor
// read outside a value, and must always leave a valid profile being edited.
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "device/ProfileStore.h"
#include "device/SettingsTable.h"
#include "device/WriteSequence.h"
#include "macros/MacroStore.h"
#include "platform/fake/FakeDriverDevice.h"
#include "platform/fake/MemoryProfileFiles.h"
#include "platform/fake/MemoryRegistry.h"
#include "platform/fake/Recording.h"

namespace {

std::uint32_t TypeOf(std::uint8_t choice) {
    static const std::uint32_t kTypes[] = {kRegBinary, kRegBinary, kRegSz, kRegDword};
    return kTypes[choice & 3];
}

// A loaded profile, with nothing in it that the mouse or Windows cannot take.
void RequireProfile(const DeviceSettings& settings) {
    if (settings.magic != kSettingsMagic) __builtin_trap();
    auto held = std::make_unique<DeviceSettings>(settings);
    if (ResetOutOfRangeFields(*held)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CFuzzInput input(data, size);
    std::uint8_t flags = input.Byte();
    CMemoryRegistry registry;
    if (flags & 0x01) registry.PutValue(kSettingsKey, u"ConfigInfo", TypeOf(input.Byte()), input.Bytes(input.Word16()));
    if (flags & 0x02)
        registry.PutValue(kSettingsKey, u"DefaultSetting", TypeOf(input.Byte()), input.Bytes(input.Word16()));
    if (flags & 0x04) registry.PutValue(kSettingsKey, u"FirstRun", TypeOf(input.Byte()), input.Bytes(input.Byte()));

    auto settings = std::make_unique<DeviceSettings>();
    auto config = std::make_unique<ConfigInfo>();
    std::memset(settings.get(), 0, sizeof *settings);
    CMemoryProfileFiles files;
    ProfileNotices notices;
    CProfileStore store(*settings, *config, registry, files, u"C:\\Q7T\\");
    for (int i = 0; i < kProfileCount; ++i) {
        std::uint8_t how = input.Byte();
        if (how & 0x01) files.files[store.ProfilePath(i)] = input.Bytes(input.Word16());
        if (how & 0x02) files.readOnly.insert(store.ProfilePath(i));
    }

    store.EnsureFirstRunValue();
    store.LoadConfigInfo(notices);
    RequireProfile(*settings);
    if (store.CurrentProfile() < 0 || store.CurrentProfile() >= kProfileCount) __builtin_trap();

    // A macro of any bytes under the identifier the table binds to the left button.
    std::uint32_t macroId = config->profiles[store.CurrentProfile()].macroIds[0].get();
    registry.PutValue(MacroKeyPath(macroId), u"", TypeOf(input.Byte()), input.Bytes(input.Word16()));
    settings->bindings[0].type = input.Byte();

    ProtocolLog log;
    CFakeDriverDevice device(log);
    CRecordingPauses pauses(log);
    CDriverLink link(device, pauses);
    link.OpenDriverDevice();
    CRecordingPointerSettings pointer;
    CRecordingProgress progress(log);
    CSettingsWriter writer(link, registry, pointer, progress, store);
    writer.WriteSettingsToDevice(false);
    for (int speed : pointer.speeds)
        if (!SettingTakes(kPointerSpeedSetting, std::uint32_t(speed))) __builtin_trap();

    for (int i = 0; i < kProfileCount; ++i) {
        store.SwitchProfile(int(input.Byte() % kProfileCount), false, notices);
        RequireProfile(*settings);
        store.SaveProfileFile(notices);
    }
    return 0;
}
