/*
 * Turns stat data into comparable file identities. The path lookup is the folder lookup started at
 * the working directory, and both end in the same conversion.
 */
#include "platform/trash/exact_file_identity.hpp"

#include <fcntl.h>

namespace velmora {

ExactFileIdentity ExactFileIdentity::of(const struct stat& info) {
    return ExactFileIdentity{FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                                          static_cast<std::uint64_t>(info.st_ino)},
                             static_cast<std::int64_t>(info.st_ctim.tv_sec),
                             static_cast<std::int64_t>(info.st_ctim.tv_nsec)};
}

std::optional<ExactFileIdentity> ExactFileIdentity::ofPath(const std::string& path) {
    return at(AT_FDCWD, path);
}

std::optional<ExactFileIdentity> ExactFileIdentity::at(int folderFd, const std::string& name) {
    struct stat info {};
    // Without AT_SYMLINK_NOFOLLOW a link would yield its target's identity, and the link itself
    // could never be matched.
    if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::nullopt;
    }
    return of(info);
}

}  // namespace velmora
