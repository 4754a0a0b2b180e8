#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_descriptor.hpp"
#include "platform/file_identity.hpp"

namespace velmora {

// What one `statx` call, which never follows a link, tells about a folder entry.
struct EntryFacts {
    enum class Type : std::uint8_t { file, directory, symbolicLink };

    Type type = Type::file;  // file: anything that is neither a folder nor a link
    // A folder where another file system (or a bind mount) is attached.
    bool isMountRoot = false;
    std::int64_t allocatedBytes = 0;  // blocks * 512; 0 when the file system does not say
    std::uint64_t linkCount = 1;
    FileIdentity identity;
    std::optional<std::int64_t> modifiedNanoseconds;  // since the Unix epoch
};

// Opens a folder for listing. `path` is followed like any path: the caller chose it.
FileDescriptor openFolder(const char* path);

// Opens the entry `name` of the open folder `parent` for listing. Refuses a link (so a folder
// swapped for a link is never followed out of the tree) and anything that is not a folder.
FileDescriptor openSubfolder(int parent, const char* name);

// The identity of an open file; nothing when `fstat` fails.
std::optional<FileIdentity> identityOf(int fd);

// The identity of what is at `path` itself (a link is not followed), or nothing when nothing is.
std::optional<FileIdentity> identityAt(const std::string& path);

// Lists folders with `getdents64`. One reader serves one thread; its buffer is reused from
// folder to folder, so listing allocates only when a folder is larger than any before it.
class DirectoryReader {
  public:
    // Reads every name of the open folder `folder`, "." and ".." left out, in the file system's
    // order. False when reading fails at any point: the names are then empty, never partial.
    bool read(int folder);

    // The names of the last `read`; each one's data() is NUL-terminated. Valid until the next.
    const std::vector<std::string_view>& names() const { return names_; }

    // The facts of entry `name` of `folder`, whose own device is `folderDevice` (used to spot a
    // mount point where the kernel cannot flag one). Nothing when the entry cannot be examined,
    // for instance because it vanished since the listing.
    static std::optional<EntryFacts> facts(int folder, const char* name,
                                           std::uint64_t folderDevice);

  private:
    std::vector<char> buffer_;
    std::vector<std::string_view> names_;
};

}  // namespace velmora
