#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/history/scan_record.hpp"
#include "platform/store_lock.hpp"

namespace velmora {

// The scan history: per scanned root, its latest records, newest first, kept in one JSON file
// (`fileURL`). The file is read once, when the store is made, and rewritten after each `add`.
// An unreadable or malformed file counts as empty; before the next `add` writes a new file, it
// is set aside under a name of its own (`setStoreAside`: history.json.unreadable), and when it
// cannot be, nothing is written over it. Values in a readable file that cannot be sizes or dates
// are dropped. Main thread only.
//
// Another process (the program in a second session) may keep the same file. Each write holds the
// store's lock (`StoreLock`), reads the file again when another writer replaced it since this
// store last read or wrote it, and adds the records this store has not written yet to what the
// file holds: no process's record is lost, and a damaged file another process has already
// replaced with a readable one is not set aside.
//
// Writing and reading keep the same limits, so the store always reads back what it wrote: at
// most 12 records per root (the first, newest), at most `maximumSizesPerRecord` folders per record
// (the largest), and a file of at most `maximumFileBytes`: when all roots together would pass it,
// the oldest records of any root go first (a root left without records goes with them), never the
// record being added. A larger file, up to `maximumReadBytes`, is not read when the store is made
// (parsing it takes seconds): the store starts empty and `awaitsTrim`; `trimFile`, off the main
// thread, cuts it to these limits and writes it back once, and `adoptTrimmed` takes its records.
class HistoryStore {
  public:
    using Records = std::map<std::string, std::vector<ScanRecord>>;

    static constexpr std::size_t maximumRecordsPerRoot = 12;
    // The folders a record keeps: its largest ones, ties by path. At least 20 GiB of folders on
    // four levels; a comparison sees the rest only through the folders above them.
    static constexpr std::size_t maximumSizesPerRecord = recordedFoldersMaximum;
    // What the file may hold when written. The largest record fits many times over (1,000
    // four-level paths of non-UTF-8 names written as escapes come to about 8 MB).
    static constexpr std::size_t maximumFileBytes = std::size_t{16} << 20;
    // What is read: an earlier version kept every folder of a record and wrote files far larger
    // (60 MB after ordinary use). Such a file is read and brought within the limits above,
    // keeping the newest records; a file beyond this counts as damaged (parsing one costs time
    // and memory in proportion: 100 MB took 20 s and 1.8 GB in a debug build).
    static constexpr std::size_t maximumReadBytes = std::size_t{128} << 20;

    // Opens the store kept at `fileURL`: creates its folder (errors ignored) and loads it, when
    // it holds at most `maximumFileBytes` and at most `readLimit` bytes. A file beyond
    // `readLimit` counts as damaged; one between the two is left to `trimFile`.
    explicit HistoryStore(std::string fileURL, std::size_t readLimit = maximumReadBytes);

    // True from the making of the store until `adoptTrimmed`, when its file was larger than
    // `maximumFileBytes`. Meanwhile `add` keeps its records in memory only.
    bool awaitsTrim() const { return awaitsTrim_; }

    // The records of the file at `fileURL` cut to the limits, written back to the file so later
    // starts read it at once. Nothing when the file cannot be read within `readLimit` bytes or
    // decoded; the file is then left as it is. Takes no store: runs on any thread while the
    // store that awaits it writes nothing.
    static std::optional<Records> trimFile(const std::string& fileURL,
                                           std::size_t readLimit = maximumReadBytes);

    // Takes what `trimFile` gave: records added meanwhile stay the newest of their roots, and the
    // file is written again when there were any. Nothing: the file counts as damaged, set aside at
    // the next write.
    void adoptTrimmed(std::optional<Records> trimmed);

    // Whether records were added that the file does not hold yet (while the store `awaitsTrim`,
    // or after a write failed).
    bool holdsUnwritten() const { return !unwritten_.empty(); }

    // Where the program keeps it: history.json in the Velmora folder of the user's data folder
    // ($XDG_DATA_HOME, else the home's .local/share).
    static std::string defaultFileURL();

    // Stores a finished scan's record as the newest of `rootPath` (keeping at most 12, and its
    // largest folders only) and rewrites the file, dropping the oldest records of every root as
    // far as the file's limit asks. False when the file could not be written, or is written only
    // later, by `adoptTrimmed`, because the store `awaitsTrim`; the record is kept in memory
    // either way and serves as a baseline until the program quits.
    bool add(ScanRecord record, const std::string& rootPath);

    // The record to compare a scan starting at `now` with: the newest one more than an hour older
    // than `now`, else the newest; nothing when the root has no records.
    std::optional<ScanRecord> baseline(const std::string& rootPath, Date now) const;

    const Records& records() const { return records_; }
    const std::string& fileURL() const { return fileURL_; }

  private:
    // Writes the records under the store's lock with what another writer put in the file; the
    // records not yet written then are.
    bool write();
    // Under the lock: when the file is no longer the one `records_` reflects, its records with
    // this store's unwritten ones on top.
    void takeInOtherWrites();
    // The unwritten records put in front of their roots' records again.
    void addUnwritten();

    Records records_;
    std::string fileURL_;
    bool damaged_ = false;     // a file is there that could not be read: set aside first
    bool awaitsTrim_ = false;  // a file too large to read at start waits for `trimFile`
    // Added since the file last took this store's records, oldest first.
    std::vector<std::pair<std::string, ScanRecord>> unwritten_;
    // The file `records_` was read from or written to; nothing when not known.
    std::optional<StoreStamp> known_;
};

}  // namespace velmora
