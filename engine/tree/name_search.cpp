#include "engine/tree/name_search.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/tree/siblings_first_walk.hpp"
#include "platform/unicode_text.hpp"

namespace velmora {
namespace {

// Matches names against one folded query. Most names are ASCII: those are lowercased into a
// buffer that is reused, so a search over a million names allocates almost nothing; other names
// are folded in full.
class NameMatcher {
  public:
    explicit NameMatcher(std::string_view query)
        : folded_(caseFolded(query)), asciiQuery_(isAscii(folded_)) {}

    bool matches(std::string_view name) {
        if (!lowerAscii(name)) {
            return caseFolded(name).find(folded_) != std::string::npos;
        }
        // An ASCII name folds to ASCII, so it cannot hold a query that folds to anything else.
        return asciiQuery_ && std::string_view(lowered_.data(), name.size()).find(folded_) !=
                                  std::string_view::npos;
    }

  private:
    // Puts `name` lowercased into `lowered_`; false (and `lowered_` unusable) when it is not
    // ASCII. Eight bytes at a time: a byte's high bit marks non-ASCII, and an upper-case letter
    // is the one byte range where adding 0x3F sets the high bit and adding 0x25 does not (no sum
    // carries into the next byte while every high bit is clear).
    bool lowerAscii(std::string_view name) {
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        constexpr std::uint64_t highBits = 0x8080808080808080ull;
        if (name.size() > lowered_.size()) {
            lowered_.resize(name.size());
        }
        std::size_t i = 0;
        for (; i + 8 <= name.size(); i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, name.data() + i, 8);
            if ((word & highBits) != 0) {
                return false;
            }
            const std::uint64_t fromA = word + ones * (0x80 - 'A');
            const std::uint64_t pastZ = word + ones * (0x80 - 'Z' - 1);
            word |= (fromA & ~pastZ & highBits) >> 2;
            std::memcpy(lowered_.data() + i, &word, 8);
        }
        for (; i < name.size(); ++i) {
            const auto c = static_cast<unsigned char>(name[i]);
            if (c >= 0x80) {
                return false;
            }
            lowered_[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        }
        return true;
    }

    std::string folded_;
    bool asciiQuery_;
    std::string lowered_;
};

struct Match {
    FileNode* node;
    std::size_t order;
};

}  // namespace

std::vector<FileNode*> searchTree(std::string_view query, const FileNode* root, std::size_t limit) {
    std::vector<FileNode*> results;
    if (query.empty() || root == nullptr || limit == 0) {
        return results;
    }
    NameMatcher matcher(query);
    SiblingsFirstWalk walk(*root);
    while (FileNode* node = walk.next()) {
        if (matcher.matches(node->name())) {
            results.push_back(node);
        }
    }
    if (results.size() <= limit) {
        sortBySize(results);
        return results;
    }
    // Only the first `limit` of the stable order are wanted: a partial sort on (size, order
    // found) gives exactly those, without sorting every match.
    std::vector<Match> matches;
    matches.reserve(results.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
        matches.push_back({results[i], i});
    }
    const auto limitEnd = matches.begin() + static_cast<std::ptrdiff_t>(limit);
    std::partial_sort(matches.begin(), limitEnd, matches.end(), [](const Match& a, const Match& b) {
        return a.node->size() != b.node->size() ? a.node->size() > b.node->size()
                                                : a.order < b.order;
    });
    results.clear();
    for (auto it = matches.begin(); it != limitEnd; ++it) {
        results.push_back(it->node);
    }
    return results;
}

}  // namespace velmora
