#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ProfileFiles.h"

// Files in memory, with faults to inject. Paths compare exactly.
class CMemoryProfileFiles : public IProfileFiles {
public:
    FileStatus Read(const std::u16string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) override;
    FileStatus OpenExisting(const std::u16string& path) override;
    FileStatus WriteWhole(const std::u16string& path, std::span<const std::uint8_t> bytes) override;
    FileStatus CreateFolder(const std::u16string& path) override;

    std::map<std::u16string, std::vector<std::uint8_t>> files;
    std::set<std::u16string> folders;
    // Opening these paths fails with the given reason (reads and writes).
    std::map<std::u16string, FileStatus> openFaults;
    // Read-only files: they read, but opening them for writing is denied.
    std::set<std::u16string> readOnly;
    // Writing fails after the temporary file was partly written (a full disk
    // or a crash): the original must stay as it was.
    bool failWrites = false;
    // Folders must exist before a file is written into them.
    bool requireFolders = false;
    // Only the WriteWhole of this number (1 for the first) fails, as a full
    // disk would; 0 for none. `writeCount` counts the WriteWhole calls.
    int failWriteNumber = 0;
    int writeCount = 0;
    std::vector<std::u16string> writes;  // every successful WriteWhole, in order
};
