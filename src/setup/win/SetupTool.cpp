// SetupTool.exe: what the installer asks of Windows beyond copying files. It
// runs elevated from the installer's temporary folder and never ships beside
// the program. Exit code 0 when done, 1 when Windows refused (said on stderr),
// 2 for a usage error.
//
//   SetupTool grant-folder PATH   Users may modify PATH and what is made in it
//   SetupTool grant-key SUBKEY    Users may modify HKLM\SUBKEY and its subkeys
//                                 (64-bit view, made when missing)
//   SetupTool close               ends the running program: its window is asked
//                                 to close, as its own exit would; the files can
//                                 be replaced once the process is gone
//   SetupTool rights-folder PATH  the DACL of PATH in SDDL, for the tests
//   SetupTool rights-key SUBKEY   the DACL of HKLM\SUBKEY in SDDL, for the tests
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <cstdio>
#include <span>
#include <string>

#include "platform/SharedNames.h"
#include "platform/win/ScopedHandles.h"
#include "platform/win/WideText.h"
#include "setup/AccessRights.h"

namespace {

// The program ends on WM_CLOSE unless a modal dialog of its own is open; it
// is then ended, since files in use cannot be replaced.
constexpr DWORD kCloseWaitMs = 10000;
constexpr DWORD kTerminateWaitMs = 5000;
constexpr int kCloseAttempts = 5;  // a second instance handing over may show a window once more

int Fail(const char* what, DWORD error) {
    std::fprintf(stderr, "SetupTool: %s failed (error %lu)\n", what, static_cast<unsigned long>(error));
    return 1;
}

std::span<const std::uint8_t> AclBytes(const ACL* acl) {
    return {reinterpret_cast<const std::uint8_t*>(acl), acl->AclSize};
}

int GrantFolder(const wchar_t* path) {
    if (!CreateDirectoryW(path, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return Fail("CreateDirectory", GetLastError());
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    DWORD error =
        GetNamedSecurityInfoW(path, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr, &sd);
    if (error != ERROR_SUCCESS) return Fail("GetNamedSecurityInfo", error);
    const CScopedLocal owner(sd);
    if (!dacl) return 0;
    auto acl = WithGrant(AclBytes(dacl), ProfileFolderGrant());
    if (!acl) return Fail("reading the folder's DACL", ERROR_INVALID_ACL);
    // Unprotected: the entries inherited from the folders above stay as Windows keeps them.
    error = SetNamedSecurityInfoW(const_cast<wchar_t*>(path), SE_FILE_OBJECT,
                                  DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                  reinterpret_cast<PACL>(acl->data()), nullptr);
    return error == ERROR_SUCCESS ? 0 : Fail("SetNamedSecurityInfo", error);
}

CScopedKey OpenKey(const wchar_t* subkey, REGSAM access) {
    CScopedKey key;
    const LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, subkey, 0, nullptr, 0, access | KEY_WOW64_64KEY, nullptr,
                                           key.Out(), nullptr);
    if (status != ERROR_SUCCESS) SetLastError(static_cast<DWORD>(status));
    return key;
}

int GrantKey(const wchar_t* subkey) {
    CScopedKey key = OpenKey(subkey, READ_CONTROL | WRITE_DAC);
    if (!key) return Fail("RegCreateKeyEx", GetLastError());
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    DWORD error =
        GetSecurityInfo(key.Get(), SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr, &sd);
    if (error != ERROR_SUCCESS) return Fail("GetSecurityInfo", error);
    const CScopedLocal owner(sd);
    if (!dacl) return 0;
    auto acl = WithGrant(AclBytes(dacl), RegistryKeyGrant());
    if (!acl) return Fail("reading the key's DACL", ERROR_INVALID_ACL);
    // Windows hands the inheritable entry on to the subkeys that exist (the macros of an earlier install).
    error =
        SetSecurityInfo(key.Get(), SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION,
                        nullptr, nullptr, reinterpret_cast<PACL>(acl->data()), nullptr);
    return error == ERROR_SUCCESS ? 0 : Fail("SetSecurityInfo", error);
}

int CloseProgram() {
    for (int attempt = 0; attempt < kCloseAttempts; ++attempt) {
        HWND window = FindWindowW(nullptr, WidePtr(kMainWindowTitle));
        if (!window) return 0;
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        CScopedHandle process(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId));
        PostMessageW(window, WM_CLOSE, 0, 0);
        if (!process) continue;
        if (WaitForSingleObject(process.Get(), kCloseWaitMs) == WAIT_TIMEOUT) {
            TerminateProcess(process.Get(), 1);
            WaitForSingleObject(process.Get(), kTerminateWaitMs);
        }
    }
    return FindWindowW(nullptr, WidePtr(kMainWindowTitle)) ? Fail("closing the program", ERROR_TIMEOUT) : 0;
}

int PrintSddl(PSECURITY_DESCRIPTOR sd) {
    wchar_t* text = nullptr;
    if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(sd, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text,
                                                              nullptr))
        return Fail("ConvertSecurityDescriptorToStringSecurityDescriptor", GetLastError());
    const CScopedLocal owner(text);
    // SDDL is ASCII.
    for (const wchar_t* c = text; *c; ++c) std::putchar(static_cast<char>(*c));
    std::putchar('\n');
    return 0;
}

int FolderRights(const wchar_t* path) {
    PSECURITY_DESCRIPTOR sd = nullptr;
    const DWORD error =
        GetNamedSecurityInfoW(path, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr, nullptr, &sd);
    if (error != ERROR_SUCCESS) return Fail("GetNamedSecurityInfo", error);
    const CScopedLocal owner(sd);
    return PrintSddl(sd);
}

int KeyRights(const wchar_t* subkey) {
    CScopedKey key;
    const LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, subkey, 0, READ_CONTROL | KEY_WOW64_64KEY, key.Out());
    if (status != ERROR_SUCCESS) return Fail("RegOpenKeyEx", static_cast<DWORD>(status));
    PSECURITY_DESCRIPTOR sd = nullptr;
    const DWORD error =
        GetSecurityInfo(key.Get(), SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr, nullptr, &sd);
    if (error != ERROR_SUCCESS) return Fail("GetSecurityInfo", error);
    const CScopedLocal owner(sd);
    return PrintSddl(sd);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (argc == 2 && command == L"close") return CloseProgram();
    if (argc == 3 && command == L"grant-folder") return GrantFolder(argv[2]);
    if (argc == 3 && command == L"grant-key") return GrantKey(argv[2]);
    if (argc == 3 && command == L"rights-folder") return FolderRights(argv[2]);
    if (argc == 3 && command == L"rights-key") return KeyRights(argv[2]);
    std::fprintf(stderr,
                 "usage: SetupTool close | grant-folder PATH | grant-key SUBKEY | rights-folder PATH | "
                 "rights-key SUBKEY\n");
    return 2;
}
