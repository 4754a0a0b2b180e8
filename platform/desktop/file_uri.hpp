#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velmora {

// The "file://" URI of an absolute path, built from its raw bytes: every byte other than an
// unreserved character or "/" is percent-encoded, so a name with spaces, "%", "#" or bytes that
// are not UTF-8 names the same file when another program decodes it.
std::string fileUri(std::string_view absolutePath);

// The body of a "text/uri-list" for the paths: each one's `fileUri` followed by CR LF.
std::string uriList(std::span<const std::string> absolutePaths);

// The folder that holds `absolutePath` ("/a/b" gives "/a", "/a" and "/" give "/").
std::string parentFolder(std::string_view absolutePath);

}  // namespace velmora
