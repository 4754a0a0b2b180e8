/*
 * Turns scan records into the history file's text and back. `encodeHistory` joins by hand the
 * pieces made by `encodeRecord` and `encodeRootName`, so the same pieces can be measured one by
 * one to foresee the file's size. Decoding fails in two grades: text of the wrong form rejects the
 * whole history, while an impossible value costs only its own size entry, record or root.
 */
#include "engine/history/history_json.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/clock.hpp"
#include "platform/store_json.hpp"
#include "platform/utf8_escape.hpp"

namespace velmora::detail {
namespace {

using Json = nlohmann::json;

// A byte count from the file, or nothing when the number cannot be one.
std::optional<std::int64_t> storedBytes(const Json& value) {
    // Tested first because the library also counts unsigned numbers as integers. Comparing before
    // the cast keeps a value above the signed range from turning negative. `value` must be a
    // number, or a `get` below throws.
    if (value.is_number_unsigned()) {
        const auto bytes = value.get<std::uint64_t>();
        return bytes <= static_cast<std::uint64_t>(maximumStoredBytes)
                   ? std::optional(static_cast<std::int64_t>(bytes))
                   : std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto bytes = value.get<std::int64_t>();
        return bytes >= 0 && bytes <= maximumStoredBytes ? std::optional(bytes) : std::nullopt;
    }
    // A whole number written with a point or exponent counts: 1e3 gives 1000, 1.5 nothing. The
    // range is checked first because casting a double that does not fit is undefined.
    const double bytes = value.get<double>();
    if (!std::isfinite(bytes) || bytes < 0 || bytes > static_cast<double>(maximumStoredBytes) ||
        std::floor(bytes) != bytes) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(bytes);
}

// One record, or nothing when a value in it cannot be what it claims. `malformed` is set when the
// record is not of the file's form at all.
std::optional<ScanRecord> decodeRecord(const Json& object, bool& malformed) {
    if (!object.is_object()) {
        malformed = true;
        return std::nullopt;
    }
    const auto date = object.find("date");
    const auto total = object.find("total");
    const auto sizes = object.find("sizes");
    if (date == object.end() || total == object.end() || sizes == object.end() ||
        !date->is_number() || !total->is_number() || !sizes->is_object()) {
        malformed = true;
        return std::nullopt;
    }
    ScanRecord record;
    for (const auto& [key, value] : sizes->items()) {
        if (!value.is_number()) {
            malformed = true;
            return std::nullopt;
        }
        auto path = unescapedUtf8(key);
        auto bytes = storedBytes(value);
        if (path && bytes) {
            record.sizes[std::move(*path)] = *bytes;
        }
    }
    const auto when = dateFromSecondsSinceReferenceDate(date->get<double>());
    const auto bytes = storedBytes(*total);
    if (!when || !bytes) {
        return std::nullopt;
    }
    record.date = *when;
    record.total = *bytes;
    return record;
}

}  // namespace

std::string encodeRecord(const ScanRecord& record) {
    // An explicit object, so a record without folders is written as {} and not as null, which
    // `decodeRecord` would call malformed.
    Json sizes = Json::object();
    for (const auto& [path, bytes] : record.sizes) {
        sizes[escapedUtf8(path)] = bytes;
    }
    const Json object{{"date", secondsSinceReferenceDate(record.date)},
                      {"total", record.total},
                      {"sizes", std::move(sizes)}};
    // Every key is valid UTF-8 by now; replacing is only a guard so that writing cannot throw.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string encodeRootName(const std::string& root) {
    return Json(escapedUtf8(root)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string encodeHistory(const HistoryStore::Records& records) {
    std::string text = "{";
    for (const auto& [root, list] : records) {
        if (text.size() > 1) {
            text += ',';
        }
        // `fitIntoFile` in the history store counts these separators, so the two must change
        // together. A 3-byte name with records of 10 and 20 bytes makes 39 bytes here and 41 by
        // its count.
        text += encodeRootName(root);
        text += ":[";
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i > 0) {
                text += ',';
            }
            text += encodeRecord(list[i]);
        }
        text += ']';
    }
    text += '}';
    return text;
}

std::optional<HistoryStore::Records> decodeHistory(std::string_view text) {
    const Json top = parseStoreJson(text);
    if (top.is_discarded() || !top.is_object()) {
        return std::nullopt;
    }
    HistoryStore::Records records;
    for (const auto& [key, list] : top.items()) {
        if (!list.is_array()) {
            return std::nullopt;
        }
        std::vector<ScanRecord> decoded;
        for (const Json& object : list) {
            bool malformed = false;
            auto record = decodeRecord(object, malformed);
            if (malformed) {
                return std::nullopt;
            }
            if (record) {
                decoded.push_back(std::move(*record));
            }
        }
        // Comes after the records, so a malformed one rejects the text even under an unusable root
        // name. A root whose records were all dropped stays, with an empty list.
        if (auto root = unescapedUtf8(key)) {
            records[std::move(*root)] = std::move(decoded);
        }
    }
    return records;
}

}  // namespace velmora::detail
