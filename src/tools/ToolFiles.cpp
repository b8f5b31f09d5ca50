#include "tools/ToolFiles.h"

#include <filesystem>
#include <system_error>

#include "platform/Utf8.h"

namespace fs = std::filesystem;

namespace {

fs::path HostPath(const std::u16string& path) {
#ifdef _WIN32
    return fs::path(std::wstring(path.begin(), path.end()));
#else
    return fs::path(ToUtf8(path));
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
    std::string out = ToUtf8(path) + ": ";
    std::error_code error;
    fs::path host = HostPath(path);
    if (fs::is_directory(host, error)) return out + "it is a folder, not a file";
    fs::path parent = host.parent_path();
    if (!parent.empty() && !fs::is_directory(parent, error)) return out + "its folder does not exist";
    switch (status) {
    case FileStatus::NotFound: return out + "no such file";
    case FileStatus::AccessDenied: return out + "access denied";
    default: return out + "it cannot be read or written";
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
