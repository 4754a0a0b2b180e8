/*
 * Helpers for a scan that ask the system about folders, errors and descriptors, and a test for
 * paths at or below a package. Relative paths are first made absolute against the working
 * directory.
 */
#include "engine/tree/scan_parts.hpp"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "engine/tree/file_kind.hpp"
#include "platform/file_path.hpp"
#include "platform/standardized_path.hpp"

namespace velmora::detail::scan {

std::optional<FileNode::Date> dateFromNanoseconds(std::optional<std::int64_t> nanoseconds) {
    if (!nanoseconds) {
        return std::nullopt;
    }
    return FileNode::Date{std::chrono::nanoseconds{*nanoseconds}};
}

FileDescriptor reopenParent(const ScanCalls& calls, int child, FileIdentity expected) {
    FileDescriptor parent = calls.openSubfolder(child, "..");
    // The child may have been moved since its parent was last open, so ".." can lead to another
    // folder; only the expected identity is accepted, and otherwise the result is empty.
    if (parent && identityOf(parent.get()) != expected) {
        parent.reset();
    }
    return parent;
}

bool isRefusal(int error) {
    return error == EACCES || error == EPERM;
}

bool isOwnFolder(const std::string& path) {
    struct stat status {};
    // lstat does not follow links, so a symbolic link to a folder gives false.
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid();
}

std::string absoluteStandardizedPath(std::string_view path) {
    if (path.starts_with('/')) {
        return standardizedPath(path);
    }
    std::unique_ptr<char, decltype(&std::free)> working(::getcwd(nullptr, 0), &std::free);
    return standardizedPath((working ? std::string(working.get()) : std::string()) + "/" +
                            std::string(path));
}

std::size_t freeDescriptors() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        // SIZE_MAX means no known limit; a failed query gives it too.
        return SIZE_MAX;
    }
    DirectoryReader reader;
    const FileDescriptor open = openFolder("/proc/self/fd");
    if (!open || !reader.read(open.get())) {
        return SIZE_MAX;
    }
    // The listing's own descriptor is among the names and is closed again at once.
    const std::size_t used = reader.names().size() - 1;
    // Four names listed means 3 in use, so a limit of 1024 leaves 1021. The comparison keeps the
    // unsigned subtraction from wrapping.
    return limit.rlim_cur > used ? static_cast<std::size_t>(limit.rlim_cur) - used : 0;
}

}  // namespace velmora::detail::scan

namespace velmora {

bool isInsidePackage(std::string_view path) {
    std::string current = detail::scan::absoluteStandardizedPath(path);
    while (current != "/") {
        struct stat status {};
        // The name is tested first, so only components with a package extension cost a system
        // call; a plain file named like a package does not count.
        if (isPackageExtension(lowercasedExtension(lastPathComponent(current))) &&
            ::lstat(current.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
            return true;
        }
        const auto slash = current.rfind('/');
        // Goes up one folder: "/a/b" becomes "/a", and "/a" keeps its slash to become "/", which
        // ends the loop.
        current.resize(slash == 0 ? 1 : slash);
    }
    return false;
}

}  // namespace velmora
