#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace velmora {

// Where an object lives on disk: the same for every name of one hard-linked file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

struct FileIdentityHash {
    std::size_t operator()(const FileIdentity& identity) const {
        return std::hash<std::uint64_t>{}(identity.inode * 0x9E3779B97F4A7C15ull ^ identity.device);
    }
};

}  // namespace velmora
