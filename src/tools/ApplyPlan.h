// The dry run of an Apply: what writing a profile into the mouse would send,
// step by step, computed on the recording fakes without any device.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "device/ProfileStore.h"
#include "platform/Registry.h"

struct ApplyPlanInput {
    std::vector<std::uint8_t> profileFile;  // the profile file's bytes
    std::map<std::uint32_t, std::vector<std::uint8_t>> macros;  // stored macro records by identifier
    std::optional<std::vector<std::uint8_t>> configInfo;  // the profile table, when known
};

struct ApplyPlan {
    bool valid = false;  // false: the file is not a profile (wrong magic)
    int result = 0;  // what the write returned
    int profileIndex = 0;  // the profile table entry whose macro identifiers were used
    // The fields the program resets when it loads the profile, as it does
    // before an Apply: "reset report-rate: 99 -> 1", one a field.
    std::vector<std::string> resets;
    std::vector<std::string> lines;  // "progress N", "sleep MS", "setting HEX16", "data HEX"
};

// The entry of the profile table that is current: the first one marked
// active, else profile 1. The profile is loaded as the program loads it:
// a field outside what the mouse or Windows take is reset to its default.
ApplyPlan PlanApply(const ApplyPlanInput& input);

// The stored macros and the profile table of a registry (a folder of
// records, tools/FolderRegistry.h), as the plan reads them; false when the
// table is there but does not read.
bool ReadPlanStore(IRegistry& registry, ApplyPlanInput& input);
