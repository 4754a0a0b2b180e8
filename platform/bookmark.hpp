#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Linux grants no per-program access to chosen places, so a bookmark is simply the path's bytes:
// making one checks that the path names something, resolving one checks that it still does.
// Such a bookmark never goes stale, and starting or stopping access needs nothing.

// The bookmark of `path`; nothing when the path is not absolute, holds a NUL byte, or cannot be
// `lstat`ed.
std::optional<std::string> makeBookmark(std::string_view path);

struct ResolvedBookmark {
    std::string path;
    // The bookmark should be made again from `path` (never the case on Linux).
    bool isStale = false;
};

// The path a bookmark stands for, while something exists there; nothing for a bookmark that is
// not an absolute path without NUL bytes (a hand-edited store), or whose path is gone.
std::optional<ResolvedBookmark> resolveBookmark(std::string_view bookmark);

// The two bookmark operations as values, so that tests can make creation fail or resolution
// report a stale bookmark.
struct BookmarkService {
    std::function<std::optional<std::string>(std::string_view path)> make = makeBookmark;
    std::function<std::optional<ResolvedBookmark>(std::string_view bookmark)> resolve =
        resolveBookmark;
};

}  // namespace velmora
