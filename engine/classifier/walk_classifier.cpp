/*
 * Answers for one node at a time from a stack of levels, where index 0 is the root and index
 * `depth` the node classified last at that depth. `classify` unwinds the stack to the parent, then
 * adds one name to `rules_` or rebuilds it through `enterWhole`, and `answer` turns the result
 * into an insight. All levels share `rules_`, so popping a level must also undo its change there.
 */
#include "engine/classifier/walk_classifier.hpp"

#include <utility>

#include "engine/tree/file_node.hpp"
#include "platform/path_mapping.hpp"
#include "platform/unicode_text.hpp"

namespace velmora {
namespace {

std::vector<std::string_view> realComponentsOf(const FileNode& root) {
    std::vector<std::string_view> components;
    nodeComponents(root, components);
    return components;
}

}  // namespace

WalkClassifier::WalkClassifier(const FileNode& root, const PathMapping& mapping,
                               AppNameCache& names)
    : root_(root),
      mapping_(mapping),
      names_(names),
      rootReal_(realComponentsOf(root)),
      path_(mapping, rootReal_) {
    Level level;
    enterWhole(root, level);
    levels_.push_back(std::move(level));
}

Insight WalkClassifier::classifyRoot() {
    return answer(root_, levels_.front(), false);
}

Insight WalkClassifier::classify(const FileNode& node, std::size_t depth) {
    // Leaves the parent on top: with five levels held and `depth` 3, indexes 4 and 3 go. `depth`
    // must be at least 1, since the root's level has no parent to go back to.
    while (levels_.size() > depth) {
        Level& level = levels_.back();
        if (level.rare != nullptr && !level.rare->parentRules.empty()) {
            rules_.swap(level.rare->parentRules);
        } else {
            rules_.resize(levels_[levels_.size() - 2].ruleSize);
        }
        levels_.pop_back();
    }
    path_.popTo(depth - 1);
    const bool mappedWhole = path_.push(node.name());

    Level level;
    bool newPackage = false;
    // The first place under /System/Volumes/Data, which the rules read without those three
    // names, is found whole, like a place the mapping moves.
    if (mappedWhole || (path_.mapped().size() == 5 && detail::isUnderDataVolume(path_.mapped()))) {
        level.rare = std::make_unique<Rare>();
        // `enterWhole` overwrites `rules_`, so cutting it to the parent's length could not bring
        // the parent's names back.
        level.rare->parentRules = rules_;
        enterWhole(node, level);  // its fold has given a package found here its category
    } else {
        const std::string_view name = path_.mapped().back();
        if (isAscii(name)) {
            rules_.push_back(name);
        } else {
            level.rare = std::make_unique<Rare>();
            // `rules_` points into this string, which stays in place behind `rare` when the level
            // is moved into `levels_` or that vector grows.
            level.rare->canonicalName = canonicalForm(name);
            rules_.emplace_back(level.rare->canonicalName);
        }
        level.ruleSize = rules_.size();
        // A copy, so the next sibling starts from the parent's facts unchanged.
        level.facts = levels_.back().facts;
        newPackage = level.facts.extend(rules_, &node);
    }
    levels_.push_back(std::move(level));
    return answer(node, levels_.back(), newPackage);
}

void WalkClassifier::enterWhole(const FileNode& node, Level& level) {
    // `classify` may already have put the parent's path in `rare`; a fresh one would lose it.
    if (level.rare == nullptr) {
        level.rare = std::make_unique<Rare>();
    }
    level.rare->canonicalPath = std::make_unique<detail::CanonicalPath>(path_.mapped());
    std::vector<std::string_view> storage;
    const PathComponents rules =
        detail::withoutDataVolume(level.rare->canonicalPath->components(), storage);
    rules_.assign(rules.begin(), rules.end());
    level.ruleSize = rules_.size();
    level.facts = detail::foldFacts(rules_, node, names_);
}

Insight WalkClassifier::answer(const FileNode& node, Level& level, bool newPackage) {
    if (newPackage) {
        // The package's own answer gives its category to everything inside it.
        level.facts.packageCategory =
            detail::classifyWithFacts(rules_, level.facts, node, names_).category;
    }
    return detail::classifyPlace(path_.real(), rules_, level.facts, node, mapping_, names_);
}

}  // namespace velmora
