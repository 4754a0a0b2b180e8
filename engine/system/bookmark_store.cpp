/*
 * Keeps a short list of locations in one preference, as JSON with escaped paths and Base64
 * bookmarks. The constructor decodes the stored value once; after that `remember`, `forget` and a
 * bookmark renewal in `resolve` change the list in memory and go through `save`, which encodes the
 * whole list again. A value that did not decode waits in `unreadable_` until a `save` has copied
 * it to another key, and until then the list is not written.
 */
#include "engine/system/bookmark_store.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/base64.hpp"
#include "platform/hash_combine.hpp"
#include "platform/unicode_text.hpp"
#include "platform/utf8_escape.hpp"

namespace velmora {
namespace {

using Json = nlohmann::json;

// Stops at one character so that "/" stays "/"; "/data//" becomes "/data", and an empty path stays
// empty.
std::string withoutTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    return std::string(path);
}

std::optional<SavedLocation> decodeLocation(const Json& object) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto path = object.find("path");
    const auto name = object.find("name");
    const auto bookmark = object.find("bookmark");
    const auto lastScan = object.find("lastScan");
    // The types are checked first because `get_ref` and `get` throw when the JSON type does not
    // match. An integer passes `is_number` too, and `get<double>` converts it.
    if (path == object.end() || name == object.end() || bookmark == object.end() ||
        lastScan == object.end() || !path->is_string() || !name->is_string() ||
        !bookmark->is_string() || !lastScan->is_number()) {
        return std::nullopt;
    }
    auto bytes = base64Decoded(bookmark->get_ref<const std::string&>());
    const auto date = dateFromSecondsSinceReferenceDate(lastScan->get<double>());
    auto rawPath = unescapedUtf8(path->get_ref<const std::string&>());
    if (!bytes || !date || !rawPath) {
        return std::nullopt;
    }
    return SavedLocation{std::move(*rawPath), name->get<std::string>(), std::move(*bytes), *date};
}

}  // namespace

std::optional<std::string> encodeSavedLocations(const std::vector<SavedLocation>& locations) {
    Json array = Json::array();
    for (const SavedLocation& location : locations) {
        // Only the path is escaped. The name goes in as it is, so one name with invalid UTF-8
        // makes `dump` throw and the whole list encode to nothing.
        array.push_back({{"path", escapedUtf8(location.path)},
                         {"name", location.name},
                         {"bookmark", base64Encoded(location.bookmark)},
                         {"lastScan", secondsSinceReferenceDate(location.lastScan)}});
    }
    try {
        return array.dump();  // throws on text that is not valid UTF-8
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

std::optional<std::vector<SavedLocation>> decodeSavedLocations(std::string_view json) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an array
    // and so fails the next check.
    const Json parsed = Json::parse(json, nullptr, false);
    if (!parsed.is_array()) {
        return std::nullopt;
    }
    std::vector<SavedLocation> locations;
    locations.reserve(parsed.size());
    for (const Json& element : parsed) {
        auto location = decodeLocation(element);
        // One bad entry rejects the whole list, so the constructor holds on to the complete stored
        // value instead of a shortened list that the next `save` would write over it.
        if (!location) {
            return std::nullopt;
        }
        locations.push_back(std::move(*location));
    }
    return locations;
}

BookmarkStore::BookmarkStore(Preferences& preferences, Clock clock, BookmarkService bookmarks)
    : preferences_(preferences), clock_(std::move(clock)), bookmarks_(std::move(bookmarks)) {
    auto stored = preferences_.value(defaultsKey);
    if (!stored) {
        return;
    }
    // A stored value of another type, such as a boolean, gives a null pointer here and counts as
    // unreadable like text that does not decode.
    const auto* bytes = std::get_if<std::string>(&*stored);
    if (auto decoded = bytes ? decodeSavedLocations(*bytes) : std::nullopt) {
        locations_ = std::move(*decoded);
    } else {
        unreadable_ = std::move(stored);
    }
}

// Tries the plain key, then the suffixes "-2" to "-100", and skips keys that already have a value
// so that one kept earlier is not overwritten. False when all 100 are taken or the setter reports
// failure. `unreadable_` must hold a value, since it is dereferenced.
bool BookmarkStore::setUnreadableAside() {
    const std::string base = std::string(defaultsKey) + ".unreadable";
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string key = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (preferences_.value(key)) {
            continue;
        }
        return std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                // The setter is chosen by the type held, so that the copy keeps the type of the
                // original value.
                if constexpr (std::is_same_v<T, bool>) {
                    return preferences_.setBoolean(key, value);
                } else if constexpr (std::is_same_v<T, std::int64_t>) {
                    return preferences_.setInteger(key, value);
                } else if constexpr (std::is_same_v<T, double>) {
                    return preferences_.setFloatingPoint(key, value);
                } else {
                    return preferences_.setData(key, value);
                }
            },
            *unreadable_);
    }
    return false;
}

std::optional<std::string> BookmarkStore::resolve(std::string_view path) {
    const auto entry = std::find_if(locations_.begin(), locations_.end(),
                                    [&](const SavedLocation& l) { return l.path == path; });
    if (entry == locations_.end()) {
        return std::nullopt;
    }
    auto resolved = bookmarks_.resolve(entry->bookmark);
    if (!resolved) {
        return std::nullopt;
    }
    if (resolved->isStale) {
        if (auto renewed = bookmarks_.make(resolved->path)) {
            // Only the bookmark bytes change; the entry stays under the path it was saved with,
            // even when the bookmark now resolves to another one.
            entry->bookmark = std::move(*renewed);
            save();
        }
    }
    return std::move(resolved->path);
}

void BookmarkStore::remember(std::string_view url, std::string_view name) {
    std::string path = withoutTrailingSlashes(url);
    // Made before the list is touched, so that a failure leaves the old entry in place.
    auto bookmark = bookmarks_.make(path);
    if (!bookmark) {
        return;
    }
    // Has to come before the insert, which moves `path` away and would otherwise lose its new
    // entry to this comparison.
    std::erase_if(locations_, [&](const SavedLocation& l) { return l.path == path; });
    locations_.insert(locations_.begin(), SavedLocation{std::move(path), displayText(name),
                                                        std::move(*bookmark), clock_()});
    // A loaded list may be longer than the maximum, so this can drop several entries from the end,
    // not just one.
    if (locations_.size() > maximumCount) {
        locations_.resize(maximumCount);
    }
    save();
}

void BookmarkStore::forget(std::string_view path) {
    std::erase_if(locations_, [&](const SavedLocation& l) { return l.path == path; });
    save();
}

void BookmarkStore::save() {
    if (unreadable_) {
        // On failure `unreadable_` stays set, so the next `save` tries again; the change lives in
        // memory meanwhile.
        if (!setUnreadableAside()) {
            return;
        }
        unreadable_.reset();
    }
    // When encoding fails, the preference keeps its previous value.
    if (const auto json = encodeSavedLocations(locations_)) {
        preferences_.setData(defaultsKey, *json);
    }
}

}  // namespace velmora

// Covers the same fields as the defaulted equality, so equal locations hash alike. Renewing a
// bookmark changes the hash.
std::size_t std::hash<velmora::SavedLocation>::operator()(
    const velmora::SavedLocation& location) const noexcept {
    std::size_t seed = 0;
    velmora::hashCombine(seed, location.path);
    velmora::hashCombine(seed, location.name);
    velmora::hashCombine(seed, location.bookmark);
    velmora::hashCombine(seed, location.lastScan.time_since_epoch().count());
    return seed;
}
