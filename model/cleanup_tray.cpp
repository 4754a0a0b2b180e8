#include "model/cleanup_tray.hpp"

#include <algorithm>

#include "model/removed_nodes.hpp"

namespace velmora {

namespace {

// Whether the node still hangs in its tree: the top of its chain is the scanned root, which alone
// carries the scanned path. A node inside a detached subtree still has a parent, but is gone.
bool isInTree(const FileNode& node) {
    const FileNode* top = &node;
    while (top->parent() != nullptr) {
        top = top->parent();
    }
    return top != &node && top->rootURL().has_value();
}

bool isAncestor(const FileNode& candidate, const FileNode& node) {
    for (const FileNode* current = node.parent(); current != nullptr; current = current->parent()) {
        if (current == &candidate) {
            return true;
        }
    }
    return false;
}

}  // namespace

FileNode* CleanupTray::coveringEntry(const std::unordered_set<const FileNode*>& entries,
                                     const FileNode& node) {
    if (entries.empty()) {
        return nullptr;
    }
    for (const FileNode* current = &node; current != nullptr; current = current->parent()) {
        if (entries.contains(current)) {
            return const_cast<FileNode*>(current);
        }
    }
    return nullptr;
}

CleanupTray::Addition CleanupTray::add(FileNode& node) {
    if (!isInTree(node) || covers(node)) {
        return {};
    }
    Insight insight = classify_(node);
    if (insight.isProtected()) {
        return {std::move(insight)};
    }
    if (entriesBelow_.contains(&node)) {
        removeEntries([&](const FileNode& entry) { return isAncestor(node, entry); });
    }
    append(node);
    return {};
}

void CleanupTray::remove(FileNode& node) {
    if (contains(node)) {
        forget(node);
        std::erase(entries_, &node);
        return;
    }
    FileNode* entry = coveringEntry(node);
    if (entry == nullptr) {
        return;
    }
    forget(*entry);
    std::erase(entries_, entry);
    // Give back the rest of the former entry: the node's siblings first, then its parent's, and
    // so on up to the entry's own children.
    for (FileNode* current = &node; current != entry;) {
        FileNode* parent = current->parent();
        if (parent == nullptr) {
            break;
        }
        for (FileNode* sibling : parent->children()) {
            if (sibling != current) {
                add(*sibling);
            }
        }
        current = parent;
    }
}

bool isUsersOwnCopy(const FileNode& file, const Insight& insight) {
    if (insight.isProtected()) {
        return false;
    }
    switch (insight.category) {
        case StorageCategory::photos:
        case StorageCategory::videos:
        case StorageCategory::music:
        case StorageCategory::documents:
        case StorageCategory::downloads:
        case StorageCategory::cloud:
        case StorageCategory::other:
            break;
        default:
            return false;
    }
    // Below the scanned folder, a package holds an application's pieces and a hidden folder an
    // application's data, whatever the rules call the file itself.
    for (const FileNode* node = &file; node->parent() != nullptr; node = node->parent()) {
        if (node->parent()->isPackage() || node->name().starts_with('.')) {
            return false;
        }
    }
    return true;
}

FileNode* duplicateKeeper(const DuplicateGroup& group,
                          const std::function<bool(const FileNode& file)>& isCovered,
                          const std::function<bool(const FileNode& file)>& isOwnCopy) {
    for (FileNode* file : group.files) {
        if (!isCovered(*file) && isOwnCopy(*file)) {
            return file;
        }
    }
    return nullptr;
}

std::vector<FileNode*> extraCopies(const DuplicateGroup& group,
                                   const std::function<bool(const FileNode& file)>& isCovered,
                                   const std::function<bool(const FileNode& file)>& isOwnCopy) {
    std::vector<FileNode*> extra;
    const FileNode* keeper = duplicateKeeper(group, isCovered, isOwnCopy);
    if (keeper == nullptr) {
        return extra;
    }
    for (FileNode* file : group.files) {
        if (file != keeper && !isCovered(*file) && isOwnCopy(*file)) {
            extra.push_back(file);
        }
    }
    return extra;
}

void CleanupTray::addAllDuplicates(const std::vector<DuplicateGroup>& groups) {
    const auto isCovered = [this](const FileNode& file) { return covers(file); };
    const auto isOwnCopy = [this](const FileNode& file) {
        return isUsersOwnCopy(file, classify_(file));
    };
    // Coverage is read afresh for every group: copies added for earlier groups count. Only the
    // user's own copies are ever offered; the keeper stays.
    for (const DuplicateGroup& group : groups) {
        for (FileNode* file : extraCopies(group, isCovered, isOwnCopy)) {
            add(*file);
        }
    }
}

void CleanupTray::assign(const std::vector<FileNode*>& nodes) {
    clear();
    for (FileNode* node : nodes) {
        if (isInTree(*node) && !covers(*node) && !entriesBelow_.contains(node) &&
            !classify_(*node).isProtected()) {
            append(*node);
        }
    }
}

void CleanupTray::clear() {
    entries_.clear();
    entrySet_.clear();
    entriesBelow_.clear();
}

void CleanupTray::prune(const RemovedNodes& removed) {
    if (removed.isEmpty()) {
        return;
    }
    removeEntries([&](const FileNode& entry) { return removed.covers(entry); });
}

void CleanupTray::removeEntries(const std::function<bool(const FileNode& entry)>& drop) {
    const auto before = entries_.size();
    std::erase_if(entries_, [&](const FileNode* entry) { return drop(*entry); });
    if (entries_.size() != before) {
        // Rebuilt rather than counted down: a dropped entry may already be detached, and then
        // its old chain of parents can no longer be walked.
        rebuildIndex();
    }
}

void CleanupTray::append(FileNode& node) {
    entries_.push_back(&node);
    entrySet_.insert(&node);
    for (const FileNode* above = node.parent(); above != nullptr; above = above->parent()) {
        ++entriesBelow_[above];
    }
}

void CleanupTray::forget(const FileNode& entry) {
    entrySet_.erase(&entry);
    for (const FileNode* above = entry.parent(); above != nullptr; above = above->parent()) {
        const auto found = entriesBelow_.find(above);
        if (found != entriesBelow_.end() && --found->second == 0) {
            entriesBelow_.erase(found);
        }
    }
}

void CleanupTray::rebuildIndex() {
    entrySet_.clear();
    entriesBelow_.clear();
    for (FileNode* entry : entries_) {
        entrySet_.insert(entry);
        for (const FileNode* above = entry->parent(); above != nullptr; above = above->parent()) {
            ++entriesBelow_[above];
        }
    }
}

}  // namespace velmora
