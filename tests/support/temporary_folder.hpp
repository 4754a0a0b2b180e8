#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace velmora::testing {

// A fresh folder under the system's temporary folder (or under `base`, to pick another file
// system such as /dev/shm), removed with everything in it at the end of the scope.
class TemporaryFolder {
  public:
    explicit TemporaryFolder(const std::string& base = std::filesystem::temp_directory_path()) {
        std::string pattern = base + "/velmora-XXXXXX";
        path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        // Folders a test made unreadable must become removable again.
        for (auto it = std::filesystem::recursive_directory_iterator(
                 path_, std::filesystem::directory_options::skip_permission_denied, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
            }
        }
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

  private:
    std::string path_;
};

}  // namespace velmora::testing
