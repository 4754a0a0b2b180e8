#include "engine/tree/scan_tree.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "engine/tree/file_kind.hpp"

namespace velmora {
namespace {

constexpr std::size_t blockBytes = std::size_t{1} << 20;

}  // namespace

void* NodeArena::allocate(std::vector<Block>& blocks, std::size_t size, std::size_t alignment) {
    if (!blocks.empty()) {
        Block& block = blocks.back();
        const std::size_t start = (block.used + alignment - 1) & ~(alignment - 1);
        if (start + size <= block.capacity) {
            block.used = start + size;
            return block.bytes.get() + start;
        }
    }
    // A request larger than a block (a folder with a huge listing) gets a block of its own.
    const std::size_t capacity = std::max(blockBytes, size);
    // Default-initialised: the bytes are written before they are read, so skip zeroing them.
    Block block{std::unique_ptr<std::byte[]>(new std::byte[capacity]), size, capacity};
    reserved_ += capacity;
    void* result = block.bytes.get();
    blocks.push_back(std::move(block));
    return result;
}

std::string_view NodeArena::copyName(std::string_view text) {
    const std::size_t length = std::min<std::size_t>(text.size(), UINT16_MAX);
    if (length == 0) {
        return {};
    }
    auto* bytes = static_cast<char*>(allocate(nameBlocks_, length, 1));
    std::memcpy(bytes, text.data(), length);
    return {bytes, length};
}

FileNode* NodeArena::makeFile(std::string_view name, FileKind kind, std::int64_t size) {
    const auto stored = copyName(name);
    void* place = allocate(nodeBlocks_, sizeof(FileNode), alignof(FileNode));
    return new (place) FileNode(stored, 0, kind, size);
}

FileNode* NodeArena::makeDirectory(std::string_view name, bool isPackage, FileKind kind) {
    const auto stored = copyName(name);
    void* place = allocate(nodeBlocks_, sizeof(DirectoryNode), alignof(DirectoryNode));
    return new (place) DirectoryNode(stored, isPackage, kind);
}

void NodeArena::setChildren(FileNode* folder, std::span<FileNode* const> children) {
    assert(folder->isDirectory());
    auto* directory = static_cast<DirectoryNode*>(folder);
    FileNode** array = nullptr;
    if (!children.empty()) {
        // An array of pointers, so the size of a pointer is meant.
        array = static_cast<FileNode**>(
            allocate(nodeBlocks_,
                     children.size() * sizeof(FileNode*),  // NOLINT(bugprone-sizeof-expression)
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
        bytes = static_cast<char*>(allocate(nameBlocks_, url.size(), 1));
        std::memcpy(bytes, url.data(), url.size());
    } else {
        // An empty path is still a root path: point at a valid, empty string.
        bytes = static_cast<char*>(allocate(nameBlocks_, 1, 1));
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
    arenas_.push_back(std::make_unique<NodeArena>());
    return *arenas_.back();
}

std::size_t ScanTree::reservedBytes() const {
    std::lock_guard lock(mutex_);
    std::size_t total = 0;
    for (const auto& arena : arenas_) {
        total += arena->reservedBytes();
    }
    return total;
}

}  // namespace velmora
