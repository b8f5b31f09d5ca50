#include "app/ForegroundSwitch.h"

#include "device/ProfileStore.h"
#include "platform/ByteOrder.h"

namespace {

// Upper case as the file system folds it, for the letters of the Latin-1,
// Latin Extended-A, Greek and Cyrillic blocks that have a simple pair.
char16_t FoldCase(char16_t c) {
    if (c >= u'a' && c <= u'z') return char16_t(c - 0x20);
    if (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) return char16_t(c - 0x20);
    if (c == 0x00FF) return 0x0178;
    if (c >= 0x0100 && c <= 0x017F) {
        // Pairs alternate: even upper, odd lower, except the 0x0139..0x0148 and
        // 0x0179..0x017E runs, where odd is upper.
        const bool oddUpper = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
        if (c == 0x0130 || c == 0x0131 || c == 0x0138 || c == 0x0149 || c == 0x017F) return c;
        const bool lower = oddUpper ? (c % 2 == 0) : (c % 2 == 1);
        return lower ? char16_t(c - 1) : c;
    }
    if (c >= 0x03B1 && c <= 0x03C9 && c != 0x03C2) return char16_t(c - 0x20);
    if (c >= 0x0430 && c <= 0x044F) return char16_t(c - 0x20);
    if (c >= 0x0450 && c <= 0x045F) return char16_t(c - 0x50);
    return c;
}

}  // namespace

bool SameProgramName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

bool IsSwitchCandidate(const ProfileEntry& entry) {
    return entry.magic == kProfileEntryMagic && entry.autoSwitch != 0 && entry.programName[0] != 0;
}

namespace {

// The first candidate in table order that lists the program.
std::optional<int> ListingEntry(const ConfigInfo& config, std::u16string_view foregroundName) {
    for (int i = 0; i < kProfileCount; ++i) {
        const ProfileEntry& entry = config.profiles[i];
        if (IsSwitchCandidate(entry) && SameProgramName(foregroundName, GetTextField(entry.programName))) return i;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> ProfileToSwitchTo(const ConfigInfo& config, int current, std::u16string_view foregroundName,
                                     bool dialogOpen) {
    if (dialogOpen) return std::nullopt;
    // The first match ends the scan, whether or not it is current.
    std::optional<int> entry = ListingEntry(config, foregroundName);
    if (!entry || *entry == current) return std::nullopt;
    return entry;
}

std::optional<int> ProfileForTick(const ConfigInfo& config, int current, std::u16string_view foregroundName,
                                  bool blocked, std::optional<int> fallback, SwitchMemory& memory) {
    if (ListingEntry(config, foregroundName)) {
        memory.listedInFront = true;
        return ProfileToSwitchTo(config, current, foregroundName, blocked);
    }
    if (!memory.listedInFront) return std::nullopt;
    if (!fallback) {
        memory.listedInFront = false;
        return std::nullopt;
    }
    if (blocked) return std::nullopt;
    memory.listedInFront = false;
    if (*fallback < 0 || *fallback >= kProfileCount || *fallback == current) return std::nullopt;
    return fallback;
}

std::optional<int> LoadFallbackProfile(IRegistry& registry) {
    CScopedRegKey key(registry);
    if (registry.OpenKey(kSettingsKey, kKeyRead, key.Out()) != kRegOk) return std::nullopt;
    std::uint8_t value[4] = {};
    std::uint32_t type = 0, size = sizeof value;
    if (registry.QueryValue(key.Get(), kFallbackProfileValue, type, value, size) != kRegOk) return std::nullopt;
    if (type != kRegDword || size != sizeof value) return std::nullopt;
    const std::uint32_t number = value[0] | value[1] << 8 | value[2] << 16 | std::uint32_t(value[3]) << 24;
    if (number < 1 || number > std::uint32_t(kProfileCount)) return std::nullopt;
    return int(number) - 1;
}

bool StoreFallbackProfile(IRegistry& registry, std::optional<int> profile) {
    CScopedRegKey key(registry);
    bool created = false;
    if (registry.CreateKey(kSettingsKey, kKeyRead | kKeySetValue, key.Out(), created) != kRegOk) return false;
    const bool on = profile && *profile >= 0 && *profile < kProfileCount;
    const std::uint8_t value[4] = {std::uint8_t(on ? *profile + 1 : 0), 0, 0, 0};  // REG_DWORD is little-endian
    return registry.SetValue(key.Get(), kFallbackProfileValue, kRegDword, value, sizeof value) == kRegOk;
}
