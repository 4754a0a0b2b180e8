#include "engine/analyses/duplicate_finder.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/analyses/file_hasher.hpp"
#include "engine/classifier/insight.hpp"
#include "engine/tree/tree_walk.hpp"
#include "platform/block_device.hpp"
#include "platform/directory_reader.hpp"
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

// Reads the content length of candidate files, through their folder opened from the root down as
// `TreeFiles` opens it. Candidates come in the walk's order, so the last folder is kept open for
// its next file.
class TreeLengths {
  public:
    explicit TreeLengths(const FileNode& root) : root_(&root) {
        if (const auto url = root.rootURL()) {
            rootFolder_ = FileDescriptor(
                ::open(std::string(*url).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        }
    }

    // Nothing when a folder on the way is missing or a link, or the entry is no longer a regular
    // file.
    std::optional<std::int64_t> lengthOf(const FileNode& file) {
        const FileNode* folder = file.parent();
        if (folder == nullptr || !rootFolder_) {
            return std::nullopt;
        }
        if (folder != openNode_) {
            openNode_ = folder;
            open_ = openFolder(*folder);
        }
        const int at = folder == root_ ? rootFolder_.get() : open_.get();
        struct stat info {};
        if (at < 0 ||
            ::fstatat(at, std::string(file.name()).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode)) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(info.st_size);
    }

  private:
    FileDescriptor openFolder(const FileNode& folder) const {
        std::vector<std::string_view> names;
        for (const FileNode* node = &folder; node != root_; node = node->parent()) {
            if (node == nullptr) {
                return FileDescriptor();
            }
            names.push_back(node->name());
        }
        FileDescriptor opened;
        int at = rootFolder_.get();
        for (auto name = names.rbegin(); name != names.rend(); ++name) {
            opened = FileDescriptor(::openat(at, std::string(*name).c_str(),
                                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!opened) {
                return FileDescriptor();
            }
            at = opened.get();
        }
        return opened;
    }

    const FileNode* root_;
    FileDescriptor rootFolder_;
    const FileNode* openNode_ = nullptr;
    FileDescriptor open_;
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

// Length buckets, longer first: any order would do, a fixed one makes runs repeatable.
using SizeBuckets = std::map<std::int64_t, std::vector<FileNode*>, std::greater<>>;

// Collects the candidate files (by allocated size, from the tree) into buckets of their content
// length, read from the disk: identical files can be given a different number of blocks, so the
// allocation alone would split their group. False when cancelled during the walk.
bool collectByLength(const FileNode& root, const CancellationFlag& flag, SizeBuckets& buckets) {
    if (flag.isCancelled()) {
        return false;
    }
    TreeLengths lengths(root);
    TreeWalk walk(root);
    while (FileNode* node = walk.next()) {
        if (node->isPackage()) {
            walk.skipChildren();
        } else if (node->isDirectory()) {
            if (flag.isCancelled()) {
                return false;
            }
        } else if (node->size() >= minimumFileBytes) {
            if (const auto length = lengths.lengthOf(*node)) {
                buckets[*length].push_back(node);
            }
        }
    }
    return true;
}

// One length bucket of candidates and what the readers learn of it. Each file's slot is written by
// the one reader that hashes it; the bucket's groups by the reader that finishes its last file.
struct Bucket {
    Bucket(std::int64_t bytes, std::vector<FileNode*> candidates)
        : size(bytes), files(std::move(candidates)), partial(files.size()) {}

    // A whole file as read for its full hash: which file it was (a second name of a file
    // already read is no second copy) and its digest.
    struct Whole {
        FileNode* file = nullptr;
        std::optional<FileIdentity> identity;  // none when the file could not be opened
        std::optional<std::string> hash;
    };

    std::int64_t size;  // the content length every file of the bucket has
    std::vector<FileNode*> files;
    std::vector<std::optional<std::string>> partial;
    // The files whose partial hash another file shares, grouped in the walk's order; filled
    // when the last partial hash is in.
    std::vector<std::vector<Whole>> wholeGroups;
    std::size_t wholeCount = 0;
    std::size_t left = 0;  // hashes not yet in, for the stage the bucket is at; under the lock
    bool complete = false;
    std::vector<DuplicateGroup> groups;
};

// The hashing of every candidate bucket, spread over reading threads. Whole-file hashes go before
// partial ones, so the earliest buckets finish first and progress keeps moving. Each reader has
// its own buffer and opens files on its own, so memory stays one chunk per reader.
class Reading {
  public:
    Reading(const FileNode& root, const CancellationFlag& flag, std::vector<Bucket>& buckets,
            bool oneDiskReader)
        : root_(root), flag_(flag), buckets_(buckets), oneDiskReader_(oneDiskReader) {
        for (Bucket& bucket : buckets_) {
            bucket.left = bucket.files.size();
        }
    }

    // One reader's loop; returns when every bucket is complete or the search stopped.
    void run();

    // Waits until bucket `index` is complete; false when the search stopped first.
    bool waitFor(std::size_t index) {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return stopped_ || buckets_[index].complete; });
        return buckets_[index].complete;
    }

    void stop() {
        const std::scoped_lock lock(mutex_);
        stopped_ = true;
        ready_.notify_all();
        finished_.notify_all();
    }

  private:
    struct Job {
        std::size_t bucket;
        std::size_t group;  // for a whole-file hash; the file's index for a partial one
        std::size_t file;
        bool whole;
    };

    std::optional<Job> next();
    void hashPartial(const Job& job, TreeFiles& tree, FileHasher& hasher);
    void hashWhole(const Job& job, TreeFiles& tree, FileHasher& hasher);
    void partialDone(Bucket& bucket);
    void wholeDone(Bucket& bucket);
    std::mutex* diskTurn() { return oneDiskReader_ ? &diskTurn_ : nullptr; }

    const FileNode& root_;
    const CancellationFlag& flag_;
    std::vector<Bucket>& buckets_;
    bool oneDiskReader_;
    std::mutex diskTurn_;

    std::mutex mutex_;
    std::condition_variable ready_;     // a job may be waiting, or the work is over
    std::condition_variable finished_;  // a bucket completed, or the search stopped
    std::size_t nextBucket_ = 0;        // the next partial hash to hand out
    std::size_t nextFile_ = 0;
    std::deque<Job> wholeJobs_;
    std::size_t running_ = 0;  // jobs handed out and not yet done
    bool stopped_ = false;
};

std::optional<Reading::Job> Reading::next() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopped_) {
            return std::nullopt;
        }
        if (!wholeJobs_.empty()) {
            const Job job = wholeJobs_.front();
            wholeJobs_.pop_front();
            ++running_;
            return job;
        }
        while (nextBucket_ < buckets_.size() && nextFile_ == buckets_[nextBucket_].files.size()) {
            ++nextBucket_;
            nextFile_ = 0;
        }
        if (nextBucket_ < buckets_.size()) {
            ++running_;
            return Job{nextBucket_, 0, nextFile_++, false};
        }
        if (running_ == 0) {
            // Nothing to hand out and nothing running that could add work: all is done.
            ready_.notify_all();
            return std::nullopt;
        }
        ready_.wait(lock);
    }
}

void Reading::run() {
    FileHasher hasher;
    TreeFiles tree(root_);
    while (const auto job = next()) {
        // Before every file, so a cancelled search stops within one file per reader.
        if (flag_.isCancelled()) {
            stop();
            return;
        }
        if (job->whole) {
            hashWhole(*job, tree, hasher);
        } else {
            hashPartial(*job, tree, hasher);
        }
    }
}

void Reading::hashPartial(const Job& job, TreeFiles& tree, FileHasher& hasher) {
    Bucket& bucket = buckets_[job.bucket];
    if (const FileDescriptor opened = tree.open(*bucket.files[job.file])) {
        bucket.partial[job.file] =
            hasher.hashOpenFile(opened.get(), partialHashBytes, false, flag_, diskTurn());
    }
    const std::scoped_lock lock(mutex_);
    --running_;
    if (--bucket.left == 0) {
        partialDone(bucket);
    }
    ready_.notify_all();
}

void Reading::hashWhole(const Job& job, TreeFiles& tree, FileHasher& hasher) {
    Bucket& bucket = buckets_[job.bucket];
    Bucket::Whole& whole = bucket.wholeGroups[job.group][job.file];
    const FileDescriptor opened = tree.open(*whole.file);
    whole.identity = opened ? identityOf(opened.get()) : std::nullopt;
    if (whole.identity) {
        whole.hash = hasher.hashOpenFile(opened.get(), 0, true, flag_, diskTurn());
    }
    const std::scoped_lock lock(mutex_);
    --running_;
    if (--bucket.left == 0) {
        wholeDone(bucket);
    }
    ready_.notify_all();
}

// Called under the lock by the reader that brought the bucket's last partial hash.
void Reading::partialDone(Bucket& bucket) {
    HashGroups partial;
    for (std::size_t i = 0; i < bucket.files.size(); ++i) {
        if (bucket.partial[i]) {
            partial.add(std::move(*bucket.partial[i]), bucket.files[i]);
        }
    }
    bucket.partial.clear();
    for (auto& group : partial.groups()) {
        if (group.files.size() < 2) {
            continue;
        }
        auto& wholes = bucket.wholeGroups.emplace_back();
        for (FileNode* file : group.files) {
            wholes.push_back({.file = file, .identity = {}, .hash = {}});
        }
        bucket.wholeCount += wholes.size();
    }
    if (bucket.wholeCount == 0) {
        wholeDone(bucket);
        return;
    }
    bucket.left = bucket.wholeCount;
    const auto index = static_cast<std::size_t>(&bucket - buckets_.data());
    for (std::size_t group = 0; group < bucket.wholeGroups.size(); ++group) {
        for (std::size_t file = 0; file < bucket.wholeGroups[group].size(); ++file) {
            wholeJobs_.push_back({index, group, file, true});
        }
    }
}

// Called under the lock once every whole file of the bucket is read (or none had to be): the
// groups as one reader reading the files in order would have made them.
void Reading::wholeDone(Bucket& bucket) {
    for (auto& wholes : bucket.wholeGroups) {
        HashGroups complete;
        // One file reached under two names (a hard link made since the scan) is one copy:
        // offered as two, the only copy could be trashed as an extra one.
        std::unordered_set<FileIdentity, FileIdentityHash> seen;
        for (Bucket::Whole& whole : wholes) {
            if (!whole.identity || !seen.insert(*whole.identity).second) {
                continue;
            }
            if (whole.hash) {
                complete.add(std::move(*whole.hash), whole.file);
            }
        }
        for (auto& same : complete.groups()) {
            if (same.files.size() < 2) {
                continue;
            }
            sortNewestFirst(same.files);
            bucket.groups.push_back(
                {same.hash + "-" + std::to_string(bucket.size), std::move(same.files)});
        }
    }
    bucket.wholeGroups.clear();
    bucket.complete = true;
    finished_.notify_all();
}

}  // namespace

std::int64_t DuplicateGroup::wastedBytes() const {
    std::int64_t wasted = 0;
    for (std::size_t i = 1; i < files.size(); ++i) {
        wasted = saturatingAdd(wasted, std::max<std::int64_t>(0, files[i]->size()));
    }
    return wasted;
}

std::vector<DuplicateGroup> findDuplicates(const FileNode& root, const CancellationFlag& flag,
                                           const DuplicateProgress& progress,
                                           const ProtectionTest& isProtected) {
    return detail::findDuplicates(root, flag, progress, isProtected, detail::readingFor(root));
}

detail::DuplicateReading detail::readingFor(const FileNode& root) {
    DuplicateReading reading;
    reading.readers = std::max(1U, std::thread::hardware_concurrency());
    struct stat info {};
    if (const auto url = root.rootURL(); url && ::stat(std::string(*url).c_str(), &info) == 0) {
        reading.oneDiskReader = isRotationalDevice(info.st_dev).value_or(false);
    }
    return reading;
}

std::vector<DuplicateGroup> detail::findDuplicates(const FileNode& root,
                                                   const CancellationFlag& flag,
                                                   const DuplicateProgress& progress,
                                                   const ProtectionTest& isProtected,
                                                   DuplicateReading reading) {
    SizeBuckets buckets;
    if (!collectByLength(root, flag, buckets)) {
        return {};
    }

    // Protection is asked only of files that already share a length: classifying is the dearest
    // of the cheap filters.
    std::vector<Bucket> candidates;
    std::size_t total = 0;
    for (auto& [size, files] : buckets) {
        if (files.size() >= 2 && isProtected) {
            std::erase_if(files, [&](const FileNode* file) { return isProtected(*file); });
        }
        if (files.size() >= 2) {
            total += files.size();
            candidates.emplace_back(size, std::move(files));
        }
    }
    buckets.clear();
    const double denominator = total < 2 ? 1.0 : static_cast<double>(total);

    Reading work(root, flag, candidates, reading.oneDiskReader);
    std::vector<std::jthread> readers;
    for (std::size_t i = 0; i < std::max<std::size_t>(1, reading.readers); ++i) {
        try {
            readers.emplace_back([&work] { work.run(); });
        } catch (const std::system_error&) {
            break;  // fewer threads than asked for still finish the work
        }
    }
    if (readers.empty()) {
        work.run();
    }

    // Reported here, in the buckets' order, whatever order the readers finish them in.
    std::vector<DuplicateGroup> result;
    std::size_t done = 0;
    double lastReported = 0;
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        if (!work.waitFor(index) || flag.isCancelled()) {
            work.stop();
            return {};
        }
        Bucket& bucket = candidates[index];
        std::move(bucket.groups.begin(), bucket.groups.end(), std::back_inserter(result));
        bucket.groups.clear();
        done += bucket.files.size();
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
