#include "engine/history/history_store.hpp"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/history/history_json.hpp"
#include "platform/atomic_file.hpp"
#include "platform/store_lock.hpp"
#include "platform/xdg_folders.hpp"

namespace velmora {
namespace {

constexpr auto baselineMinimumAge = std::chrono::seconds{3600};

// Keeps the record's largest folders only, ties by path, so the same record always keeps the
// same ones.
void capSizes(ScanRecord& record) {
    if (record.sizes.size() <= HistoryStore::maximumSizesPerRecord) {
        return;
    }
    std::vector<std::pair<std::string, std::int64_t>> entries(
        std::make_move_iterator(record.sizes.begin()), std::make_move_iterator(record.sizes.end()));
    const auto larger = [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    };
    std::nth_element(
        entries.begin(),
        entries.begin() + static_cast<std::ptrdiff_t>(HistoryStore::maximumSizesPerRecord),
        entries.end(), larger);
    entries.resize(HistoryStore::maximumSizesPerRecord);
    record.sizes = std::map<std::string, std::int64_t>(std::make_move_iterator(entries.begin()),
                                                       std::make_move_iterator(entries.end()));
}

// What reading accepts of a decoded file: the limits writing keeps.
void keepWithinLimits(HistoryStore::Records& records) {
    for (auto& [root, list] : records) {
        if (list.size() > HistoryStore::maximumRecordsPerRoot) {
            list.resize(HistoryStore::maximumRecordsPerRoot);
        }
        for (ScanRecord& record : list) {
            capSizes(record);
        }
    }
}

// Drops the oldest records of any root, never `rootPath`'s newest, until the file they make
// fits `maximumFileBytes`; roots left without records go too. The byte count is an upper bound
// of the encoded file (a separator counted for every record and root), so what fits here fits
// on disk. False when even the newest record alone cannot fit.
bool fitIntoFile(HistoryStore::Records& records, const std::string& rootPath) {
    struct Piece {
        Date date;
        std::string root;
        std::size_t index;
        std::size_t bytes;
    };
    std::vector<Piece> pieces;
    std::map<std::string, std::size_t> rootBytes;  // the member's name, ":", "[]" and ","
    std::size_t total = 2;
    for (const auto& [root, list] : records) {
        const std::size_t nameBytes = detail::encodeRootName(root).size() + 4;
        rootBytes[root] = nameBytes;
        total += nameBytes;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::size_t bytes = detail::encodeRecord(list[i]).size() + 1;
            total += bytes;
            if (root != rootPath || i != 0) {
                pieces.push_back({list[i].date, root, i, bytes});
            }
        }
    }
    if (total <= HistoryStore::maximumFileBytes) {
        return true;
    }
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.date < b.date; });
    std::map<std::string, std::vector<bool>> dropped;
    std::map<std::string, std::size_t> left;
    for (const auto& [root, list] : records) {
        dropped[root].assign(list.size(), false);
        left[root] = list.size();
    }
    for (const Piece& piece : pieces) {
        if (total <= HistoryStore::maximumFileBytes) {
            break;
        }
        dropped[piece.root][piece.index] = true;
        total -= piece.bytes;
        if (--left[piece.root] == 0) {
            total -= rootBytes[piece.root];
        }
    }
    for (auto it = records.begin(); it != records.end();) {
        const std::vector<bool>& gone = dropped[it->first];
        std::vector<ScanRecord> kept;
        for (std::size_t i = 0; i < it->second.size(); ++i) {
            if (!gone[i]) {
                kept.push_back(std::move(it->second[i]));
            }
        }
        it->second = std::move(kept);
        it = it->second.empty() ? records.erase(it) : std::next(it);
    }
    return total <= HistoryStore::maximumFileBytes;
}

// Puts `record` in front of its root's records, keeping the newest ones.
void addNewest(HistoryStore::Records& records, const std::string& rootPath, ScanRecord record) {
    auto& list = records[rootPath];
    list.insert(list.begin(), std::move(record));
    if (list.size() > HistoryStore::maximumRecordsPerRoot) {
        list.resize(HistoryStore::maximumRecordsPerRoot);
    }
}

}  // namespace

HistoryStore::HistoryStore(std::string fileURL, std::size_t readLimit)
    : fileURL_(std::move(fileURL)) {
    const auto slash = fileURL_.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        // A failure shows again when reading and writing, which fail quietly on their own.
        makeFolders(fileURL_.substr(0, slash));
    }
    // Taken before the reading: a file replaced in between is read again before a write.
    known_ = storeStamp(fileURL_);
    StoreRead found = readStore(fileURL_, std::min(readLimit, maximumFileBytes));
    switch (found.state) {
        case StoreRead::State::read:
            if (auto decoded = detail::decodeHistory(found.text)) {
                keepWithinLimits(*decoded);
                records_ = std::move(*decoded);
            } else {
                damaged_ = true;
            }
            break;
        case StoreRead::State::tooLarge:
            // A file an earlier version wrote may pass the writer's limit; beyond what is ever
            // read, it is damaged.
            (readLimit > maximumFileBytes ? awaitsTrim_ : damaged_) = true;
            break;
        case StoreRead::State::unreadable:
            damaged_ = true;
            break;
        case StoreRead::State::missing:
        case StoreRead::State::refused:
            break;
    }
}

std::optional<HistoryStore::Records> HistoryStore::trimFile(const std::string& fileURL,
                                                            std::size_t readLimit) {
    const std::optional<StoreStamp> before = storeStamp(fileURL);
    StoreRead found = readStore(fileURL, readLimit);
    if (found.state != StoreRead::State::read) {
        return std::nullopt;
    }
    auto decoded = detail::decodeHistory(found.text);
    if (!decoded) {
        return std::nullopt;
    }
    found.text = {};
    keepWithinLimits(*decoded);
    // The oldest go until the file fits; a file already within it stays as it is.
    fitIntoFile(*decoded, {});
    const std::string text = detail::encodeHistory(*decoded);
    if (text.size() <= maximumFileBytes) {
        // Read and cut without the lock (it takes seconds); written only over the very file that
        // was read, never over one another writer put there meanwhile.
        const std::optional<StoreLock> writing = StoreLock::take(fileURL);
        if (writing && before && storeStamp(fileURL) == before) {
            static_cast<void>(writeStoreFile(fileURL, text));
        }
    }
    return decoded;
}

void HistoryStore::adoptTrimmed(std::optional<Records> trimmed) {
    if (!awaitsTrim_) {
        return;
    }
    awaitsTrim_ = false;
    // The cut wrote the file, or another writer did: what it holds is read before a write.
    known_ = std::nullopt;
    if (!trimmed) {
        damaged_ = true;
    } else {
        records_ = std::move(*trimmed);
        addUnwritten();
    }
    if (!unwritten_.empty()) {
        static_cast<void>(write());
    }
}

std::string HistoryStore::defaultFileURL() {
    return dataHome() + "/Velmora/history.json";
}

bool HistoryStore::add(ScanRecord record, const std::string& rootPath) {
    capSizes(record);
    addNewest(records_, rootPath, record);
    unwritten_.emplace_back(rootPath, std::move(record));
    if (awaitsTrim_) {
        // Written with the older records once they are in, never over them.
        return false;
    }
    return write();
}

void HistoryStore::addUnwritten() {
    for (const auto& [root, record] : unwritten_) {
        addNewest(records_, root, record);
    }
}

void HistoryStore::takeInOtherWrites() {
    const std::optional<StoreStamp> now = storeStamp(fileURL_);
    if (known_ && now == known_) {
        return;
    }
    known_ = now;
    StoreRead found = readStore(fileURL_, maximumFileBytes);
    switch (found.state) {
        case StoreRead::State::read:
            if (auto decoded = detail::decodeHistory(found.text)) {
                keepWithinLimits(*decoded);
                records_ = std::move(*decoded);
                addUnwritten();
                damaged_ = false;
            } else {
                damaged_ = true;
            }
            break;
        case StoreRead::State::tooLarge:
        case StoreRead::State::unreadable:
            damaged_ = true;
            break;
        case StoreRead::State::missing:
            // Nothing there to set aside; this store's records make the new file.
            damaged_ = false;
            break;
        case StoreRead::State::refused:
            break;
    }
}

bool HistoryStore::write() {
    const std::optional<StoreLock> writing = StoreLock::take(fileURL_);
    if (!writing) {
        return false;
    }
    takeInOtherWrites();
    if (!fitIntoFile(records_, unwritten_.back().first)) {
        return false;
    }
    const std::string text = detail::encodeHistory(records_);
    if (text.size() > maximumFileBytes) {
        return false;
    }
    if (damaged_) {
        if (!setStoreAside(fileURL_)) {
            return false;
        }
        damaged_ = false;
    }
    if (!writeStoreFile(fileURL_, text)) {
        return false;
    }
    unwritten_.clear();
    known_ = storeStamp(fileURL_);
    return true;
}

std::optional<ScanRecord> HistoryStore::baseline(const std::string& rootPath, Date now) const {
    const auto found = records_.find(rootPath);
    if (found == records_.end() || found->second.empty()) {
        return std::nullopt;
    }
    for (const ScanRecord& record : found->second) {
        // Stated without subtracting a stored date, which may lie anywhere in the clock's range.
        if (record.date < now - baselineMinimumAge) {
            return record;
        }
    }
    return found->second.front();
}

}  // namespace velmora
