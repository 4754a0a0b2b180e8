#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/system/preference_keys.hpp"
#include "platform/bookmark.hpp"
#include "platform/clock.hpp"
#include "platform/preferences.hpp"

namespace velmora {

// One remembered disk or folder. Identity is `path`.
struct SavedLocation {
    std::string path;      // no trailing slash except on "/"
    std::string name;      // shown to the user
    std::string bookmark;  // bookmark bytes of the location
    Date lastScan;         // when it was last remembered

    const std::string& id() const { return path; }
    friend bool operator==(const SavedLocation&, const SavedLocation&) = default;
};

// The disks and folders the user has scanned or granted, newest first, kept in the preference
// "savedLocations" as a JSON array (data value) so that a later launch can reopen them.
// Every change is written at once. Main thread only.
class BookmarkStore {
  public:
    static constexpr std::string_view defaultsKey = PreferenceKeys::savedLocations;
    static constexpr std::size_t maximumCount = 8;

    // Loads the list. A missing, undecodable or incomplete preference gives an empty list; one
    // that is there but cannot be read is kept under a key of its own
    // ("<key>.unreadable", then "<key>.unreadable-2", …) before the next change writes the list,
    // and when it cannot be kept, the list is not written. A stored list is taken as it is:
    // neither sorted, trimmed to 8 nor cleared of repeated paths.
    explicit BookmarkStore(Preferences& preferences, Clock clock = systemClock(),
                           BookmarkService bookmarks = {});

    const std::vector<SavedLocation>& locations() const { return locations_; }

    // The place the first location saved with exactly this path stands for; nothing when no
    // location has the path or its bookmark no longer resolves (the entry then stays). A stale
    // bookmark is made again in place (position, name and date kept); when that fails, the old
    // one stays and the place is still returned.
    std::optional<std::string> resolve(std::string_view path);

    // Records `url` as the newest location: replaces any entry with its path, puts it first
    // with a new bookmark, `name` (made displayable) and the current time, and keeps the first 8.
    // Nothing changes when no bookmark can be made. A path that is not valid UTF-8 is kept
    // exactly (stored escaped, see platform/utf8_escape.hpp).
    void remember(std::string_view url, std::string_view name);

    // Removes every location with this path; writes the list even when none had it.
    void forget(std::string_view path);

  private:
    void save();
    bool setUnreadableAside();

    Preferences& preferences_;
    Clock clock_;
    BookmarkService bookmarks_;
    std::vector<SavedLocation> locations_;
    std::optional<Preferences::Value> unreadable_;  // the stored value that could not be read
};

// The JSON text of the stored form, and back; nothing when the text is not an array of objects
// each holding "path" (escaped as `escapedUtf8` does), "name", "bookmark" (Base64) and
// "lastScan" (seconds since the reference date, a finite number in range), or when a location
// cannot be encoded.
std::optional<std::string> encodeSavedLocations(const std::vector<SavedLocation>& locations);
std::optional<std::vector<SavedLocation>> decodeSavedLocations(std::string_view json);

}  // namespace velmora

// Over all four fields.
template <>
struct std::hash<velmora::SavedLocation> {
    std::size_t operator()(const velmora::SavedLocation& location) const noexcept;
};
