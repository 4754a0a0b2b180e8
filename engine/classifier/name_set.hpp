#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <unordered_set>

namespace velmora {

// A fixed set of names (static text) for exact membership tests on hot paths. Most names asked
// about are not members, so the length range and the first byte turn them away before any
// hashing.
class NameSet {
  public:
    NameSet(std::initializer_list<std::string_view> names) : names_(names.begin(), names.end()) {
        for (const auto name : names) {
            shortest_ = std::min(shortest_, name.size());
            longest_ = std::max(longest_, name.size());
            if (!name.empty()) {
                const auto byte = static_cast<unsigned char>(name.front());
                firstBytes_[byte / 64] |= std::uint64_t{1} << (byte % 64);
            }
        }
    }

    bool contains(std::string_view name) const {
        if (name.size() < shortest_ || name.size() > longest_) {
            return false;
        }
        if (!name.empty()) {
            const auto byte = static_cast<unsigned char>(name.front());
            if ((firstBytes_[byte / 64] & (std::uint64_t{1} << (byte % 64))) == 0) {
                return false;
            }
        }
        return names_.contains(name);
    }

    std::size_t size() const { return names_.size(); }

  private:
    std::unordered_set<std::string_view> names_;
    std::size_t shortest_ = SIZE_MAX;
    std::size_t longest_ = 0;
    std::array<std::uint64_t, 4> firstBytes_{};
};

}  // namespace velmora
