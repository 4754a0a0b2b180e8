/*
 * Keeps typed values in a JSON object on disk, with defaults in memory behind it. The typed
 * getters go through value(), which parses the file anew on each call; the setters go through
 * set(), which takes the mutex, then the store's lock, rereads the object, changes one key and
 * replaces the file. The mutex also guards the defaults and the callback. What jsonFromValue
 * writes, valueFromJson must accept with the same type, or a stored value would read back as
 * absent.
 */
#include "platform/preferences.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/atomic_file.hpp"
#include "platform/base64.hpp"
#include "platform/store_json.hpp"
#include "platform/store_lock.hpp"
#include "platform/xdg_folders.hpp"

namespace velmora {
namespace {

using Json = nlohmann::json;

// Far more than any real preferences file; a larger one is not ours to parse.
constexpr std::size_t largestFileBytes = std::size_t{4} * 1024 * 1024;

// 2^63 as a double: the first value above every int64.
constexpr double int64Bound = 9'223'372'036'854'775'808.0;

// The stored object; empty when there is none or it cannot be read, and then `damaged` tells
// whether a file is there that a write must not replace before it is set aside.
Json readObject(const std::string& path, bool* damaged = nullptr) {
    const StoreRead found = readStore(path, largestFileBytes);
    Json parsed = found.state == StoreRead::State::read ? parseStoreJson(found.text) : Json();
    // Valid JSON with something else at its top, such as an array, counts as damaged too, because
    // no key could be stored in it.
    if (damaged != nullptr) {
        *damaged = (found.state == StoreRead::State::read && !parsed.is_object()) ||
                   found.state == StoreRead::State::tooLarge ||
                   found.state == StoreRead::State::unreadable;
    }
    return parsed.is_object() ? parsed : Json::object();
}

std::optional<Preferences::Value> valueFromJson(const Json& json) {
    switch (json.type()) {
        case Json::value_t::boolean:
            return json.get<bool>();
        case Json::value_t::number_integer:
            return json.get<std::int64_t>();
        // The parser gives integers without a minus sign this type, so 5 arrives here and -5 in
        // the case above. From 2^63 up the cast would not keep the value, so such numbers count as
        // absent.
        case Json::value_t::number_unsigned: {
            const auto number = json.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return std::nullopt;
            }
            return static_cast<std::int64_t>(number);
        }
        case Json::value_t::number_float: {
            const auto number = json.get<double>();
            if (!std::isfinite(number)) {
                return std::nullopt;
            }
            return number;
        }
        case Json::value_t::string: {
            // Strings are taken as Base64 data; one that does not decode counts as absent, so a
            // registered default can answer.
            auto bytes = base64Decoded(json.get_ref<const std::string&>());
            if (!bytes) {
                return std::nullopt;
            }
            return std::move(*bytes);
        }
        default:
            return std::nullopt;
    }
}

Json jsonFromValue(const Preferences::Value& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            // Data may hold bytes that are not UTF-8, which a JSON string cannot carry, hence the
            // Base64. The other types map directly: a double of 3 is written as 3.0 and so comes
            // back as a double.
            if constexpr (std::is_same_v<T, std::string>) {
                return base64Encoded(v);
            } else {
                return v;
            }
        },
        value);
}

}  // namespace

Preferences::Preferences(std::string filePath) : path_(std::move(filePath)) {}

std::string Preferences::standardPath() {
    return configHome() + "/Velmora/preferences.json";
}

void Preferences::registerDefaults(const std::map<std::string, Value, std::less<>>& defaults) {
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : defaults) {
        registered_.insert_or_assign(key, value);
    }
}

std::optional<Preferences::Value> Preferences::value(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Json stored = readObject(path_);
    // An entry that cannot be converted, such as null or a nested object, falls through to the
    // registered default as if the key were not there.
    if (const auto found = stored.find(key); found != stored.end()) {
        if (auto value = valueFromJson(*found)) {
            return value;
        }
    }
    if (const auto found = registered_.find(key); found != registered_.end()) {
        return found->second;
    }
    return std::nullopt;
}

bool Preferences::boolean(std::string_view key) const {
    const auto found = value(key);
    // There is no conversion from numbers: a stored 1 reads as false.
    const bool* flag = found ? std::get_if<bool>(&*found) : nullptr;
    return flag != nullptr && *flag;
}

std::int64_t Preferences::integer(std::string_view key) const {
    const auto found = value(key);
    if (!found) {
        return 0;
    }
    if (const auto* number = std::get_if<std::int64_t>(&*found)) {
        return *number;
    }
    // A double such as 1e19 falls through to 0, since casting a value outside the int64 range is
    // undefined behaviour. Inside it, -2.7 gives -2.
    if (const auto* number = std::get_if<double>(&*found)) {
        // Truncated toward zero, as long as the result fits.
        if (*number > -int64Bound && *number < int64Bound) {
            return static_cast<std::int64_t>(*number);
        }
    }
    return 0;
}

double Preferences::floatingPoint(std::string_view key) const {
    const auto found = value(key);
    if (!found) {
        return 0;
    }
    if (const auto* number = std::get_if<double>(&*found)) {
        return *number;
    }
    if (const auto* number = std::get_if<std::int64_t>(&*found)) {
        // Beyond 2^53 a double cannot hold every integer, so the result may be rounded: 2^53 + 1
        // becomes 2^53.
        return static_cast<double>(*number);
    }
    return 0;
}

std::optional<std::string> Preferences::data(std::string_view key) const {
    auto found = value(key);
    if (auto* bytes = found ? std::get_if<std::string>(&*found) : nullptr) {
        return std::move(*bytes);
    }
    return std::nullopt;
}

bool Preferences::setBoolean(std::string_view key, bool value) {
    return set(key, value);
}

bool Preferences::setInteger(std::string_view key, std::int64_t value) {
    return set(key, value);
}

bool Preferences::setFloatingPoint(std::string_view key, double value) {
    // JSON has no form for NaN or infinity; the library would write null, which reads back as
    // absent.
    if (!std::isfinite(value)) {
        return false;
    }
    return set(key, value);
}

bool Preferences::setData(std::string_view key, std::string_view bytes) {
    return set(key, std::string(bytes));
}

void Preferences::setChangeCallback(ChangeCallback callback) {
    std::lock_guard lock(mutex_);
    onChange_ = std::move(callback);
}

bool Preferences::set(std::string_view key, const Value& value) {
    // Copied under the mutex but called after the block has released it, so the callback may
    // itself read or write preferences. Called inside, it would deadlock, as std::mutex is not
    // recursive.
    ChangeCallback onChange;
    {
        std::lock_guard lock(mutex_);
        // Read again just before writing, under the store's lock, so keys another process wrote
        // meanwhile stay, and a damaged file another process already replaced is not set aside.
        const std::optional<StoreLock> writing = StoreLock::take(path_);
        if (!writing) {
            return false;
        }
        bool damaged = false;
        Json stored = readObject(path_, &damaged);
        if (damaged && !setStoreAside(path_)) {
            return false;
        }
        stored[std::string(key)] = jsonFromValue(value);
        // The whole text is made before the write begins, so a key that cannot be dumped never
        // leads to a partly written file.
        std::string text;
        try {
            text = stored.dump(2);  // throws on a key that is not valid UTF-8
        } catch (const Json::exception&) {
            return false;
        }
        text += '\n';
        if (!writeStoreFile(path_, text)) {
            return false;
        }
        onChange = onChange_;
    }
    if (onChange) {
        onChange(std::string(key));
    }
    return true;
}

}  // namespace velmora
