#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cancellation_flag.hpp"

struct evp_md_ctx_st;

namespace velmora {

// SHA-256 of files for the duplicate finder, one file at a time through one reused 1 MiB buffer,
// so memory stays bounded whatever the file size. Not thread-safe: one hasher per search.
class FileHasher {
  public:
    static constexpr std::size_t chunkBytes = 1 << 20;

    FileHasher();
    ~FileHasher();
    FileHasher(const FileHasher&) = delete;
    FileHasher& operator=(const FileHasher&) = delete;

    // The digest as 64 lowercase hexadecimal digits. `full`: over the whole content. Otherwise
    // over the first min(length, limitBytes) bytes followed by the length as 8 little-endian
    // bytes, so files of different lengths never agree.
    //
    // Nothing when the path is not a regular file (a link, a FIFO or a device put in its place
    // is refused without blocking), cannot be opened or read, changes length while being read,
    // or when `flag` is found set before a read.
    std::optional<std::string> hashFile(const std::string& path, std::int64_t limitBytes, bool full,
                                        const CancellationFlag& flag);

    // The same for a file the caller opened (for reading, without blocking), read from its
    // start. The descriptor stays the caller's.
    std::optional<std::string> hashOpenFile(int fd, std::int64_t limitBytes, bool full,
                                            const CancellationFlag& flag);

  private:
    struct ContextDeleter {
        void operator()(evp_md_ctx_st* context) const;
    };

    std::unique_ptr<evp_md_ctx_st, ContextDeleter> context_;
    std::vector<unsigned char> buffer_;
};

}  // namespace velmora
