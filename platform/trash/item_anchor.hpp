#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/file_descriptor.hpp"
#include "platform/file_identity.hpp"

namespace velmora {

// The folder a move to the Trash takes its items from, opened once and checked once: every item
// is then reached below it name by name, with no link followed (`Trash::putBeneath`), so what
// happens to the path of the anchor afterwards cannot steer a move elsewhere. A value that owns
// its descriptor; not open when it could not be opened or was not the expected folder.
class ItemAnchor {
  public:
    ItemAnchor() = default;

    // The folder at `path` (absolute), its links followed as anyone opening it would follow
    // them. When `expected` is given, the folder reached must be that one (device and inode),
    // else the anchor is not open: a scanned folder replaced, or reached through a link that now
    // leads elsewhere, is no longer the folder that was scanned.
    static ItemAnchor open(const std::string& path, std::optional<FileIdentity> expected);

    // The folder at `path` (normalised, absolute) opened from "/" without following any link:
    // the anchor for paths that must be free of links altogether.
    static ItemAnchor withoutLinks(const std::string& path);

    bool isOpen() const { return static_cast<bool>(fd_); }
    int fd() const { return fd_.get(); }
    // The path it was opened by, standardized: what the moved items' recorded origins start with.
    const std::string& path() const { return path_; }

    // The path of an item `relative` below the anchor ("a/b"), as it is recorded.
    std::string pathOf(std::string_view relative) const;

  private:
    FileDescriptor fd_;
    std::string path_;
};

}  // namespace velmora
