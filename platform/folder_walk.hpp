#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/directory_reader.hpp"
#include "platform/file_descriptor.hpp"

namespace velmora {

// Walks everything inside one folder, depth first, without recursion and without following a
// link. The caller drives it: `next` hands out each entry of the current folder, `enter` goes into
// the folder just handed out, and once a folder's entries are used up `next` reports leaving it,
// with the folder that holds it, so it can be removed. The top folder's leave step comes last.
//
// A folder where another file system or a bind mount is attached is never entered (not even as
// the top folder): whatever a walk deletes or counts belongs to the tree it was given.
//
// Each folder's names are read in full when it is entered, so removing entries while walking is
// safe. Only the innermost few folders are kept open; an outer one is opened again through ".."
// and must still be the same folder, so a deep tree cannot use up the process's descriptors.
class FolderWalk {
  public:
    struct Step {
        enum class Kind { entry, leave, end };
        Kind kind = Kind::end;
        int folderFd = -1;      // the folder holding `name`; valid until the next call
        std::string_view name;  // valid until the next call
        struct stat info {};    // the entry, a link not followed (leave: the folder left)
        bool complete = true;   // leave: every entry was read and every wanted folder entered
    };

    // Opens the folder `name` inside `parentFd`, which must stay open during the walk. Not open
    // when it cannot be opened, is not the file `expected` describes (device and inode), or is a
    // mount point.
    FolderWalk(int parentFd, std::string name, const struct stat& expected);

    bool isOpen() const { return !frames_.empty(); }

    Step next();

    // Goes into the folder of the last entry step. False, with the current folder marked
    // incomplete, when it cannot be opened, is no longer the same folder, or is a mount point.
    bool enter();

    // Marks the current folder incomplete: the caller failed on one of its entries. After the
    // top folder's leave step it marks the whole walk.
    void markIncomplete();

    // True after the top folder was left complete; false while walking or after a failure.
    bool finishedComplete() const { return finishedComplete_; }

  private:
    struct Frame {
        FileDescriptor fd;
        struct stat info {};
        std::string name;  // in the parent folder
        std::vector<std::string> names;
        std::size_t next = 0;
        bool complete = true;
    };

    bool push(int parentFd, std::string name, const struct stat& expected);
    int parentFdOf(std::size_t index);

    DirectoryReader reader_;
    int topParentFd_;
    std::vector<Frame> frames_;
    Frame left_;  // the folder of the last leave step, kept alive for its name
    std::string_view pendingName_;
    struct stat pendingInfo_ {};
    bool hasPending_ = false;
    bool finishedComplete_ = false;
};

}  // namespace velmora
