// Tests that every adapter of the profile-files port passes: the system one
// (host natively, Win32 under Wine) in a fresh temporary folder, and the
// in-memory one with its folders required.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ProfileFiles.h"
#include "platform/fake/MemoryProfileFiles.h"

enum class FilesAdapter { System, Memory };

inline std::string AdapterName(const ::testing::TestParamInfo<FilesAdapter>& info) {
    return info.param == FilesAdapter::System ? "System" : "Memory";
}

class ProfileFilesContractTest : public ::testing::TestWithParam<FilesAdapter> {
protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string unique = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
        for (char c : std::string(info->name())) unique += (c == '/' ? '-' : c);
        folder = std::filesystem::temp_directory_path() / ("q7t-files-" + unique);
        if (OnDisk()) {
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            files = &SystemProfileFiles();
        } else {
            memory = std::make_unique<CMemoryProfileFiles>();
            memory->requireFolders = true;
            memory->folders.insert(folder.u16string());
            files = memory.get();
        }
    }
    void TearDown() override {
        if (!OnDisk()) return;
        std::error_code ignored;
        std::filesystem::permissions(folder, std::filesystem::perms::all, ignored);
        std::filesystem::remove_all(folder, ignored);
    }
    bool OnDisk() const { return GetParam() == FilesAdapter::System; }
    // The next replacement of `name` fails after its temporary file was begun.
    void BreakNextWrite(const std::string& name) {
        if (OnDisk())
            std::filesystem::create_directory(NativeOf(name + ".tmp"));  // something sits where it goes
        else
            memory->failWrites = true;
    }
    // The path in the program's form: folder, backslash, name.
    std::u16string PathOf(const std::string& name) const {
        std::u16string p = folder.u16string();
        if (!p.empty() && p.back() != u'\\' && p.back() != u'/') p += u'\\';
        for (char c : name) p += c == '/' ? u'\\' : char16_t(c);
        return p;
    }
    std::filesystem::path NativeOf(const std::string& name) const { return folder / name; }
    std::vector<std::uint8_t> Contents(const std::string& name) const {
        std::vector<std::uint8_t> bytes;
        files->Read(PathOf(name), 1 << 16, bytes);  // more than any profile
        return bytes;
    }

    IProfileFiles* files = nullptr;
    std::unique_ptr<CMemoryProfileFiles> memory;
    std::filesystem::path folder;
};
