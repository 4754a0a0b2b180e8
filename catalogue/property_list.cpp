/*
 * Loads a property list into a tree held by a shared pointer and answers typed lookups on it. The
 * bytes are read up to a size cap and their shape is checked before libplist parses them. Lookups
 * borrow nodes from the tree but return copies, so results may outlive the object.
 */
#include "catalogue/property_list.hpp"
#include "platform/file_path.hpp"

#include <plist/plist.h>
#include <sys/stat.h>

#include <cstdint>

#include "catalogue/catalogue_paths.hpp"
#include "catalogue/property_list_shape.hpp"
#include "platform/atomic_file.hpp"

namespace velmora {

// Frees the whole tree from its root, once the last PropertyList copy sharing it is gone.
void PropertyList::Free::operator()(void* node) const {
    plist_free(static_cast<plist_t>(node));
}

std::optional<PropertyList> PropertyList::readDictionary(const std::string& path) {
    // A job or information file may be a link (tools link their launch agents into place); read
    // its target, which must still be a regular file within the cap.
    struct stat info {};
    std::optional<std::string> target;
    // A failed lstat does not end the read here: the path goes on to readSmallFile unchanged.
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        target = resolvedPath(path);
        if (!target) {
            return std::nullopt;
        }
    }
    const std::optional<std::string> bytes = readSmallFile(target ? *target : path, maxFileBytes);
    if (!bytes) {
        return std::nullopt;
    }
    return fromBytes(*bytes);
}

std::optional<PropertyList> PropertyList::fromBytes(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > maxFileBytes) {
        return std::nullopt;
    }
    const bool withinLimits = bytes.starts_with("bplist00")
                                  ? detail::binaryPropertyListWithinLimits(bytes)
                                  : detail::xmlPropertyListWithinLimits(bytes);
    if (!withinLimits) {
        return std::nullopt;
    }
    plist_t root = nullptr;
    // The cap of 4 MiB, checked above, keeps this narrowing to 32 bits exact.
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    if (root == nullptr) {
        return std::nullopt;
    }
    // Takes ownership before the type check, so a root of another type is freed on the early
    // return.
    PropertyList list(root);
    if (plist_get_node_type(root) != PLIST_DICT) {
        return std::nullopt;
    }
    return list;
}

std::optional<std::string> PropertyList::string(const char* key) const {
    plist_t value = plist_dict_get_item(static_cast<plist_t>(root_.get()), key);
    if (value == nullptr || plist_get_node_type(value) != PLIST_STRING) {
        return std::nullopt;
    }
    std::uint64_t length = 0;
    const char* text = plist_get_string_ptr(value, &length);
    if (text == nullptr) {
        return std::nullopt;
    }
    // The text belongs to the node, so it is copied, by its reported length rather than up to a
    // NUL.
    return std::string(text, static_cast<std::size_t>(length));
}

std::optional<std::vector<std::string>> PropertyList::strings(const char* key) const {
    plist_t value = plist_dict_get_item(static_cast<plist_t>(root_.get()), key);
    if (value == nullptr || plist_get_node_type(value) != PLIST_ARRAY) {
        return std::nullopt;
    }
    const std::uint32_t count = plist_array_get_size(value);
    std::vector<std::string> result;
    result.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        plist_t item = plist_array_get_item(value, i);
        if (item == nullptr || plist_get_node_type(item) != PLIST_STRING) {
            // One element of another type discards the whole list, while an empty array gives an
            // empty list, not nothing.
            return std::nullopt;
        }
        std::uint64_t length = 0;
        const char* text = plist_get_string_ptr(item, &length);
        if (text == nullptr) {
            return std::nullopt;
        }
        result.emplace_back(text, static_cast<std::size_t>(length));
    }
    return result;
}

}  // namespace velmora
