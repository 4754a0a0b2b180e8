/*
 * Keeps the sizes, per-kind totals and sibling order of a scanned tree in step, and answers
 * questions about paths and kinds from them. A folder gets its figures from its children in
 * finalize, so the deepest folders must be finalized first. Later changes go through recount,
 * which follows the parent pointers upward and adjusts each ancestor in place instead of summing
 * again. Child arrays are expected to be largest first, and restoreOrder relies on that when it
 * moves a single node.
 */
#include "engine/tree/file_node.hpp"

#include <algorithm>
#include <vector>

#include "platform/saturating_math.hpp"

namespace velmora {
namespace {

const DirectoryNode* asDirectory(const FileNode* node) {
    return node->isDirectory() ? static_cast<const DirectoryNode*>(node) : nullptr;
}

DirectoryNode* asDirectory(FileNode* node) {
    return node->isDirectory() ? static_cast<DirectoryNode*>(node) : nullptr;
}

}  // namespace

std::optional<FileNode::Date> FileNode::modified() const {
    // INT64_MIN marks a missing date; zero could not, since it is the clock's epoch and a real
    // date.
    if (modifiedNanoseconds_ == noDate) {
        return std::nullopt;
    }
    return Date{std::chrono::nanoseconds{modifiedNanoseconds_}};
}

void FileNode::setModified(std::optional<Date> date) {
    modifiedNanoseconds_ =
        date
            ? std::chrono::duration_cast<std::chrono::nanoseconds>(date->time_since_epoch()).count()
            : noDate;
}

std::span<FileNode* const> FileNode::children() const {
    const auto* directory = asDirectory(this);
    if (directory == nullptr) {
        return {};
    }
    // This is a view of the live array, not a copy. A span taken before removeFromParent keeps its
    // old length, so its last entry is stale afterwards; take a new one after a removal.
    return {directory->children_, directory->childCount_};
}

std::span<const std::int64_t> FileNode::kindSizes() const {
    const auto* directory = asDirectory(this);
    // The flag tells a folder that is not yet finalized from one whose totals are all zero.
    if (directory == nullptr || (flags_ & kindSizesFlag) == 0) {
        return {};
    }
    return directory->kindSizes_;
}

std::optional<std::string_view> FileNode::rootURL() const {
    const auto* directory = asDirectory(this);
    if (directory == nullptr || directory->rootURL_ == nullptr) {
        return std::nullopt;
    }
    return std::string_view{directory->rootURL_, directory->rootURLLength_};
}

std::string FileNode::url() const {
    // Collect the names up to the first node that has a root path or no parent, then join them
    // from the top: a loop, since a tree may be deeper than any stack.
    std::vector<std::string_view> names;
    const FileNode* node = this;
    std::string result;
    while (true) {
        if (auto root = node->rootURL()) {
            result.assign(*root);
            break;
        }
        if (node->parent_ == nullptr) {
            result.assign(node->name());
            break;
        }
        names.push_back(node->name());
        node = node->parent_;
    }
    // Reserves one slash per name, so the joins below need no further allocation: "/data" with "b"
    // and "a.txt" needs 5 + 2 + 6 = 13 bytes for "/data/b/a.txt".
    std::size_t length = result.size();
    for (const auto name : names) {
        length += name.size() + 1;
    }
    result.reserve(length);
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        // A root path that already ends in a slash, such as "/", must not get a second one.
        if (result.empty() || result.back() != '/') {
            result.push_back('/');
        }
        result.append(*it);
    }
    return result;
}

// Children are ordered by size, not by name, so they have to be compared one by one.
FileNode* FileNode::child(std::string_view name) const {
    for (FileNode* candidate : children()) {
        if (candidate->name() == name) {
            return candidate;
        }
    }
    return nullptr;
}

FileNode* FileNode::descendant(std::string_view relativePath) const {
    auto* current = const_cast<FileNode*>(this);
    while (current != nullptr && !relativePath.empty()) {
        // For "a//b/" the pieces are "a", an empty one that leaves current where it is, and "b". A
        // piece such as ".." has no special meaning and is looked up as a name.
        const auto slash = relativePath.find('/');
        const auto piece = relativePath.substr(0, slash);
        relativePath =
            slash == std::string_view::npos ? std::string_view{} : relativePath.substr(slash + 1);
        if (!piece.empty()) {
            current = current->child(piece);
        }
    }
    return current;
}

FileKind FileNode::dominantKind() const {
    if (!isDirectory() || isPackage()) {
        return kind();
    }
    const auto slots = kindSizes();
    if (slots.empty()) {
        return FileKind::other;
    }
    std::size_t best = 0;
    for (std::size_t k = 1; k < slots.size(); ++k) {
        if (slots[k] > slots[best]) {
            best = k;
        }
    }
    // Without this test a folder whose totals are all zero would come out as video, the slot that
    // best starts from.
    return slots[best] > 0 ? static_cast<FileKind>(best) : FileKind::other;
}

std::int64_t FileNode::bytesOfKind(FileKind kind) const {
    if (!isDirectory()) {
        return this->kind() == kind ? size_ : 0;
    }
    // A finalized package holds its whole size under its own kind, so asking for the kind of a
    // file inside it can give 0.
    const auto slots = kindSizes();
    return slots.empty() ? 0 : slots[static_cast<std::size_t>(rawValue(kind))];
}

// Reads only the direct children, whose sizes and totals must therefore be final. A child folder
// without totals is counted whole under its own kind, as a file is. Ancestors are not touched.
void FileNode::finalize() {
    auto* directory = asDirectory(this);
    if (directory == nullptr) {
        return;
    }
    std::array<std::int64_t, fileKindCount> totals{};
    std::int64_t sum = 0;
    for (const FileNode* child : children()) {
        sum = saturatingAdd(sum, child->size_);
        const auto childSlots = child->kindSizes();
        if (child->isDirectory() && !childSlots.empty()) {
            for (std::size_t k = 0; k < fileKindCount; ++k) {
                totals[k] = saturatingAdd(totals[k], childSlots[k]);
            }
        } else {
            auto& slot = totals[static_cast<std::size_t>(child->kind_)];
            slot = saturatingAdd(slot, child->size_);
        }
    }
    // An app package holding 30 bytes of images and 10 of code counts as 40 bytes of app, and its
    // parent then adds up those slots.
    if (isPackage()) {
        totals.fill(0);
        totals[kind_] = sum;
    }
    directory->kindSizes_ = totals;
    flags_ |= kindSizesFlag;
    size_ = sum;
    sortBySize({directory->children_, directory->childCount_});
}

void FileNode::removeFromParent() {
    if (parent_ == nullptr) {
        return;
    }
    auto* holder = static_cast<DirectoryNode*>(parent_);
    FileNode** first = holder->children_;
    FileNode** last = first + holder->childCount_;
    FileNode** found = std::find(first, last, this);
    // The later pointers shift down by one, which keeps the remaining children in size order. When
    // the node is not in the array the count stays as it is, but the ancestors are still
    // recounted.
    if (found != last) {
        std::move(found + 1, last, found);
        --holder->childCount_;
    }

    recount(parent_, *this, false);
    // Cleared last, because the recount starts from it; a null parent is also what makes a second
    // call return early.
    parent_ = nullptr;
}

// Changes only sizes, totals and order: the children array and the parent pointer of the moved
// node are left to the caller.
void FileNode::countArrived(const FileNode& moved) {
    recount(this, moved, true);
}

void FileNode::countLeft(FileNode& gone) {
    recount(this, gone, false);
    gone.parent_ = nullptr;
}

void FileNode::recount(FileNode* first, const FileNode& node, bool arriving) {
    std::array<std::int64_t, fileKindCount> bytes{};
    const auto nodeSlots = node.kindSizes();
    if (node.isDirectory() && !nodeSlots.empty()) {
        std::copy(nodeSlots.begin(), nodeSlots.end(), bytes.begin());
    } else {
        bytes[node.kind_] = node.size_;
    }
    const auto change = [arriving](std::int64_t value, std::int64_t by) {
        return arriving ? saturatingAdd(value, by) : saturatingSubtract(value, by);
    };
    for (FileNode* folder = first; folder != nullptr; folder = folder->parent_) {
        folder->size_ = change(folder->size_, node.size_);
        // A folder without totals has only its size changed; finalize would compute its slots from
        // the children.
        if ((folder->flags_ & kindSizesFlag) != 0) {
            auto& slots = static_cast<DirectoryNode*>(folder)->kindSizes_;
            // Taking a 30-byte image out of an app package lowers the app slot by 30 in the
            // package and in each finalized folder above, and leaves their image slots alone.
            if (folder->isPackage()) {
                // From a package up, its bytes count as the package's kind: the node's own kinds
                // would drive those slots wrong.
                bytes.fill(0);
                bytes[folder->kind_] = node.size_;
            }
            for (std::size_t k = 0; k < fileKindCount; ++k) {
                slots[k] = change(slots[k], bytes[k]);
            }
        }
        // Each folder is put back in place as soon as its size changes, while its siblings are
        // still in order among themselves.
        folder->restoreOrder();
    }
}

void FileNode::restoreOrder() {
    if (parent_ == nullptr) {
        return;
    }
    auto* holder = static_cast<DirectoryNode*>(parent_);
    FileNode** siblings = holder->children_;
    const std::size_t count = holder->childCount_;
    std::size_t i =
        static_cast<std::size_t>(std::find(siblings, siblings + count, this) - siblings);
    if (i == count) {
        return;
    }
    // At most one of the two loops moves the node, given that the siblings are in order. In 50,
    // 40, 30, 20, when 40 drops to 25, the second loop gives 50, 30, 25, 20. The comparisons are
    // strict, so equal siblings are never swapped.
    while (i > 0 && siblings[i - 1]->size_ < size_) {
        std::swap(siblings[i], siblings[i - 1]);
        --i;
    }
    while (i + 1 < count && size_ < siblings[i + 1]->size_) {
        std::swap(siblings[i], siblings[i + 1]);
        ++i;
    }
}

void sortBySize(std::span<FileNode*> nodes) {
    const auto larger = [](const FileNode* a, const FileNode* b) { return a->size() > b->size(); };
    // Most folders are small: sorted in place, without the buffer a stable sort allocates.
    constexpr std::size_t sortedInPlace = 32;
    if (nodes.size() > sortedInPlace) {
        std::stable_sort(nodes.begin(), nodes.end(), larger);
        return;
    }
    // An insertion sort that shifts only past strictly smaller nodes, so equal sizes keep their
    // order as in the stable sort above. Both branches must stay stable, or the order of ties
    // would depend on the folder's length.
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        FileNode* node = nodes[i];
        std::size_t j = i;
        for (; j > 0 && larger(node, nodes[j - 1]); --j) {
            nodes[j] = nodes[j - 1];
        }
        nodes[j] = node;
    }
}

}  // namespace velmora
