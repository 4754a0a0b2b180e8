#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace velmora {

// The user's preferences: one JSON object in a file, each key holding a boolean, an integer, a
// floating-point number or data (raw bytes, kept as Base64 text), plus defaults registered in
// memory that answer for keys the file does not hold.
//
// The file is read at each use, so a change written by another process is seen at once, and
// written atomically: each write reads the file again under the store's lock (`StoreLock`) and
// changes only its own key, so writes of several processes at once all stay. A missing, unreadable
// or corrupt file counts as empty (the registered defaults answer); before the next write starts a
// new file, a damaged one is set aside
// (`setStoreAside`), and when it cannot be, nothing is written. Numbers are range-checked when
// read: an integer outside 64 bits or a number that is not finite counts as absent.
//
// Threads: every member may be called from any thread; the change callback runs on the thread
// that wrote.
class Preferences {
  public:
    // `std::string` holds data values: raw bytes, not text.
    using Value = std::variant<bool, std::int64_t, double, std::string>;
    using ChangeCallback = std::function<void(const std::string& key)>;

    explicit Preferences(std::string filePath);

    // "Velmora/preferences.json" in the XDG configuration folder.
    static std::string standardPath();

    const std::string& filePath() const { return path_; }

    // Defaults for keys the file does not hold; kept in memory only, never written. A later
    // registration of the same key replaces the earlier one.
    void registerDefaults(const std::map<std::string, Value, std::less<>>& defaults);

    // The stored value, else the registered default, else nothing.
    std::optional<Value> value(std::string_view key) const;

    // Typed readings of `value`. A value of another type reads as absent, except that integers
    // and floating-point numbers convert into each other when the number fits. Absent reads as
    // false, 0 or nothing.
    bool boolean(std::string_view key) const;
    std::int64_t integer(std::string_view key) const;
    double floatingPoint(std::string_view key) const;
    std::optional<std::string> data(std::string_view key) const;

    // Store a value and call the change callback. False when the file could not be written (it
    // then keeps its previous contents) or, for `setFloatingPoint`, when the number is not
    // finite.
    bool setBoolean(std::string_view key, bool value);
    bool setInteger(std::string_view key, std::int64_t value);
    bool setFloatingPoint(std::string_view key, double value);
    bool setData(std::string_view key, std::string_view bytes);

    // Called after each successful write with the key written. One callback; a new one
    // replaces the old.
    void setChangeCallback(ChangeCallback callback);

  private:
    bool set(std::string_view key, const Value& value);

    std::string path_;
    mutable std::mutex mutex_;
    std::map<std::string, Value, std::less<>> registered_;
    ChangeCallback onChange_;
};

}  // namespace velmora
