#include "ProfileFilesContract.h"

namespace {

TEST_P(ProfileFilesContractTest, MissingFilesAndFolders) {
    std::vector<std::uint8_t> bytes{1};
    EXPECT_EQ(files->Read(PathOf("Profile1.cfg"), 10, bytes), FileStatus::NotFound);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(files->Read(PathOf("Profile/Profile1.cfg"), 10, bytes), FileStatus::NotFound);
    EXPECT_EQ(files->OpenExisting(PathOf("Profile1.cfg")), FileStatus::NotFound);
    EXPECT_EQ(files->OpenExisting(PathOf("Profile/Profile1.cfg")), FileStatus::NotFound);
    EXPECT_NE(files->WriteWhole(PathOf("Profile/Profile1.cfg"), bytes), FileStatus::Ok);
}

TEST_P(ProfileFilesContractTest, CreateReadAndReplace) {
    EXPECT_EQ(files->CreateFolder(PathOf("Profile")), FileStatus::Ok);
    EXPECT_EQ(files->CreateFolder(PathOf("Profile")), FileStatus::Ok);  // exists already: fine
    std::vector<std::uint8_t> first(22589, 0xAB), second(22589, 0x5C);
    ASSERT_EQ(files->WriteWhole(PathOf("Profile/Profile1.cfg"), first), FileStatus::Ok);
    EXPECT_EQ(files->OpenExisting(PathOf("Profile/Profile1.cfg")), FileStatus::Ok);
    std::vector<std::uint8_t> read;
    ASSERT_EQ(files->Read(PathOf("Profile/Profile1.cfg"), 22589, read), FileStatus::Ok);
    EXPECT_EQ(read, first);
    ASSERT_EQ(files->Read(PathOf("Profile/Profile1.cfg"), 100, read), FileStatus::Ok);
    EXPECT_EQ(read.size(), 100u);

    ASSERT_EQ(files->WriteWhole(PathOf("Profile/Profile1.cfg"), second), FileStatus::Ok);
    EXPECT_EQ(Contents("Profile/Profile1.cfg"), second);
    if (!OnDisk()) return;
    // Nothing but the profile is left in the folder.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(NativeOf("Profile")))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"Profile1.cfg"}));
}

TEST_P(ProfileFilesContractTest, FailedSaveLeavesTheOriginalWhole) {
    std::vector<std::uint8_t> original(22589, 0x11), update(22589, 0x22);
    ASSERT_EQ(files->WriteWhole(PathOf("Profile1.cfg"), original), FileStatus::Ok);
    BreakNextWrite("Profile1.cfg");
    EXPECT_NE(files->WriteWhole(PathOf("Profile1.cfg"), update), FileStatus::Ok);
    EXPECT_EQ(Contents("Profile1.cfg"), original);
}

INSTANTIATE_TEST_SUITE_P(Adapters, ProfileFilesContractTest,
                         ::testing::Values(FilesAdapter::System, FilesAdapter::Memory), AdapterName);

}  // namespace
