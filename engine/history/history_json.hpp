#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/history/history_store.hpp"

namespace velmora::detail {

// The history file's text: an object with one member per root path, each an array of records
// {"date": seconds since 1 January 2001, "total": bytes, "sizes": {relative path: bytes}}, newest
// first, compact.
//
// Paths are raw bytes and JSON text is UTF-8, so paths are written through `escapedUtf8`
// (platform/utf8_escape.hpp): a path that is not valid UTF-8 has each stray byte written as
// U+0000 followed by two lowercase hexadecimal digits, valid UTF-8 paths are written unchanged,
// and reading gives back the exact bytes.
std::string encodeHistory(const HistoryStore::Records& records);

// The pieces `encodeHistory` joins: one record's object, and a root's member name (quoted). The
// file is "{" + per root: name ":" "[" records joined by "," "]", roots joined by "," + "}".
std::string encodeRecord(const ScanRecord& record);
std::string encodeRootName(const std::string& root);

// Nothing when the text is not JSON of that form (not an object, a member not an array, a record
// not an object, a key missing or of the wrong type). Within a well-formed file, a record whose
// date or total cannot be one, and a size entry whose path or value cannot be one, is dropped:
// sizes must be whole numbers from 0 to `maximumStoredBytes`.
std::optional<HistoryStore::Records> decodeHistory(std::string_view text);

// 1 EiB: far above any disk, far below where sums of a few could overflow.
inline constexpr std::int64_t maximumStoredBytes = std::int64_t{1} << 60;

}  // namespace velmora::detail
