#include "tools/ToolFiles.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/Utf8.h"
#include "platform/fake/MemoryRegistry.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win/Win32Registry.h"
#endif

namespace fs = std::filesystem;

namespace {

fs::path HostPath(const std::u16string& path) {
#ifdef _WIN32
    return fs::path(std::wstring(path.begin(), path.end()));
#else
    // As the profile-files port takes them: a Windows path's backslashes are slashes here.
    std::string host = ToUtf8(path);
    std::replace(host.begin(), host.end(), '\\', '/');
    return fs::path(host);
#endif
}

std::u16string PortPath(const fs::path& path) {
#ifdef _WIN32
    std::wstring wide = path.wstring();
    return std::u16string(wide.begin(), wide.end());
#else
    return FromUtf8(path.string());
#endif
}

}  // namespace

std::u16string ToolPath(const std::string& path) { return FromUtf8(path); }

std::string FileProblemText(const std::u16string& path, FileStatus status) {
    // Ours, then the system's words for the same reason.
    auto text = [&](const char* why, std::errc code) {
        return ToUtf8(path) + ": " + why + " (" + std::make_error_code(code).message() + ")";
    };
    std::error_code error;
    fs::path host = HostPath(path);
    if (fs::is_directory(host, error)) return text("it is a folder, not a file", std::errc::is_a_directory);
    fs::path parent = host.parent_path();
    if (!parent.empty() && !fs::is_directory(parent, error))
        return text("its folder does not exist", std::errc::no_such_file_or_directory);
    switch (status) {
    case FileStatus::NotFound: return text("no such file", std::errc::no_such_file_or_directory);
    case FileStatus::AccessDenied: return text("access denied", std::errc::permission_denied);
    default: return text("it cannot be read or written", std::errc::io_error);
    }
}

bool ReadToolFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes, std::string& problem) {
    std::u16string port = ToolPath(path);
    FileStatus status = SystemProfileFiles().Read(port, limit, bytes);
    if (status == FileStatus::Ok) {
        // A folder is no file, whatever an adapter makes of it.
        std::error_code error;
        if (!bytes.empty() || !fs::is_directory(HostPath(port), error)) return true;
        status = FileStatus::Failed;
    }
    problem = "cannot read " + FileProblemText(port, status);
    return false;
}

bool WriteToolFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& problem) {
    std::u16string port = ToolPath(path);
    FileStatus status = SystemProfileFiles().WriteWhole(port, bytes);
    if (status == FileStatus::Ok) return true;
    problem = "cannot write " + FileProblemText(port, status);
    return false;
}

std::unique_ptr<CFolderRegistry> OpenMacroFolder(const std::string& folder, std::string& problem) {
    std::u16string port = ToolPath(folder);
    std::error_code error;
    std::vector<std::u16string> names;
    fs::directory_iterator it(HostPath(port), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error))
        names.push_back(PortPath(it->path().filename()));
    if (error) {
        problem = "cannot read the folder " + folder + ": " + error.message();
        return nullptr;
    }
    auto remove = [](const std::u16string& path) {
        std::error_code removed;
        return fs::remove(HostPath(path), removed) && !removed;
    };
    return std::make_unique<CFolderRegistry>(SystemProfileFiles(), port, names, remove);
}

std::string FolderProblem(const CFolderRegistry& registry) {
    if (!registry.LastProblem()) return "";
    return FileProblemText(registry.LastProblem()->path, registry.LastProblem()->status);
}

bool CheckFilePlace(const std::string& path, std::string& problem) {
    std::u16string port = ToolPath(path);
    std::error_code error;
    fs::path host = HostPath(port);
    fs::path parent = host.parent_path();
    if (!fs::is_directory(host, error) && (parent.empty() || fs::is_directory(parent, error))) return true;
    problem = "cannot write " + FileProblemText(port, FileStatus::Failed);
    return false;
}

std::u16string FileNameOf(const std::string& path) {
    std::size_t slash = path.find_last_of("\\/");
    return ToolPath(slash == std::string::npos ? path : path.substr(slash + 1));
}

std::string CommandStore::Detail() const {
    std::string why = folder ? FolderProblem(*folder) : std::string();
    return why.empty() ? why : " (" + why + ")";
}

bool OpenStore(const std::string& dir, CommandStore& store, std::string& problem) {
    if (!dir.empty()) {
        std::unique_ptr<CFolderRegistry> folder = OpenMacroFolder(dir, problem);
        if (!folder) return false;
        store.folder = folder.get();
        store.owned = std::move(folder);
        return true;
    }
#ifdef _WIN32
    store.owned = std::make_unique<CWin32Registry>();
#else
    store.owned = std::make_unique<CMemoryRegistry>();
    store.keepsMacros = false;
#endif
    return true;
}

bool TakeStoreOption(std::span<char* const>& args, std::string& dir) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (std::strcmp(args[i], "--store") != 0 && std::strcmp(args[i], "--macros") != 0) continue;
        if (i + 2 != args.size() || !dir.empty()) return false;
        dir = args[i + 1];
        args = args.first(i);
        return true;
    }
    return true;
}

bool RemoveToolFile(const std::u16string& path, std::string& problem) {
    std::error_code error;
    if (fs::remove(HostPath(path), error) || !error) return true;
    problem = "cannot remove " + ToUtf8(path) + ": " + error.message();
    return false;
}

std::string ExecutableFolder() {
    std::error_code error;
#ifdef _WIN32
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()))) == path.size())
        path.resize(path.size() * 2);
    if (length == 0) return "";
    path.resize(length);
    fs::path self(path);
#else
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return "";
#endif
    return ToUtf8(PortPath(self.parent_path())) + char(fs::path::preferred_separator);
}
