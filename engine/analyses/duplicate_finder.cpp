#include "engine/analyses/duplicate_finder.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/analyses/file_hasher.hpp"
#include "engine/classifier/insight.hpp"
#include "engine/tree/tree_walk.hpp"
#include "platform/file_descriptor.hpp"
#include "platform/file_identity.hpp"
#include "platform/saturating_math.hpp"

namespace velmora {
namespace {

constexpr std::int64_t minimumFileBytes = 1 << 20;
constexpr std::int64_t partialHashBytes = 1 << 16;
constexpr double progressStep = 0.01;

// Opens the files of a scanned tree again from its root down, one name at a time, following no
// link below the root: a folder swapped for a link since the scan must not lead the search into
// another folder, where it would meet a file it already has under a second name. The root is
// opened as the scan opened it.
class TreeFiles {
  public:
    explicit TreeFiles(const FileNode& root) : root_(&root) {
        if (const auto url = root.rootURL()) {
            rootFolder_ = FileDescriptor(
                ::open(std::string(*url).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        }
    }

    // Not open when a folder on the way is missing or a link, or the file cannot be opened. The
    // file itself is opened without blocking and not through a link.
    FileDescriptor open(const FileNode& file) {
        names_.clear();
        for (const FileNode* node = &file; node != root_; node = node->parent()) {
            if (node == nullptr) {
                return FileDescriptor();
            }
            names_.push_back(node->name());
        }
        if (!rootFolder_ || names_.empty()) {
            return FileDescriptor();
        }
        FileDescriptor folder;
        int at = rootFolder_.get();
        for (std::size_t i = names_.size() - 1; i > 0; --i) {
            folder = FileDescriptor(::openat(at, std::string(names_[i]).c_str(),
                                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!folder) {
                return FileDescriptor();
            }
            at = folder.get();
        }
        return FileDescriptor(::openat(at, std::string(names_.front()).c_str(),
                                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    }

  private:
    const FileNode* root_;
    FileDescriptor rootFolder_;
    std::vector<std::string_view> names_;  // the file's names, innermost first
};

// Files keyed by hash, in the order their keys first appeared: the order of the walk survives
// into the groups, so equal dates keep it.
class HashGroups {
  public:
    void add(std::string hash, FileNode* file) {
        const auto [it, inserted] = index_.try_emplace(std::move(hash), groups_.size());
        if (inserted) {
            groups_.push_back({it->first, {}});
        }
        groups_[it->second].files.push_back(file);
    }

    struct Group {
        std::string hash;
        std::vector<FileNode*> files;
    };
    std::vector<Group>& groups() { return groups_; }

  private:
    std::unordered_map<std::string, std::size_t> index_;
    std::vector<Group> groups_;
};

// Newest first; a file without a date counts as the oldest, and equal dates keep their order.
void sortNewestFirst(std::vector<FileNode*>& files) {
    std::stable_sort(files.begin(), files.end(), [](const FileNode* a, const FileNode* b) {
        const auto dateA = a->modified().value_or(FileNode::Date::min());
        const auto dateB = b->modified().value_or(FileNode::Date::min());
        return dateA > dateB;
    });
}

// Size buckets, larger sizes first: any order would do, a fixed one makes runs repeatable.
using SizeBuckets = std::map<std::int64_t, std::vector<FileNode*>, std::greater<>>;

// Collects the candidate files by size; false when cancelled during the walk.
bool collectBySize(const FileNode& root, const CancellationFlag& flag, SizeBuckets& buckets) {
    if (flag.isCancelled()) {
        return false;
    }
    TreeWalk walk(root);
    while (FileNode* node = walk.next()) {
        if (node->isPackage()) {
            walk.skipChildren();
        } else if (node->isDirectory()) {
            if (flag.isCancelled()) {
                return false;
            }
        } else if (node->size() >= minimumFileBytes) {
            buckets[node->size()].push_back(node);
        }
    }
    return true;
}

}  // namespace

std::int64_t DuplicateGroup::wastedBytes() const {
    if (files.size() < 2 || files.front()->size() <= 0) {
        return 0;
    }
    return saturatingProduct(static_cast<std::uint64_t>(files.front()->size()), files.size() - 1);
}

std::vector<DuplicateGroup> findDuplicates(const FileNode& root, const CancellationFlag& flag,
                                           const DuplicateProgress& progress,
                                           const ProtectionTest& isProtected) {
    SizeBuckets buckets;
    if (!collectBySize(root, flag, buckets)) {
        return {};
    }

    // Protection is asked only of files that already share a size: classifying is the dearest
    // of the cheap filters.
    std::size_t total = 0;
    for (auto it = buckets.begin(); it != buckets.end();) {
        auto& files = it->second;
        if (files.size() >= 2 && isProtected) {
            std::erase_if(files, [&](const FileNode* file) { return isProtected(*file); });
        }
        if (files.size() < 2) {
            it = buckets.erase(it);
        } else {
            total += files.size();
            ++it;
        }
    }
    const double denominator = total < 2 ? 1.0 : static_cast<double>(total);

    FileHasher hasher;
    TreeFiles tree(root);
    std::vector<DuplicateGroup> result;
    std::size_t done = 0;
    double lastReported = 0;
    for (auto& [size, files] : buckets) {
        if (flag.isCancelled()) {
            return {};
        }
        HashGroups partial;
        for (FileNode* file : files) {
            const FileDescriptor opened = tree.open(*file);
            if (!opened) {
                continue;
            }
            if (auto hash = hasher.hashOpenFile(opened.get(), partialHashBytes, false, flag)) {
                partial.add(std::move(*hash), file);
            }
        }
        for (auto& candidates : partial.groups()) {
            if (candidates.files.size() < 2) {
                continue;
            }
            HashGroups complete;
            // One file reached under two names (a hard link made since the scan) is one copy:
            // offered as two, the only copy could be trashed as an extra one.
            std::unordered_set<FileIdentity, FileIdentityHash> seen;
            for (FileNode* file : candidates.files) {
                if (flag.isCancelled()) {
                    return {};
                }
                const FileDescriptor opened = tree.open(*file);
                struct stat info {};
                if (!opened || ::fstat(opened.get(), &info) != 0 ||
                    !seen.insert({static_cast<std::uint64_t>(info.st_dev),
                                  static_cast<std::uint64_t>(info.st_ino)})
                         .second) {
                    continue;
                }
                if (auto hash = hasher.hashOpenFile(opened.get(), 0, true, flag)) {
                    complete.add(std::move(*hash), file);
                }
            }
            for (auto& same : complete.groups()) {
                if (same.files.size() < 2) {
                    continue;
                }
                sortNewestFirst(same.files);
                result.push_back({same.hash + "-" + std::to_string(size), std::move(same.files)});
            }
        }
        done += files.size();
        const double fraction = static_cast<double>(done) / denominator;
        if (fraction - lastReported >= progressStep) {
            if (progress) {
                progress(fraction);
            }
            lastReported = fraction;
        }
    }
    if (progress) {
        progress(1.0);
    }
    std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
        return a.wastedBytes() > b.wastedBytes();
    });
    return result;
}

std::vector<DuplicateGroup> findDuplicates(const FileNode& root, const CancellationFlag& flag,
                                           const DuplicateProgress& progress,
                                           const PathMapping& mapping, AppNameCache& names) {
    return findDuplicates(root, flag, progress, [&mapping, &names](const FileNode& file) {
        return Insight::classify(file, mapping, names).isProtected();
    });
}

}  // namespace velmora
