/*
 * Keeps, for each folder above a protected item, running counts and up to three items to name, so
 * that a query needs one map lookup and no walk. record() climbs from the item to the root and
 * updates the folders on the way; forget() climbs the same way and takes the numbers off again.
 * Both follow parent links, so the node must be attached to the tree during the call. A folder
 * must be recorded before what it holds, or the relation between the two goes unseen.
 * holdsProtectedInsight() turns the stored numbers into the text of an answer.
 */
#include "engine/analyses/protected_contents.hpp"

#include <algorithm>

#include "platform/unicode_text.hpp"

namespace velmora {

void ProtectedContents::record(const FileNode& item, std::optional<StorageCategory> category) {
    for (const FileNode* folder = item.parent(); folder != nullptr; folder = folder->parent()) {
        ++holders_[folder].count;
    }
    // The nearest protected folder around the item decides whether the item is a part of it,
    // replaces it as the one to name, or is named in its own right.
    const FileNode* around = item.parent();
    while (around != nullptr && !protected_.contains(around)) {
        around = around->parent();
    }
    // Two missing categories would compare equal, so the item must have one before it can be a
    // part.
    const bool isPart = around != nullptr && category && protected_.at(around).category == category;
    protected_[&item] = Item{category, !isPart};
    if (isPart) {
        return;
    }
    // Say folder R holds container C, which holds K and then T, both of other categories than C.
    // Recording C gives R one nameable item. K takes C's place, so R still has one. T finds C no
    // longer nameable and is named up to the root, so R then has two, K and T.
    if (around == nullptr || !protected_.at(around).nameable) {
        name(item, item.parent(), nullptr);
        return;
    }
    // The first item of another kind inside a container takes the container's place above it,
    // where the container was counted and perhaps named; inside it the item is named as usual.
    protected_.at(around).nameable = false;
    name(item, item.parent(), around->parent());
    // The number of nameable items stays the same in these folders, since one item replaces
    // another. Where the container had found no free place, nothing changes.
    for (const FileNode* folder = around->parent(); folder != nullptr; folder = folder->parent()) {
        Holder& holder = holders_[folder];
        std::replace(holder.named.begin(), holder.named.end(), around, &item);
    }
}

void ProtectedContents::name(const FileNode& item, const FileNode* from, const FileNode* end) {
    for (const FileNode* folder = from; folder != end; folder = folder->parent()) {
        Holder& holder = holders_[folder];
        ++holder.nameable;
        // After a removal the first free place, so nothing named is overwritten.
        const auto slot = std::find(holder.named.begin(), holder.named.end(), nullptr);
        if (slot != holder.named.end()) {
            *slot = &item;
        }
    }
}

std::uint32_t ProtectedContents::countInside(const FileNode& folder) const {
    const auto found = holders_.find(&folder);
    return found == holders_.end() ? 0 : found->second.count;
}

std::uint32_t ProtectedContents::nameableInside(const FileNode& folder) const {
    const auto found = holders_.find(&folder);
    return found == holders_.end() ? 0 : found->second.nameable;
}

std::vector<const FileNode*> ProtectedContents::namedInside(const FileNode& folder) const {
    std::vector<const FileNode*> named;
    const auto found = holders_.find(&folder);
    if (found != holders_.end()) {
        for (const FileNode* item : found->second.named) {
            if (item != nullptr) {
                named.push_back(item);
            }
        }
    }
    return named;
}

void ProtectedContents::forget(const FileNode& node) {
    // A protected folder counts for the folders above as one more than what it holds.
    const auto own = protected_.find(&node);
    const bool isProtected = own != protected_.end();
    const bool wasNameable = isProtected && own->second.nameable;
    if (isProtected) {
        protected_.erase(own);
    }
    // A nameable protected folder with two parts of its own kind inside takes 3 from the count of
    // each folder above, but only 1 from the nameable ones.
    const std::uint32_t leaving = countInside(node) + (isProtected ? 1U : 0U);
    const std::uint32_t leavingNamed = nameableInside(node) + (wasNameable ? 1U : 0U);
    if (leaving == 0) {
        return;
    }
    const auto isWithinNode = [&](const FileNode* item) {
        for (const FileNode* step = item; step != nullptr; step = step->parent()) {
            if (step == &node) {
                return true;
            }
        }
        return false;
    };
    for (const FileNode* folder = node.parent(); folder != nullptr; folder = folder->parent()) {
        const auto found = holders_.find(folder);
        if (found == holders_.end()) {
            continue;
        }
        Holder& holder = found->second;
        // The counts are unsigned, so the subtraction is capped to end at 0 and not wrap round to
        // a huge number.
        holder.count -= std::min(holder.count, leaving);
        holder.nameable -= std::min(holder.nameable, leavingNamed);
        // Erasing the entry ends the life of `holder`, so the loop must move on without touching
        // it again.
        if (holder.count == 0) {
            holders_.erase(found);
            continue;
        }
        // The named ones that leave make room; the next ones are not known without a walk, so
        // fewer are named from then on.
        auto kept = std::remove_if(holder.named.begin(), holder.named.end(), isWithinNode);
        // Places that were already free are not within the node and are kept in order with the
        // rest. The fill clears the stale pointers that remove_if leaves in the tail.
        std::fill(kept, holder.named.end(), nullptr);
    }
}

namespace {

// The names from below `folder` down to `item`, joined by "/".
std::string pathInside(const FileNode& item, const FileNode& folder) {
    // The climb collects the names from the item upwards, so they are joined in reverse.
    std::vector<std::string_view> names;
    for (const FileNode* step = &item; step != nullptr && step != &folder; step = step->parent()) {
        names.push_back(step->name());
    }
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!path.empty()) {
            path += '/';
        }
        path.append(*name);
    }
    return displayText(path);
}

}  // namespace

Insight holdsProtectedInsight(const Insight& own, const FileNode& folder,
                              const ProtectedContents& contents) {
    std::string listed;
    const std::vector<const FileNode*> named = contents.namedInside(folder);
    for (const FileNode* item : named) {
        if (!listed.empty()) {
            listed += ", ";
        }
        listed += "“" + pathInside(*item, folder) + "”";
    }
    // With five nameable items and three named, the text ends in ", …". After removals there may
    // be none left to name although some are still counted; the text is then "…" alone.
    if (contents.nameableInside(folder) > named.size()) {
        listed += named.empty() ? "…" : ", …";
    }
    Insight insight;
    insight.category = own.category;
    insight.verdict = Insight::Verdict::system;
    insight.title = SourceText{"Holds protected items", {}, false};
    insight.explanation =
        SourceText{"Inside it are items Velmora won't delete: %1.", std::move(listed), true};
    insight.impact = SourceText{
        "Moving the whole folder would take them along. Choose what you "
        "don't need inside it instead.",
        {},
        false};
    insight.coversContents = false;
    return insight;
}

}  // namespace velmora
