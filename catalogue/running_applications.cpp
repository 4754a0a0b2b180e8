#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "catalogue/catalogue_environment.hpp"
#include "catalogue/property_list.hpp"
#include "platform/atomic_file.hpp"
#include "platform/desktop_entry.hpp"
#include "platform/file_path.hpp"

namespace velmora {
namespace {

std::optional<pid_t> processIDFromName(std::string_view name) {
    if (name.empty() || name.size() > 9) {
        return std::nullopt;
    }
    pid_t pid = 0;
    for (char c : name) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

std::optional<std::string> readLink(const std::string& path) {
    std::string target(4096, '\0');
    while (true) {
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            return std::nullopt;
        }
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
        if (target.size() >= 1 << 20) {
            return std::nullopt;
        }
        target.resize(target.size() * 2);
    }
}

// The innermost folder named "*.app" above the executable: a helper application inside a bundle
// reports its own bundle, as the system's running-application list does.
std::optional<std::string> enclosingBundle(const std::string& executable) {
    std::size_t end = executable.rfind('/');
    while (end != std::string::npos && end > 0) {
        const std::size_t start = executable.rfind('/', end - 1);
        if (start == std::string::npos) {
            break;
        }
        const std::string_view component(executable.data() + start + 1, end - start - 1);
        if (component.size() > 4 && component.ends_with(".app")) {
            return executable.substr(0, end);
        }
        end = start;
    }
    return std::nullopt;
}

// A process's environment is small; a larger one is not searched.
constexpr std::size_t maxEnvironmentBytes = std::size_t{1024} * 1024;

// The AppImage a process was started from: its environment's APPIMAGE, which the AppImage's own
// start-up code sets to the file's path. Links in it resolved where they still resolve.
std::optional<std::string> appImageOf(const std::string& processFolder) {
    const std::optional<std::string> environment =
        readSmallFile(processFolder + "/environ", maxEnvironmentBytes);
    if (!environment) {
        return std::nullopt;
    }
    constexpr std::string_view key = "APPIMAGE=";
    std::string_view rest = *environment;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        const std::string_view variable = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (variable.starts_with(key) && variable.size() > key.size() &&
            variable[key.size()] == '/') {
            const std::string path(variable.substr(key.size()));
            return resolvedPath(path).value_or(path);
        }
    }
    return std::nullopt;
}

// The Flatpak app a process runs as: the sandbox's own description, .flatpak-info at the root
// of the process's file system view, names it in its [Application] group.
std::optional<std::string> flatpakAppOf(const std::string& processFolder) {
    constexpr std::size_t maxInfoBytes = std::size_t{64} * 1024;
    const std::optional<std::string> text =
        readSmallFile(processFolder + "/root/.flatpak-info", maxInfoBytes);
    if (!text) {
        return std::nullopt;
    }
    // The file has the desktop entry format, with [Application] as its main group.
    const std::optional<DesktopEntry> info = DesktopEntry::parse(*text, "Application");
    return info ? info->string("name") : std::nullopt;
}

class ProcRunningApplications final : public RunningApplications {
  public:
    std::vector<RunningApplication> runningApplications() const override {
        std::vector<pid_t> processes;
        if (DIR* proc = ::opendir("/proc")) {
            while (const dirent* entry = ::readdir(proc)) {
                if (auto pid = processIDFromName(entry->d_name)) {
                    processes.push_back(*pid);
                }
            }
            ::closedir(proc);
        }
        std::sort(processes.begin(), processes.end());
        const uid_t user = ::getuid();
        std::vector<RunningApplication> result;
        for (pid_t pid : processes) {
            const std::string folder = "/proc/" + std::to_string(pid);
            struct stat info {};
            if (::stat(folder.c_str(), &info) != 0 || info.st_uid != user) {
                continue;
            }
            std::optional<std::string> executable = readLink(folder + "/exe");
            if (!executable || executable->empty() || executable->front() != '/') {
                continue;
            }
            RunningApplication application;
            application.processIdentifier = pid;
            application.bundleURL = enclosingBundle(*executable);
            if (application.bundleURL) {
                if (auto info = PropertyList::readDictionary(*application.bundleURL +
                                                             "/Contents/Info.plist")) {
                    application.bundleIdentifier = info->string("CFBundleIdentifier");
                }
            }
            application.appImage = appImageOf(folder);
            application.flatpakID = flatpakAppOf(folder);
            application.executable = std::move(*executable);
            result.push_back(std::move(application));
        }
        return result;
    }
};

}  // namespace

std::shared_ptr<const RunningApplications> systemRunningApplications() {
    static const auto shared = std::make_shared<const ProcRunningApplications>();
    return shared;
}

}  // namespace velmora
