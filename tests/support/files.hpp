#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace velmora::testing {

// Writes exactly `contents` to the file at `path`, replacing it, after making any missing
// folders above it. A folder that cannot be made leaves the file unwritten, which the test's
// own checks then show.
inline void writeFile(const std::string& path, std::string_view contents) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream(path, std::ios::binary)
        .write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

}  // namespace velmora::testing
