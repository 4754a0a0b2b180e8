#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/hash_combine.hpp"

namespace velmora {

// Where an object lives on disk: the same for every name of one hard-linked file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

struct FileIdentityHash {
    std::size_t operator()(const FileIdentity& identity) const {
        std::size_t seed = 0;
        hashCombine(seed, identity.device);
        hashCombine(seed, identity.inode);
        return seed;
    }
};

}  // namespace velmora
