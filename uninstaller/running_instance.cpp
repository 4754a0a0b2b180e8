#include "uninstaller/running_instance.hpp"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <optional>

#include "catalogue/launch_items.hpp"

namespace velmora {
namespace {

std::optional<std::string> executableOf(pid_t pid) {
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    std::string target(4096, '\0');
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
        return std::nullopt;
    }
    target.resize(static_cast<std::size_t>(length));
    return target;
}

bool ownedByThisUser(pid_t pid) {
    struct stat info {};
    const std::string folder = "/proc/" + std::to_string(pid);
    return ::stat(folder.c_str(), &info) == 0 && info.st_uid == ::getuid();
}

FileDescriptor openProcess(pid_t pid) {
    return FileDescriptor(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
}

}  // namespace

bool RunningInstance::terminate() const {
    if (!process_) {
        return false;
    }
    // The number may belong to a new process by now; then the check below sees that one, but
    // the signal goes through the descriptor to the listed process, which has ended: it fails.
    if (!ownedByThisUser(pid_) || executableOf(pid_) != executable_) {
        return false;
    }
    return ::syscall(SYS_pidfd_send_signal, process_.get(), SIGTERM, nullptr, 0) == 0;
}

std::vector<std::shared_ptr<RunningInstance>> listRunningInstances(
    const CatalogueEnvironment& environment, const InstalledApp& app) {
    std::vector<std::shared_ptr<RunningInstance>> instances;
    for (const RunningApplication& running : AppCatalog::runningInstances(environment, app)) {
        FileDescriptor process = openProcess(running.processIdentifier);
        // Taken after the listing: the process must still run what was listed.
        if (!process || executableOf(running.processIdentifier) != running.executable) {
            continue;
        }
        instances.push_back(std::make_shared<RunningInstance>(
            running.processIdentifier, running.executable, std::move(process)));
    }
    return instances;
}

}  // namespace velmora
