#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A property list file (XML or binary) whose top level is a dictionary: an information file or a
// launchd job. Reading checks the size and the form; every lookup checks its value's type, so a
// value of another type reads as absent. Immutable once read; safe to read from many threads.
class PropertyList {
  public:
    // Larger files are not property lists this catalogue wants to read.
    static constexpr std::size_t maxFileBytes = std::size_t{4} << 20;

    // The dictionary in `path` (a link is read through); nothing when the file is missing,
    // unreadable, not a regular file, too large, not a property list, nested beyond reason, or
    // topped by anything but a dictionary.
    static std::optional<PropertyList> readDictionary(const std::string& path);
    // The same from bytes already in memory.
    static std::optional<PropertyList> fromBytes(std::string_view bytes);

    // The value of `key` when it is a string.
    std::optional<std::string> string(const char* key) const;
    // The value of `key` when it is an array whose every element is a string.
    std::optional<std::vector<std::string>> strings(const char* key) const;

  private:
    struct Free {
        void operator()(void* node) const;
    };
    explicit PropertyList(void* root) : root_(root, Free{}) {}

    std::shared_ptr<void> root_;
};

}  // namespace velmora
