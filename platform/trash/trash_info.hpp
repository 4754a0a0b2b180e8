#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace velmora {

// The text of a `.trashinfo` file, which records where a trashed item came from and when.

// The path as a URI path: every byte other than an unreserved character (letters, digits,
// "-_.!~*'()") and "/" written as "%XX", so a newline, "%", a space or invalid UTF-8 survive.
std::string percentEncodedPath(std::string_view path);

// "[Trash Info]", then "Path=" (the original path, percent-encoded) and "DeletionDate=" (local
// time, YYYY-MM-DDThh:mm:ss), each on its own line.
std::string trashInfoText(std::string_view originalPath, std::time_t deletionTime);

}  // namespace velmora
