#include "engine/analyses/protected_contents.hpp"

#include <algorithm>

#include "platform/unicode_text.hpp"

namespace velmora {

void ProtectedContents::record(const FileNode& item) {
    protected_.insert(&item);
    for (const FileNode* folder = item.parent(); folder != nullptr; folder = folder->parent()) {
        Holder& holder = holders_[folder];
        if (holder.count < namedLimit) {
            holder.named[holder.count] = &item;
        }
        ++holder.count;
    }
}

std::uint32_t ProtectedContents::countInside(const FileNode& folder) const {
    const auto found = holders_.find(&folder);
    return found == holders_.end() ? 0 : found->second.count;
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
    const std::uint32_t leaving = countInside(node) + (protected_.erase(&node) != 0 ? 1U : 0U);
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
        holder.count -= std::min(holder.count, leaving);
        if (holder.count == 0) {
            holders_.erase(found);
            continue;
        }
        // The named ones that leave make room; the next ones are not known without a walk, so
        // fewer are named from then on.
        auto kept = std::remove_if(holder.named.begin(), holder.named.end(), isWithinNode);
        std::fill(kept, holder.named.end(), nullptr);
    }
}

namespace {

// The names from below `folder` down to `item`, joined by "/".
std::string pathInside(const FileNode& item, const FileNode& folder) {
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
    if (contents.countInside(folder) > named.size()) {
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
