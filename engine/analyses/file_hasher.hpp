#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/cancellation_flag.hpp"

struct evp_md_ctx_st;

namespace velmora {

// SHA-256 of files for the duplicate finder, one file at a time through one reused 1 MiB buffer,
// so memory stays bounded whatever the file size. Not thread-safe: one hasher per reading thread.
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
    //
    // With `diskTurn`, hashers on several threads share a disk that must not seek between them:
    // what the page cache holds is read at once, but the first read that has to wait for the
    // disk takes `diskTurn` and keeps it to the end of the file.
    std::optional<std::string> hashOpenFile(int fd, std::int64_t limitBytes, bool full,
                                            const CancellationFlag& flag,
                                            std::mutex* diskTurn = nullptr);

  private:
    ssize_t read(int fd, std::size_t bytes, std::mutex* diskTurn,
                 std::unique_lock<std::mutex>& turn);

    struct ContextDeleter {
        void operator()(evp_md_ctx_st* context) const;
    };

    std::unique_ptr<evp_md_ctx_st, ContextDeleter> context_;
    std::vector<unsigned char> buffer_;
};

}  // namespace velmora
