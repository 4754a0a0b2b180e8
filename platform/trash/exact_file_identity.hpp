#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_identity.hpp"

namespace velmora {

// Proof that a directory entry still names the very file seen before: device and inode plus the
// change time, because a freed inode number is soon given to a new file. Any change to the file's
// metadata (a rename, chmod, a new hard link, a write) changes the time too, so a match is
// conservative: it never confirms a different file.
struct ExactFileIdentity {
    FileIdentity file;
    std::int64_t changeSeconds = 0;
    std::int64_t changeNanoseconds = 0;

    bool operator==(const ExactFileIdentity&) const = default;

    static ExactFileIdentity of(const struct stat& info);
    // The entry itself, a link not followed; nothing when it cannot be read.
    static std::optional<ExactFileIdentity> ofPath(const std::string& path);
    static std::optional<ExactFileIdentity> at(int folderFd, const std::string& name);
};

}  // namespace velmora
