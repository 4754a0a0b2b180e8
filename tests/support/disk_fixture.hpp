#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/temporary_folder.hpp"

namespace velmora::testing {

// A temporary folder that tests fill with the awkward trees a disk really holds: odd and
// non-UTF-8 names, hard links, dangling and looping links, sparse and empty files, folders
// without permissions, packages. Readable by every account (so a test that drops privileges can
// reach it); removed with everything in it at the end, unreadable folders included. Paths given
// to its methods are relative to the fixture; missing parent folders are created.
class DiskFixture {
  public:
    DiskFixture() { ::chmod(folder_.path().c_str(), 0755); }

    const std::string& root() const { return folder_.path(); }
    std::string path(std::string_view relative) const {
        return relative.empty() ? root() : folder_ / relative;
    }

    void folder(std::string_view relative) const {
        std::filesystem::create_directories(path(relative));
    }

    // A file holding `bytes` bytes of data (so they are allocated on disk).
    void file(std::string_view relative, std::size_t bytes = 0) const {
        makeParent(relative);
        const int fd =
            ::open(path(relative).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            throw std::runtime_error("cannot create " + path(relative));
        }
        const std::string data(bytes, 'v');
        const bool written = ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(bytes);
        ::close(fd);
        if (!written) {
            throw std::runtime_error("cannot write " + path(relative));
        }
    }

    // A file of `bytes` apparent size with no data written: almost nothing is allocated.
    void sparseFile(std::string_view relative, std::size_t bytes) const {
        file(relative);
        if (::truncate(path(relative).c_str(), static_cast<off_t>(bytes)) != 0) {
            throw std::runtime_error("cannot extend " + path(relative));
        }
    }

    void hardLink(std::string_view existing, std::string_view relative) const {
        makeParent(relative);
        std::filesystem::create_hard_link(path(existing), path(relative));
    }

    // A symbolic link at `relative` whose content is `target`, taken as is.
    void symbolicLink(std::string_view target, std::string_view relative) const {
        makeParent(relative);
        std::filesystem::create_symlink(std::string(target), path(relative));
    }

    void mode(std::string_view relative, mode_t mode) const {
        if (::chmod(path(relative).c_str(), mode) != 0) {
            throw std::runtime_error("cannot chmod " + path(relative));
        }
    }

    // The bytes the file system allocated for the entry (not following a link).
    std::int64_t allocated(std::string_view relative) const {
        struct stat status {};
        if (::lstat(path(relative).c_str(), &status) != 0) {
            throw std::runtime_error("cannot lstat " + path(relative));
        }
        return static_cast<std::int64_t>(status.st_blocks) * 512;
    }

  private:
    void makeParent(std::string_view relative) const {
        std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
    }

    TemporaryFolder folder_;
};

}  // namespace velmora::testing
