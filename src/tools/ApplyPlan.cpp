#include "tools/ApplyPlan.h"

#include <cstring>
#include <memory>

#include "device/ProfileStore.h"
#include "device/ProtocolTrace.h"
#include "device/SettingsTable.h"
#include "device/WriteSequence.h"
#include "macros/MacroStore.h"
#include "platform/TextLines.h"
#include "platform/Utf8.h"
#include "platform/fake/FakeDriverDevice.h"
#include "platform/fake/MemoryProfileFiles.h"
#include "platform/fake/MemoryRegistry.h"
#include "platform/fake/Recording.h"
#include "profiles/ProfileTransfer.h"

namespace {

// A setting's stored value as the plan shows it; the DPI levels all three.
std::string Values(const Setting& setting, const DeviceSettings& s) {
    if (setting.field) return std::to_string((s.*setting.field).get());
    std::string out;
    for (const LE32& level : s.dpiLevels) {
        if (!out.empty()) out += ' ';
        out += std::to_string(level.get());
    }
    return out;
}

}  // namespace

ApplyPlan PlanApply(const ApplyPlanInput& input) {
    ApplyPlan plan;
    auto settings = std::make_unique<DeviceSettings>();
    auto config = std::make_unique<ConfigInfo>();
    std::uint8_t trailing = 0;
    DecodeProfileFile(input.profileFile, *settings, trailing);
    if (settings->magic != kSettingsMagic) return plan;
    plan.valid = true;
    auto defaults = std::make_unique<DeviceSettings>();
    ResetToDefaults(*defaults);
    for (const Setting* setting : OutOfRangeSettings(*settings)) {
        std::string line = "reset ";
        line.append(setting->word).append(": ").append(Values(*setting, *settings));
        line.append(" -> ").append(Values(*setting, *defaults));
        plan.resets.push_back(std::move(line));
    }
    ResetOutOfRangeFields(*settings);

    std::memset(config.get(), 0, sizeof *config);
    if (input.configInfo) DecodeConfigInfo(*input.configInfo, *config);
    for (int i = 0; i < kProfileCount; ++i) {
        const ProfileEntry& e = config->profiles[i];
        if (e.magic == kProfileEntryMagic && e.active != 0) {
            plan.profileIndex = i;
            break;
        }
    }

    CMemoryRegistry registry;
    for (const auto& [id, bytes] : input.macros) registry.PutValue(MacroKeyPath(id), u"", kRegBinary, bytes);
    CMemoryProfileFiles files;
    CProfileStore store(*settings, *config, registry, files, u"C:\\");
    store.SetCurrentProfile(plan.profileIndex);

    ProtocolLog log;
    CFakeDriverDevice device(log);
    CRecordingPauses pauses(log);
    CDriverLink link(device, pauses);
    link.OpenDriverDevice();
    log.clear();  // the device is open before any Apply
    CRecordingPointerSettings pointer;
    CRecordingProgress progress(log);
    CSettingsWriter writer(link, registry, pointer, progress, store);
    plan.result = writer.WriteSettingsToDevice(true);

    for (const ProtocolStep& step : log) {
        if (step.kind == ProtocolStep::ProgressOpened || step.kind == ProtocolStep::ProgressClosed) continue;
        plan.lines.push_back(DescribeStep(step));
    }
    return plan;
}

bool ReadPlanStore(IRegistry& registry, ApplyPlanInput& input) {
    CScopedRegKey base(registry);
    std::u16string basePath(kMacroBaseKey);
    basePath.pop_back();
    if (registry.OpenKey(basePath, kMacroKeyAccess, base.Out()) == kRegOk) {
        std::u16string name;
        for (std::uint32_t i = 0; registry.EnumKey(base.Get(), i, name) == kRegOk; ++i) {
            std::optional<std::uint32_t> id = ReadHex(ToUtf8(name));
            if (!id) continue;
            if (std::optional<MacroRecord> record = LoadMacro(registry, *id)) input.macros[*id] = record->Bytes();
        }
    }
    auto table = std::make_unique<ConfigInfo>();
    switch (ReadProfileTable(registry, *table)) {
    case ProfileTableRead::CannotRead: return false;
    case ProfileTableRead::Missing: input.configInfo.reset(); return true;
    case ProfileTableRead::Ok: break;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(table.get());
    input.configInfo = std::vector<std::uint8_t>(bytes, bytes + sizeof *table);
    return true;
}
