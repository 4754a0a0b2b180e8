#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace velmora {

class PathMapping;

// The real and the mapped components of the place a walk stands on, kept as the walk goes down
// and back up one name at a time, without building a string per place. Only a place whose parent
// holds a place the mapping moves is mapped whole; below those a mapped path is its parent's plus
// the name, so a step costs the same at any depth. The views point into the names pushed, the
// root's components and the mapping: keep them alive while this is used.
class MappedPath {
  public:
    // Starts at the place named by `root` (real components, "/" first).
    MappedPath(const PathMapping& mapping, std::span<const std::string_view> root);

    // Goes down to `name`; true when its mapped path was found whole rather than by appending.
    bool push(std::string_view name);
    // Goes back up one level; never above the root.
    void pop();
    // Goes back up until `count` names are pushed below the root.
    void popTo(std::size_t count);

    // Names pushed below the root.
    std::size_t depth() const { return levels_.size() - 1; }
    std::span<const std::string_view> real() const { return real_; }
    std::span<const std::string_view> mapped() const { return mapped_; }

  private:
    struct Level {
        std::size_t parentSize;
        bool holdsRelocatedPlace;
        // The parent's mapped path when this place was mapped whole; empty otherwise.
        std::vector<std::string_view> parentMapped;
    };

    const PathMapping& mapping_;
    std::vector<std::string_view> real_;
    std::vector<std::string_view> mapped_;
    std::vector<Level> levels_;
};

}  // namespace velmora
