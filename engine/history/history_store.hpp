#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/history/scan_record.hpp"

namespace velmora {

// The scan history: per scanned root, its latest records, newest first, kept in one JSON file
// (`fileURL`). The file is read once, when the store is made, and rewritten after each `add`.
// An unreadable or malformed file counts as empty and is replaced at the next `add`; values in
// it that cannot be sizes or dates are dropped. Main thread only; no lock.
class HistoryStore {
  public:
    using Records = std::map<std::string, std::vector<ScanRecord>>;

    static constexpr std::size_t maximumRecordsPerRoot = 12;

    // Opens the store kept at `fileURL`: creates its folder (errors ignored) and loads it.
    explicit HistoryStore(std::string fileURL);

    // Where the program keeps it: history.json in the Velmora folder of the user's data folder
    // ($XDG_DATA_HOME, else the home's .local/share).
    static std::string defaultFileURL();

    // Stores a finished scan's record as the newest of `rootPath` (keeping at most 12) and
    // rewrites the file. False when the file could not be written; the record is kept in memory
    // either way and serves as a baseline until the program quits.
    bool add(ScanRecord record, const std::string& rootPath);

    // The record to compare a scan starting at `now` with: the newest one more than an hour older
    // than `now`, else the newest; nothing when the root has no records.
    std::optional<ScanRecord> baseline(const std::string& rootPath, Date now) const;

    const Records& records() const { return records_; }
    const std::string& fileURL() const { return fileURL_; }

  private:
    Records records_;
    std::string fileURL_;
};

}  // namespace velmora
