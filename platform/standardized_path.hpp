#pragma once

#include <string>
#include <string_view>

namespace velmora {

// A path in the form places are compared in, worked out from the text alone (no link is
// followed): empty and "." components dropped, ".." taking away the component before it (never
// going above "/"), no trailing slash except on "/" itself. A relative path keeps its leading
// "..". "/a/./b/../c/" is "/a/c".
std::string standardizedPath(std::string_view path);

// The last component of a path, trailing slashes ignored: "b" for "/a/b/", "/" for "/" or "//",
// "" for "".
std::string_view lastPathComponent(std::string_view path);

}  // namespace velmora
