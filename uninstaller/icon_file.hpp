#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

// The largest icon file read: far above any real icon, small enough to read while painting.
constexpr std::int64_t maxIconFileBytes = std::int64_t{4} * 1024 * 1024;

// The picture in the icon file at `path` (absolute), read in a way that can never wait: only a
// regular file of at most `maxIconFileBytes`, opened without following a final link and without
// blocking, so a FIFO, a device or a link to /dev/zero is refused before anything is read. With
// `within`, the file must also lie inside that folder once every link is resolved: an app's
// own icon never leads out of the app. A null image when anything fails.
QImage readIconFile(const std::string& path, const std::optional<std::string>& within = {});

}  // namespace velmora
