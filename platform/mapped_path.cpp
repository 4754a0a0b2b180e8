/*
 * Keeps a real path and its mapped counterpart in step as names are pushed and popped, with one
 * level per place recording how to undo the step.
 */
#include "platform/mapped_path.hpp"

#include <utility>

#include "platform/path_mapping.hpp"

namespace velmora {

MappedPath::MappedPath(const PathMapping& mapping, std::span<const std::string_view> root)
    : mapping_(mapping), real_(root.begin(), root.end()) {
    mapping_.map(real_, mapped_);
    levels_.push_back({0, mapping_.holdsRelocatedPlace(real_), {}});
}

bool MappedPath::push(std::string_view name) {
    real_.push_back(name);
    // A level added here is marked false as well, so deeper pushes only append until a pop returns
    // above it.
    if (!levels_.back().holdsRelocatedPlace) {
        levels_.push_back({mapped_.size(), false, {}});
        mapped_.push_back(name);
        return false;
    }
    // The parent's mapped path is copied before `map` writes the new one into `mapped_`.
    Level level{mapped_.size(), mapping_.holdsRelocatedPlace(real_), mapped_};
    mapping_.map(real_, mapped_);
    levels_.push_back(std::move(level));
    return true;
}

void MappedPath::pop() {
    if (levels_.size() == 1) {
        return;
    }
    Level& level = levels_.back();
    // A parent whose mapped path was itself empty also lands here, and its recorded size of 0
    // restores it correctly.
    if (level.parentMapped.empty()) {
        mapped_.resize(level.parentSize);
    } else {
        mapped_.swap(level.parentMapped);
    }
    levels_.pop_back();
    real_.pop_back();
}

void MappedPath::popTo(std::size_t count) {
    while (depth() > count) {
        pop();
    }
}

}  // namespace velmora
