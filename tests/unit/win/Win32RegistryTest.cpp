// The registry contract and the macro store against the real registry (Wine
// has a real HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER: the program keeps its
// settings in the first and what it tells each user once in the second).
// Each test works below a key of its own.
#include <windows.h>

#include <utility>

#include "RegistryContract.h"
#include "platform/win/ScopedHandles.h"
#include "platform/win/Win32Registry.h"

namespace {

class CTestRegistry : public CWin32Registry {
public:
    CTestRegistry(HKEY hive, CScopedKey root, std::wstring path)
        : CWin32Registry(root.Get()), hive_(hive), root_(std::move(root)), path_(std::move(path)) {}
    ~CTestRegistry() override {
        root_.Reset();  // closed before its tree is deleted
        ::RegDeleteTreeW(hive_, path_.c_str());
    }

private:
    HKEY hive_;
    CScopedKey root_;
    std::wstring path_;
};

std::unique_ptr<IRegistry> MakeTestRegistryIn(HKEY hive) {
    static int counter = 0;
    std::wstring path =
        L"Software\\Q7TMouseTests\\" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
    CScopedKey root;
    if (::RegCreateKeyExW(hive, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, root.Out(), nullptr) !=
        ERROR_SUCCESS)
        return nullptr;
    return std::make_unique<CTestRegistry>(hive, std::move(root), path);
}

std::unique_ptr<IRegistry> MakeTestRegistry() { return MakeTestRegistryIn(HKEY_LOCAL_MACHINE); }
std::unique_ptr<IRegistry> MakeUserTestRegistry() { return MakeTestRegistryIn(HKEY_CURRENT_USER); }

INSTANTIATE_TEST_SUITE_P(Win32, RegistryContractTest,
                         ::testing::Values(RegistryFactory{"Win32", MakeTestRegistry},
                                           RegistryFactory{"Win32User", MakeUserTestRegistry}),
                         RegistryName);
INSTANTIATE_TEST_SUITE_P(Win32, MacroStoreContractTest, ::testing::Values(RegistryFactory{"Win32", MakeTestRegistry}),
                         RegistryName);

TEST(Win32Registry, TestRootsAreAvailable) {
    ASSERT_NE(MakeTestRegistry(), nullptr);
    ASSERT_NE(MakeUserTestRegistry(), nullptr);
}

// The program's own user registry: the default root is the machine's, the
// user's is asked for by name, and the two do not see each other's values.
TEST(Win32Registry, TheUserRootIsNotTheMachineRoot) {
    const std::wstring path = L"Software\\Q7TMouseTests\\roots-" + std::to_wstring(::GetCurrentProcessId());
    CWin32Registry user(HKEY_CURRENT_USER), machine;
    RegKey key = kNoRegKey;
    bool created = false;
    const std::u16string path16(path.begin(), path.end());
    ASSERT_EQ(user.CreateKey(path16, kKeyRead | kKeyWrite, key, created), kRegOk);
    const std::uint8_t one[4] = {1, 0, 0, 0};
    EXPECT_EQ(user.SetValue(key, u"Told", kRegDword, one, 4), kRegOk);
    user.CloseKey(key);
    EXPECT_EQ(machine.OpenKey(path16, kKeyRead, key), kRegNotFound);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
}

}  // namespace
