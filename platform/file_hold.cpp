/*
 * Holds an item by an O_PATH descriptor and later reads its link count, where zero means deleted.
 */
#include "platform/file_hold.hpp"

#include <fcntl.h>
#include <sys/stat.h>

namespace velmora {

FileHold::FileHold(const std::string& path)
    : fd_(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)) {}

bool FileHold::isDeleted() const {
    struct stat info {};
    return fd_ && ::fstat(fd_.get(), &info) == 0 && info.st_nlink == 0;
}

}  // namespace velmora
