/*
 * Turns a file into a SHA-256 text for comparison, made either over its whole content or over a
 * first part plus its length. hashFile() opens a path and passes the descriptor to hashOpenFile(),
 * which measures the file, feeds it to the digest chunk by chunk through read(), and measures it
 * again before finishing. The digest context and the buffer are kept between calls, and each call
 * starts the digest afresh, so one call must end before the next begins on the same hasher. A
 * failure at any step yields nothing, not a partial digest.
 */
#include "engine/analyses/file_hasher.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/file_descriptor.hpp"

namespace velmora {
namespace {

// Each byte gives two digits, the high half first: the byte 167 (0xa7) becomes "a7".
std::string hexDigits(const unsigned char* bytes, unsigned int count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(std::size_t{count} * 2, '0');
    for (std::size_t i = 0; i < count; ++i) {
        text[2 * i] = digits[bytes[i] >> 4];
        text[2 * i + 1] = digits[bytes[i] & 0x0f];
    }
    return text;
}

}  // namespace

void FileHasher::ContextDeleter::operator()(evp_md_ctx_st* context) const {
    EVP_MD_CTX_free(context);
}

// OpenSSL returns null when it cannot allocate a context. Construction still succeeds then, and
// the hashing methods answer with nothing.
FileHasher::FileHasher() : context_(EVP_MD_CTX_new()), buffer_(chunkBytes) {}

FileHasher::~FileHasher() = default;

std::optional<std::string> FileHasher::hashFile(const std::string& path, std::int64_t limitBytes,
                                                bool full, const CancellationFlag& flag) {
    if (!context_) {
        return std::nullopt;
    }
    // The tree may be stale: a FIFO or device now at this path must neither block the open nor
    // be read, and a link must not lead elsewhere. Closing a file only read cannot lose data,
    // so its error is of no interest.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file) {
        return std::nullopt;
    }
    return hashOpenFile(file.get(), limitBytes, full, flag);
}

ssize_t FileHasher::read(int fd, std::size_t bytes, std::mutex* diskTurn,
                         std::unique_lock<std::mutex>& turn) {
    if (diskTurn != nullptr && !turn.owns_lock()) {
        iovec span{buffer_.data(), bytes};
        // Offset -1: from the file's own position, as read() does.
        const ssize_t cached = ::preadv2(fd, &span, 1, -1, RWF_NOWAIT);
        // End of file (0) and real errors go back to the caller without the turn. Only "would have
        // to wait" and "not supported here" lead on to the lock and a plain read, which continues
        // at the same position because the refused call read nothing.
        if (cached >= 0 || (errno != EAGAIN && errno != EOPNOTSUPP)) {
            return cached;
        }
        turn = std::unique_lock(*diskTurn);
    }
    return ::read(fd, buffer_.data(), bytes);
}

std::optional<std::string> FileHasher::hashOpenFile(int fd, std::int64_t limitBytes, bool full,
                                                    const CancellationFlag& flag,
                                                    std::mutex* diskTurn) {
    if (!context_) {
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    const off_t length = ::lseek(fd, 0, SEEK_END);
    if (length < 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
        return std::nullopt;
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    std::int64_t remaining = full ? length : std::min<std::int64_t>(length, limitBytes);
    if (remaining < 0) {
        remaining = 0;
    }
    if (EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1) {
        return std::nullopt;
    }
    // Declared outside the loop so that a turn taken by one read is still held for the next ones;
    // every return below releases it.
    std::unique_lock<std::mutex> turn;
    while (remaining > 0) {
        if (flag.isCancelled()) {
            return std::nullopt;
        }
        const auto wanted =
            static_cast<std::size_t>(std::min<std::int64_t>(remaining, buffer_.size()));
        const ssize_t got = read(fd, wanted, diskTurn, turn);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero bytes here means that the file ended before the length measured at the start.
        if (got <= 0) {
            return std::nullopt;
        }
        if (EVP_DigestUpdate(context_.get(), buffer_.data(), static_cast<std::size_t>(got)) != 1) {
            return std::nullopt;
        }
        remaining -= got;
    }
    // A file that grew or shrank while being read has no single content to compare.
    if (::lseek(fd, 0, SEEK_END) != length) {
        return std::nullopt;
    }
    // The lowest byte of the length goes first: 65,537 bytes (0x10001) add 01 00 01 and five zero
    // bytes. Two longer files with the same beginning thus differ here when their lengths do.
    if (!full) {
        std::array<unsigned char, 8> lengthBytes{};
        auto value = static_cast<std::uint64_t>(length);
        for (auto& byte : lengthBytes) {
            byte = static_cast<unsigned char>(value & 0xff);
            value >>= 8;
        }
        if (EVP_DigestUpdate(context_.get(), lengthBytes.data(), lengthBytes.size()) != 1) {
            return std::nullopt;
        }
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int digestLength = 0;
    if (EVP_DigestFinal_ex(context_.get(), digest.data(), &digestLength) != 1) {
        return std::nullopt;
    }
    return hexDigits(digest.data(), digestLength);
}

}  // namespace velmora
