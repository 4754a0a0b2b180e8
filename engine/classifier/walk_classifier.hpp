#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/classifier/insight.hpp"
#include "engine/classifier/insight_rules.hpp"
#include "platform/mapped_path.hpp"

namespace velmora {

// Classifies the nodes of a walk that goes down one level at a time, as a `TreeWalk` does, with
// the same answers as `Insight::classify(node, mapping, names)`. What the rules need of the
// folders above a node (its mapped path, the package and the excluded place above it, the
// names met on the way) is kept per level and extended by one name, so a node costs the same at
// depth 5 or 100,000. Keeps views into the tree and the mapping, which must outlive it; one
// thread.
class WalkClassifier {
  public:
    WalkClassifier(const FileNode& root, const PathMapping& mapping, AppNameCache& names);
    WalkClassifier(const WalkClassifier&) = delete;
    WalkClassifier& operator=(const WalkClassifier&) = delete;

    // The root's answer.
    Insight classifyRoot();

    // The answer for `node`, `depth` levels below the root (1 for its children). The nodes
    // classified last at each level above it must be its ancestors, as in a pre-order walk.
    Insight classify(const FileNode& node, std::size_t depth);

  private:
    // What few levels need: kept apart, so that a level of a deep chain stays small.
    struct Rare {
        // The parent's path in the rules' layout when this level's was found whole.
        std::vector<std::string_view> parentRules;
        // Canonical forms of names that are not ASCII: the rules' path points into them.
        std::unique_ptr<detail::CanonicalPath> canonicalPath;
        std::string canonicalName;
    };

    struct Level {
        detail::PathFacts facts;
        std::size_t ruleSize = 0;
        std::unique_ptr<Rare> rare;
    };

    // This level's path in the rules' layout and its facts, from the whole mapped path.
    void enterWhole(const FileNode& node, Level& level);
    Insight answer(const FileNode& node, Level& level, bool newPackage);

    const FileNode& root_;
    const PathMapping& mapping_;
    AppNameCache& names_;
    std::vector<std::string_view> rootReal_;
    MappedPath path_;
    std::vector<std::string_view> rules_;
    std::vector<Level> levels_;
};

}  // namespace velmora
