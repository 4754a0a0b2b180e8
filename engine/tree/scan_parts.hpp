#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tree/file_node.hpp"
#include "engine/tree/scan_tree.hpp"
#include "engine/tree/scanner.hpp"
#include "platform/directory_reader.hpp"
#include "platform/file_descriptor.hpp"
#include "platform/file_identity.hpp"

// The pieces a scan's walkers share: the holds of folders whose subtrees were handed off, the
// tasks of the queue, the walkers' own state, the facts of a large folder fetched together, and
// the small checks of one folder. Only scanner.cpp uses them.
namespace velmora::detail::scan {

// A large folder's entries are examined in shares of this many when idle walkers help: small
// enough that a few thousand entries keep many walkers busy, large enough that taking a share
// costs nothing beside its calls.
inline constexpr std::size_t entriesPerShare = 16;

std::optional<FileNode::Date> dateFromNanoseconds(std::optional<std::int64_t> nanoseconds);

// The open folder `child`'s parent, when it is still the folder `expected`: a subtree moved
// during the scan must not lead the walk to a folder outside the tree.
FileDescriptor reopenParent(const ScanCalls& calls, int child, FileIdentity expected);

// Whether a folder below the scanned one that could not be opened or listed was refused to us.
// Any other failure means it was removed, renamed or replaced while the scan ran: it is not a
// folder the user lacks access to, so it must not count as one.
bool isRefusal(int error);

// A folder this account owns but may not read shut its owner out by its own permissions, which
// the owner can change; any other refused folder needs an administrator. Asked only of folders
// that failed, so the path's cost does not matter.
bool isOwnFolder(const std::string& path);

// A relative path is taken from the working folder, so that the scanned folder's name and the
// folders above it are known whatever form the path came in.
std::string absoluteStandardizedPath(std::string_view path);

// Descriptor numbers still free below the soft limit, the scanner's own anchor not counted.
std::size_t freeDescriptors();

// A subfolder found by a listing and not yet listed itself.
struct Subfolder {
    FileNode* node;
    FileIdentity identity;
};

// A folder whose walk has handed subfolders to other walkers: whoever lets go of the last hold
// (the walk when it is done with the folder, or a handed-off subtree when it is finalized)
// finalizes it and lets go of the hold it has on its own parent.
struct Pending {
    explicit Pending(FileNode* folder) : node(folder) {}

    FileNode* node;
    Pending* parent = nullptr;
    std::atomic<std::size_t> holds{1};
};

// The facts of the rest of one large folder's entries, fetched at once by the walker listing it
// and by idle walkers: on a cold disk each entry costs a read, and one walker alone on a folder of
// thousands would be the last one working long after the others. The walker that lists the folder
// builds its children from the facts, in the listing's order, once every share is in.
class SharedFacts {
  public:
    // `names` stay valid, and `folder` open, until `waitForEveryShare` has returned.
    SharedFacts(const ScanCalls& calls, int folder, std::uint64_t device,
                std::span<const std::string_view> names)
        : calls_(calls),
          folder_(folder),
          device_(device),
          names_(names),
          facts_(names.size()),
          shares_((names.size() + entriesPerShare - 1) / entriesPerShare) {}

    // Examines the next share not taken yet; false when every share has been taken.
    bool fetchShare() {
        const std::size_t share = next_.fetch_add(1, std::memory_order_relaxed);
        if (share >= shares_) {
            return false;
        }
        const std::size_t end = std::min(names_.size(), (share + 1) * entriesPerShare);
        for (std::size_t i = share * entriesPerShare; i < end; ++i) {
            facts_[i] = calls_.facts(folder_, names_[i].data(), device_);
        }
        if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == shares_) {
            done_.notify_all();
        }
        return true;
    }

    std::size_t sharesLeft() const {
        const std::size_t taken = next_.load(std::memory_order_relaxed);
        return taken < shares_ ? shares_ - taken : 0;
    }

    // Returns once every share taken has been examined; call after `fetchShare` returned false.
    void waitForEveryShare() {
        for (std::size_t done = done_.load(std::memory_order_acquire); done != shares_;
             done = done_.load(std::memory_order_acquire)) {
            done_.wait(done, std::memory_order_acquire);
        }
    }

    // The facts of `names[i]`; valid after `waitForEveryShare`.
    std::optional<EntryFacts>& operator[](std::size_t i) { return facts_[i]; }

  private:
    const ScanCalls& calls_;
    int folder_;
    std::uint64_t device_;
    std::span<const std::string_view> names_;
    std::vector<std::optional<EntryFacts>> facts_;
    std::size_t shares_;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> done_{0};
};

// A subtree any walker may take: its folder is known but not listed yet. It holds `parent`,
// which is null for the scanned folder. A task with `help` set is no subtree: it asks an idle
// walker to fetch shares of a large folder's facts.
struct Task {
    Subfolder folder;
    Pending* parent;
    std::string path;
    std::size_t depth;  // levels below the scanned folder
    // The folder, when the walker that handed it off could open it from its still open parent;
    // otherwise it is found again by name from the scanned folder. `openError` is why that open
    // failed, 0 when it was not tried.
    FileDescriptor opened;
    int openError = 0;
    std::shared_ptr<SharedFacts> help;
};

// One folder of a walk whose subfolders are being walked. `pending` is a stack of subfolder
// lists: a frame owns the range [first, end) of it, and the range goes when the frame does.
struct Frame {
    FileNode* node;
    FileDescriptor folder;
    FileIdentity identity;
    std::size_t first;
    std::size_t next;
    std::size_t end;
    std::size_t pathLength;
    Pending* pending;  // made when the first subfolder is handed off
    std::size_t depth;
};

// What one walker thread needs: its arena, buffers reused from folder to folder, and the holds
// its walks made (they live as long as the scan, whichever thread lets go of them).
struct Lister {
    explicit Lister(NodeArena& nodes) : arena(nodes) {}

    NodeArena& arena;
    DirectoryReader reader;
    std::vector<FileNode*> children;
    std::vector<Subfolder> pending;
    std::vector<Frame> frames;
    std::deque<Pending> holds;
    // The thread's reads from the disk when last counted, and when the walker last looked at its
    // pace.
    std::uint64_t diskReads = 0;
    std::chrono::steady_clock::time_point lastLook;
};

}  // namespace velmora::detail::scan
