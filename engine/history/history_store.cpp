#include "engine/history/history_store.hpp"

#include "engine/history/history_json.hpp"
#include "platform/atomic_file.hpp"
#include "platform/xdg_folders.hpp"

namespace velmora {
namespace {

// Far above any real history: 12 records per root of a few thousand folders each come to a
// megabyte or two. A larger file is treated as damaged rather than read into memory (parsing
// 100 MB took 20 s and 1.8 GB).
constexpr std::size_t maximumFileBytes = std::size_t{16} << 20;

constexpr auto baselineMinimumAge = std::chrono::seconds{3600};

}  // namespace

HistoryStore::HistoryStore(std::string fileURL) : fileURL_(std::move(fileURL)) {
    const auto slash = fileURL_.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        // A failure shows again when reading and writing, which fail quietly on their own.
        makeFolders(fileURL_.substr(0, slash));
    }
    if (const auto text = readStoreFile(fileURL_, maximumFileBytes)) {
        if (auto decoded = detail::decodeHistory(*text)) {
            records_ = std::move(*decoded);
        }
    }
}

std::string HistoryStore::defaultFileURL() {
    return dataHome() + "/Velmora/history.json";
}

bool HistoryStore::add(ScanRecord record, const std::string& rootPath) {
    auto& list = records_[rootPath];
    list.insert(list.begin(), std::move(record));
    if (list.size() > maximumRecordsPerRoot) {
        list.resize(maximumRecordsPerRoot);
    }
    return writeStoreFile(fileURL_, detail::encodeHistory(records_));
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
