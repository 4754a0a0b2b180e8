/*
 * Reads an image from an absolute path after a chain of checks: where the path leads, what kind of
 * file lies there, then the type and size of what was really opened. The bytes are read into
 * memory first and decoded from there.
 */
#include "uninstaller/icon_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>

#include "platform/file_descriptor.hpp"
#include "platform/file_path.hpp"

namespace velmora {
namespace {

bool liesWithin(const std::string& path, const std::string& folder) {
    const std::optional<std::string> file = resolvedPath(path);
    const std::optional<std::string> root = resolvedPath(folder);
    // The added slash keeps siblings out: with the root /opt/app, the file /opt/app2/x.png starts
    // with "/opt/app" but not with "/opt/app/". The root "/" needs its own case, since adding a
    // slash would give "//".
    return file && root && (*root == "/" || file->starts_with(*root + "/"));
}

}  // namespace

QImage readIconFile(const std::string& path, const std::optional<std::string>& within) {
    if (path.empty() || path.front() != '/' || (within && !liesWithin(path, *within))) {
        return {};
    }
    // Looked at before it is opened, so a device is never opened at all; the descriptor is then
    // checked again, since the path may have changed in between.
    struct stat before {};
    if (::lstat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) {
        return {};
    }
    const FileDescriptor fd(
        ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > maxIconFileBytes || info.st_size <= 0) {
        return {};
    }
    QByteArray bytes(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    // One read may return fewer bytes than asked for, so it goes on from `got` until the size is
    // reached, the file ends or a read fails.
    while (got < bytes.size()) {
        const ssize_t read = ::pread(fd.get(), bytes.data() + got,
                                     static_cast<std::size_t>(bytes.size() - got), got);
        if (read <= 0) {
            break;
        }
        got += read;
    }
    // Cuts off the part of the buffer that was never filled, as when the file shrank after its
    // size was taken.
    bytes.truncate(got);
    QImage image;
    image.loadFromData(bytes);
    return image;
}

}  // namespace velmora
