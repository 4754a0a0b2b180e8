#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Path text and the few file-system questions the catalogue asks. Paths are raw bytes, absolute,
// without a trailing slash except "/" itself.
namespace velmora::detail {

// The text after the last "." of the last component; empty when it has none or starts with the
// only ".".
std::string_view pathExtension(std::string_view path);

// The names of a folder's entries, "." and ".." left out, sorted by bytes so that every listing
// of the same folder comes out alike. Empty when the folder is missing or unreadable.
std::vector<std::string> folderEntries(const std::string& folder, bool skipHidden);

// What `lstat` (the item itself) or `stat` (through links) says about a path.
enum class ItemType { missing, directory, symbolicLink, other };
ItemType itemTypeOf(const std::string& path);      // does not follow a final link
ItemType resolvedTypeOf(const std::string& path);  // follows links; never symbolicLink

bool itemExists(const std::string& path);  // through links, as a file manager asks

}  // namespace velmora::detail
