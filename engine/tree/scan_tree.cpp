#include "engine/tree/scan_tree.hpp"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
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

FileNode* ScanTree::moveInto(FileNode& node, std::string_view relativePath) {
    if (root_ == nullptr || node.parent() != nullptr) {
        return nullptr;
    }
    NodeArena& arena = changes();
    // Inserted before the first smaller child, so the children stay largest first.
    const auto hang = [&](FileNode& folder, FileNode* child) {
        std::vector<FileNode*> children(folder.children().begin(), folder.children().end());
        const auto place = std::find_if(children.begin(), children.end(), [&](const FileNode* c) {
            return c->size() < child->size();
        });
        children.insert(place, child);
        arena.setChildren(&folder, children);
    };
    FileNode* folder = root_;
    FileNode* firstMade = nullptr;
    std::string_view rest = relativePath;
    for (;;) {
        const auto slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        if (slash == std::string_view::npos) {
            if (name != node.name()) {
                arena.setName(&node, name);
            }
            hang(*folder, &node);
            folder->countArrived(node);
            return firstMade;
        }
        rest.remove_prefix(slash + 1);
        if (name.empty()) {
            continue;
        }
        FileNode* next = folder->child(name);
        if (next == nullptr || !next->isDirectory() || next->isPackage()) {
            if (next != nullptr) {
                return firstMade;  // not a folder the item can be in: left uncounted
            }
            next = arena.makeDirectory(name, false, FileKind::other);
            next->finalize();
            hang(*folder, next);
            if (firstMade == nullptr) {
                firstMade = next;
            }
        }
        folder = next;
    }
}

FileNode* ScanTree::addFile(std::string_view relativePath, std::int64_t size) {
    const auto slash = relativePath.rfind('/');
    const std::string_view name =
        slash == std::string_view::npos ? relativePath : relativePath.substr(slash + 1);
    if (root_ == nullptr || name.empty()) {
        return nullptr;
    }
    FileNode* file = changes().makeFile(name, kindForFileName(name), size);
    return moveInto(*file, relativePath);
}

NodeArena& ScanTree::makeArena() {
    std::lock_guard lock(mutex_);
    arenas_.push_back(std::make_unique<NodeArena>(space_));
    return *arenas_.back();
}

}  // namespace velmora
