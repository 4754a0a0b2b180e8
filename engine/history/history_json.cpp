#include "engine/history/history_json.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/clock.hpp"

namespace velmora::detail {
namespace {

using Json = nlohmann::json;

// Length of the valid UTF-8 sequence at the start of `bytes` (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), 0 when it does not start with one. NUL counts as invalid:
// it is the escape mark.
std::size_t validSequenceLength(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const auto continuation = [&](std::size_t i, unsigned char low = 0x80,
                                  unsigned char high = 0xbf) {
        return i < bytes.size() && byte(i) >= low && byte(i) <= high;
    };
    const unsigned char lead = byte(0);
    if (lead == 0) {
        return 0;
    }
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xc2 && lead <= 0xdf) {
        return continuation(1) ? 2 : 0;
    }
    if (lead >= 0xe0 && lead <= 0xef) {
        const unsigned char low = lead == 0xe0 ? 0xa0 : 0x80;
        const unsigned char high = lead == 0xed ? 0x9f : 0xbf;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        const unsigned char low = lead == 0xf0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xf4 ? 0x8f : 0xbf;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

int hexValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    return -1;
}

// A byte count from the file, or nothing when the number cannot be one.
std::optional<std::int64_t> storedBytes(const Json& value) {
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
        auto path = unescapedPath(key);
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

std::string escapedPath(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = validSequenceLength(bytes);
        if (length > 0) {
            text.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
            continue;
        }
        const auto stray = static_cast<unsigned char>(bytes.front());
        text.push_back('\0');
        text.push_back(digits[stray >> 4]);
        text.push_back(digits[stray & 0x0f]);
        bytes.remove_prefix(1);
    }
    return text;
}

std::optional<std::string> unescapedPath(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\0') {
            bytes.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return bytes;
}

std::string encodeHistory(const HistoryStore::Records& records) {
    Json top = Json::object();
    for (const auto& [root, list] : records) {
        Json array = Json::array();
        for (const ScanRecord& record : list) {
            Json sizes = Json::object();
            for (const auto& [path, bytes] : record.sizes) {
                sizes[escapedPath(path)] = bytes;
            }
            array.push_back(Json{{"date", secondsSinceReferenceDate(record.date)},
                                 {"total", record.total},
                                 {"sizes", std::move(sizes)}});
        }
        top[escapedPath(root)] = std::move(array);
    }
    // Every key is valid UTF-8 by now; replacing is only a guard so that writing cannot throw.
    return top.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<HistoryStore::Records> decodeHistory(std::string_view text) {
    const Json top = Json::parse(text, nullptr, false);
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
        if (auto root = unescapedPath(key)) {
            records[std::move(*root)] = std::move(decoded);
        }
    }
    return records;
}

}  // namespace velmora::detail
