#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velmora {

class ApplicationLookup;

// Remembers the application name derived for each container or support-folder name, so the
// lookup runs once per distinct name. Only grows. Any thread: the names are read and written
// under a lock, which is never held while a name is derived.
class AppNameCache {
  public:
    explicit AppNameCache(std::shared_ptr<const ApplicationLookup> lookup);
    AppNameCache(const AppNameCache&) = delete;
    AppNameCache& operator=(const AppNameCache&) = delete;

    // The application name for `name` (as the folder is named), derived on the first request.
    // Two threads missing at once both derive it; the later store keeps the same text.
    std::string containerAppName(std::string_view name);

    // A cache over the desktop entries of the current user's data folders. The program makes
    // one and passes it to everything that classifies; logic never reaches for a shared one, so
    // tests inject their own lookup.
    static std::unique_ptr<AppNameCache> forCurrentUser();

  private:
    std::shared_ptr<const ApplicationLookup> lookup_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::string> names_;
};

}  // namespace velmora
