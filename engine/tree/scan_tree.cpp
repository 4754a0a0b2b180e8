#include "engine/tree/scan_tree.hpp"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/tree/file_kind.hpp"

namespace velmora {
namespace {

// What an arena takes from its tree's space at a time. Large enough that the space's lock is
// taken about a thousand times for a million nodes; small enough that what each arena leaves
// unused at the end stays small beside the tree when a cold scan runs 64 walkers.
constexpr std::size_t spanBytes = std::size_t{64} * 1024;
// A request larger than this (the child array of a folder of a thousand entries) gets a span of
// its own, so the arena never leaves much of its current span unused to make room for it.
constexpr std::size_t ownSpanBytes = spanBytes / 8;

}  // namespace

void NodeArena::takeSpan() {
    low_ = space_.take(spanBytes);
    high_ = low_ + spanBytes;
}

void* NodeArena::allocate(std::size_t size, std::size_t alignment) {
    assert(alignment <= ArenaSpace::spanAlignment);
    if (size > ownSpanBytes) {
        return space_.take(size);
    }
    std::size_t padding = (0 - reinterpret_cast<std::uintptr_t>(low_)) & (alignment - 1);
    if (padding + size > static_cast<std::size_t>(high_ - low_)) {
        takeSpan();
        padding = 0;
    }
    void* result = low_ + padding;
    low_ += padding + size;
    return result;
}

char* NodeArena::allocateText(std::size_t size) {
    if (size > ownSpanBytes) {
        return reinterpret_cast<char*>(space_.take(size));
    }
    if (size > static_cast<std::size_t>(high_ - low_)) {
        takeSpan();
    }
    high_ -= size;
    return reinterpret_cast<char*>(high_);
}

std::string_view NodeArena::copyName(std::string_view text) {
    const std::size_t length = std::min<std::size_t>(text.size(), UINT16_MAX);
    if (length == 0) {
        return {};
    }
    char* bytes = allocateText(length);
    std::memcpy(bytes, text.data(), length);
    return {bytes, length};
}

FileNode* NodeArena::makeFile(std::string_view name, FileKind kind, std::int64_t size) {
    const auto stored = copyName(name);
    void* place = allocate(sizeof(FileNode), alignof(FileNode));
    return new (place) FileNode(stored, 0, kind, size);
}

FileNode* NodeArena::makeDirectory(std::string_view name, bool isPackage, FileKind kind) {
    const auto stored = copyName(name);
    void* place = allocate(sizeof(DirectoryNode), alignof(DirectoryNode));
    return new (place) DirectoryNode(stored, isPackage, kind);
}

void NodeArena::setChildren(FileNode* folder, std::span<FileNode* const> children) {
    assert(folder->isDirectory());
    auto* directory = static_cast<DirectoryNode*>(folder);
    FileNode** array = nullptr;
    if (!children.empty()) {
        // An array of pointers, so the size of a pointer is meant.
        array = static_cast<FileNode**>(
            allocate(children.size() * sizeof(FileNode*),  // NOLINT(bugprone-sizeof-expression)
                     alignof(FileNode*)));
        std::copy(children.begin(), children.end(), array);
    }
    for (FileNode* child : children) {
        child->parent_ = folder;
    }
    directory->children_ = array;
    directory->childCount_ = static_cast<std::uint32_t>(children.size());
}

void NodeArena::setRootURL(FileNode* root, std::string_view url) {
    assert(root->isDirectory());
    auto* directory = static_cast<DirectoryNode*>(root);
    char* bytes = nullptr;
    if (!url.empty()) {
        bytes = allocateText(url.size());
        std::memcpy(bytes, url.data(), url.size());
    } else {
        // An empty path is still a root path: point at a valid, empty string.
        bytes = allocateText(1);
    }
    directory->rootURL_ = bytes;
    directory->rootURLLength_ = static_cast<std::uint32_t>(url.size());
}

void NodeArena::setName(FileNode* node, std::string_view name) {
    const auto stored = copyName(name);
    node->name_ = stored.data();
    node->nameLength_ = static_cast<std::uint16_t>(stored.size());
}

void ScanTree::setRootName(std::string_view name) {
    if (root_ != nullptr) {
        makeArena().setName(root_, name);
    }
}

NodeArena& ScanTree::changes() {
    if (changes_ == nullptr) {
        changes_ = &makeArena();
    }
    return *changes_;
}

ScanTree::Arrived ScanTree::moveInto(std::span<const Arrival> arrivals) {
    Arrived result;
    result.firstMade.assign(arrivals.size(), nullptr);
    if (root_ == nullptr) {
        return result;
    }
    NodeArena& arena = changes();
    // A folder that takes nodes: its children by name (those it holds and those arriving), and
    // what its new child array gains and loses.
    struct Taking {
        std::unordered_map<std::string_view, FileNode*> byName;
        std::vector<FileNode*> arriving;
        std::unordered_set<const FileNode*> leaving;
    };
    std::unordered_map<FileNode*, Taking> taking;
    const auto takingOf = [&](FileNode* folder) -> Taking& {
        auto [it, fresh] = taking.try_emplace(folder);
        if (fresh) {
            it->second.byName.reserve(folder->children().size());
            for (FileNode* child : folder->children()) {
                it->second.byName.try_emplace(child->name(), child);  // the first, as `child`
            }
        }
        return it->second;
    };
    std::vector<std::pair<FileNode*, FileNode*>> left;     // (folder, displaced child)
    std::vector<std::pair<FileNode*, FileNode*>> counted;  // (folder, arrived node)
    std::unordered_set<const FileNode*> placed;
    for (std::size_t i = 0; i < arrivals.size(); ++i) {
        FileNode* node = arrivals[i].node;
        const bool foldersOnly = node == nullptr;
        if (!foldersOnly && (node == root_ || node->parent() != nullptr || placed.contains(node))) {
            continue;
        }
        FileNode* folder = root_;
        std::string_view rest = arrivals[i].relativePath;
        // The folders on the way; without a node, the path's last name is one of them too.
        for (auto slash = rest.find('/'); folder != nullptr && (slash != std::string_view::npos ||
                                                                (foldersOnly && !rest.empty()));
             slash = rest.find('/')) {
            const std::string_view name = rest.substr(0, slash);
            rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
            if (name.empty()) {
                continue;
            }
            Taking& parent = takingOf(folder);
            const auto found = parent.byName.find(name);
            if (found == parent.byName.end()) {
                FileNode* made = arena.makeDirectory(name, false, FileKind::other);
                made->finalize();
                parent.byName.emplace(made->name(), made);
                parent.arriving.push_back(made);
                if (result.firstMade[i] == nullptr) {
                    result.firstMade[i] = made;
                }
                folder = made;
            } else if (found->second->isDirectory() && !found->second->isPackage()) {
                folder = found->second;
            } else {
                folder = nullptr;  // not a folder the item can be in: left uncounted
            }
        }
        if (foldersOnly || folder == nullptr || rest.empty()) {
            continue;
        }
        Taking& parent = takingOf(folder);
        const auto found = parent.byName.find(rest);
        if (found != parent.byName.end()) {
            FileNode* holder = found->second;
            if (holder->parent() != folder) {
                continue;  // an earlier arrival took the name
            }
            parent.leaving.insert(holder);
            left.emplace_back(folder, holder);
            result.displaced.push_back(holder);
            parent.byName.erase(found);
        }
        if (rest != node->name()) {
            arena.setName(node, rest);
        }
        parent.byName.emplace(node->name(), node);
        parent.arriving.push_back(node);
        counted.emplace_back(folder, node);
        placed.insert(node);
    }

    // Every folder's new children at once, largest first; an arrival goes behind equal sizes.
    const auto larger = [](const FileNode* a, const FileNode* b) { return a->size() > b->size(); };
    std::vector<FileNode*> kept;
    std::vector<FileNode*> children;
    for (auto& [folder, change] : taking) {
        if (change.arriving.empty() && change.leaving.empty()) {
            continue;
        }
        kept.clear();
        for (FileNode* child : folder->children()) {
            if (!change.leaving.contains(child)) {
                kept.push_back(child);
            }
        }
        sortBySize(change.arriving);
        children.clear();
        children.reserve(kept.size() + change.arriving.size());
        std::merge(kept.begin(), kept.end(), change.arriving.begin(), change.arriving.end(),
                   std::back_inserter(children), larger);
        arena.setChildren(folder, children);
    }
    for (auto [folder, gone] : left) {
        folder->countLeft(*gone);
    }
    for (auto [folder, node] : counted) {
        folder->countArrived(*node);
    }
    return result;
}

FileNode* ScanTree::makeFile(std::string_view name, std::int64_t size) {
    return changes().makeFile(name, kindForFileName(name), size);
}

NodeArena& ScanTree::makeArena() {
    std::lock_guard lock(mutex_);
    arenas_.push_back(std::make_unique<NodeArena>(space_));
    return *arenas_.back();
}

}  // namespace velmora
