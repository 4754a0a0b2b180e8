#include "platform/folder_walk.hpp"

#include <fcntl.h>

#include <cerrno>

namespace velmora {
namespace {

// How many folders of the current path stay open at once.
constexpr std::size_t openFolders = 32;
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the opened folder `fd` is where a file system, or a bind mount of some folder, is
// attached. A bind mount of a folder of the same disk keeps the device number, so only the
// kernel's mount-root flag tells it; a device other than the parent's is the answer where the
// kernel gives no flag.
bool isMountRoot(int fd, const struct stat& info, int parentFd) {
    struct statx status {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO, &status) == 0 &&
        (status.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
        (status.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0) {
        return true;
    }
    struct stat parent {};
    return ::fstat(parentFd, &parent) != 0 || parent.st_dev != info.st_dev;
}

}  // namespace

FolderWalk::FolderWalk(int parentFd, std::string name, const struct stat& expected)
    : topParentFd_(parentFd) {
    push(parentFd, std::move(name), expected);
}

bool FolderWalk::push(int parentFd, std::string name, const struct stat& expected) {
    FileDescriptor fd = openSubfolder(parentFd, name.c_str());
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !sameFile(info, expected) ||
        isMountRoot(fd.get(), info, parentFd)) {
        return false;
    }
    Frame frame;
    frame.complete = reader_.read(fd.get());
    frame.names.assign(reader_.names().begin(), reader_.names().end());
    frame.fd = std::move(fd);
    frame.info = info;
    frame.name = std::move(name);
    frames_.push_back(std::move(frame));
    if (frames_.size() > openFolders) {
        frames_[frames_.size() - 1 - openFolders].fd.reset();
    }
    return true;
}

int FolderWalk::parentFdOf(std::size_t index) {
    if (index == 0) {
        return topParentFd_;
    }
    Frame& parent = frames_[index - 1];
    if (!parent.fd) {
        FileDescriptor reopened(::openat(frames_[index].fd.get(), "..", folderFlags));
        struct stat info {};
        if (!reopened || ::fstat(reopened.get(), &info) != 0 || !sameFile(info, parent.info)) {
            return -1;
        }
        parent.fd = std::move(reopened);
    }
    return parent.fd.get();
}

FolderWalk::Step FolderWalk::next() {
    hasPending_ = false;
    while (!frames_.empty()) {
        Frame& frame = frames_.back();
        if (frame.next < frame.names.size()) {
            const std::string& name = frame.names[frame.next++];
            Step step;
            if (::fstatat(frame.fd.get(), name.c_str(), &step.info, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) {
                    frame.complete = false;
                }
                continue;
            }
            step.kind = Step::Kind::entry;
            step.folderFd = frame.fd.get();
            step.name = name;
            pendingName_ = name;
            pendingInfo_ = step.info;
            hasPending_ = true;
            return step;
        }
        const int parentFd = parentFdOf(frames_.size() - 1);
        if (parentFd < 0) {
            // An outer folder was moved away under the walk: stop rather than guess.
            frames_.clear();
            break;
        }
        left_ = std::move(frame);
        frames_.pop_back();
        left_.fd.reset();
        Step step;
        step.kind = Step::Kind::leave;
        step.folderFd = parentFd;
        step.name = left_.name;
        step.info = left_.info;
        step.complete = left_.complete;
        if (frames_.empty()) {
            finishedComplete_ = left_.complete;
        }
        return step;
    }
    return Step{};
}

bool FolderWalk::enter() {
    if (!hasPending_ || frames_.empty() || !S_ISDIR(pendingInfo_.st_mode)) {
        return false;
    }
    hasPending_ = false;
    if (!push(frames_.back().fd.get(), std::string(pendingName_), pendingInfo_)) {
        frames_.back().complete = false;
        return false;
    }
    return true;
}

void FolderWalk::markIncomplete() {
    if (!frames_.empty()) {
        frames_.back().complete = false;
    } else {
        finishedComplete_ = false;
    }
}

}  // namespace velmora
