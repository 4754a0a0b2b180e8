/*
 * Answers what the catalogue asks of the running system. Each of the three accessors builds one
 * const object on its first call and hands out the same shared pointer afterwards. Code signatures
 * and last-used dates have no source here, so every path gets an empty optional; write access is
 * asked of the file system on each call, with nothing cached.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "catalogue/catalogue_environment.hpp"

namespace velmora {
namespace {

class AbsentCodeSignature final : public CodeSignature {
  public:
    std::optional<std::string> teamIdentifier(const std::string&) const override {
        return std::nullopt;
    }
    std::optional<std::vector<std::string>> applicationGroups(const std::string&) const override {
        return std::nullopt;
    }
};

class AbsentLastUsedDates final : public LastUsedDates {
  public:
    std::optional<InstalledApp::Date> lastUsedDate(const std::string&) const override {
        return std::nullopt;
    }
};

class PosixWriteAccess final : public WriteAccess {
  public:
    bool isWritable(const std::string& path) const override {
        return ::access(path.c_str(), W_OK) == 0;
    }

    bool isHeldBySticky(const std::string& item) const override {
        const auto slash = item.rfind('/');
        if (slash == std::string::npos) {
            return false;
        }
        // With "/x" the slash is at 0 and substr would give an empty name, so the root is spelled
        // out; "/tmp/x" gives "/tmp".
        const std::string folder = slash == 0 ? "/" : item.substr(0, slash);
        struct stat folderInfo {};
        // A folder that cannot be examined answers like one without the sticky bit, so false does
        // not promise that a move will succeed.
        if (::stat(folder.c_str(), &folderInfo) != 0 || (folderInfo.st_mode & S_ISVTX) == 0) {
            return false;
        }
        // The kernel's rule for renaming out of a sticky folder; root passes through CAP_FOWNER.
        const uid_t user = ::geteuid();
        if (user == 0 || folderInfo.st_uid == user) {
            return false;
        }
        struct stat itemInfo {};
        // lstat, because a rename moves the link itself: the link's owner counts, not its
        // target's.
        if (::lstat(item.c_str(), &itemInfo) != 0) {
            return false;
        }
        return itemInfo.st_uid != user;
    }
};

}  // namespace

std::shared_ptr<const CodeSignature> systemCodeSignature() {
    static const auto shared = std::make_shared<const AbsentCodeSignature>();
    return shared;
}

std::shared_ptr<const LastUsedDates> systemLastUsedDates() {
    static const auto shared = std::make_shared<const AbsentLastUsedDates>();
    return shared;
}

std::shared_ptr<const WriteAccess> systemWriteAccess() {
    static const auto shared = std::make_shared<const PosixWriteAccess>();
    return shared;
}

}  // namespace velmora
