#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_environment.hpp"
#include "engine/classifier/app_name_cache.hpp"
#include "engine/system/permissions.hpp"
#include "engine/system/volume_info.hpp"
#include "engine/system/volume_usage.hpp"
#include "engine/tree/scan_progress.hpp"
#include "engine/tree/scan_tree.hpp"
#include "platform/bookmark.hpp"
#include "platform/clock.hpp"
#include "platform/desktop/desktop_notification_sender.hpp"
#include "platform/notification_sender.hpp"
#include "platform/path_mapping.hpp"
#include "platform/preferences.hpp"
#include "platform/trash/trash.hpp"

namespace velmora {

// The system's dialog for choosing one folder. The model has no window of its own, so the shell
// hands it one; the model calls it on the main thread and waits for the answer (it is modal).
class FolderPicker {
  public:
    struct Request {
        std::optional<std::string> startFolder;  // nothing: the dialog's default place
        std::string prompt;                      // the confirming button's text
        std::string message;                     // the line that explains the choice
    };

    virtual ~FolderPicker() = default;
    // The chosen folder's path; nothing when the user cancelled.
    virtual std::optional<std::string> chooseFolder(const Request& request) = 0;
};

// A repeating timer of the model's; destroying it stops it.
class RepeatingTimer {
  public:
    virtual ~RepeatingTimer() = default;
};

// Everything the model reaches outside itself, as one value. `ModelEnvironment::system()` holds
// the real services; tests replace the ones they need (a temporary preferences file, a fake
// clock, fixed volumes, timers they tick by hand, a runner that holds background work back).
struct ModelEnvironment {
    using TimerFactory = std::function<std::unique_ptr<RepeatingTimer>(
        std::chrono::milliseconds interval, std::function<void()> tick)>;
    // Runs work on some other thread. The work posts its result back to the main thread itself.
    using BackgroundRunner = std::function<void(std::function<void()> work)>;

    // Stores and preferences.
    std::shared_ptr<Preferences> preferences;
    std::string historyFile;
    BookmarkService bookmarkService{};
    Clock clock = systemClock();

    // The account: its home (the access gate compares with it) and how its paths map onto the
    // layout the classifier reads.
    std::string home;
    // Whether the home is there: a home the user database names may be missing, and then it is
    // not offered as a place to scan. Nothing: taken as there.
    std::function<bool()> homeExists;
    std::shared_ptr<const PathMapping> mapping;
    std::shared_ptr<AppNameCache> appNames;

    // System facts. Each is called on the main thread, except `mountedFileSystems`, which the
    // analysis calls in the background.
    std::function<std::vector<VolumeInfo>()> mountedVolumes;
    std::function<std::vector<VolumeUsage::Mounted>()> mountedFileSystems;
    std::function<Permissions::Status(const std::optional<std::string>& startupDisk)>
        diskAccessStatus;
    // The file whose exceptional condition announces mounts and unmounts; empty: none watched.
    std::string mountTable;

    // Work.
    std::function<std::shared_ptr<ScanTree>(std::string_view path, ScanProgress& progress)> scanner;
    BackgroundRunner runInBackground;
    TimerFactory startTimer;

    // Desktop services; without them nothing is shown (no notification, no dialog:
    // `chooseFolder` answers "cancelled"). The real environment posts to the session bus's
    // notification server; the shell provides the folder dialog, which needs its windows.
    std::shared_ptr<NotificationSender> notifications;
    std::shared_ptr<FolderPicker> folderPicker;

    // For the uninstaller and the move to the Trash.
    std::shared_ptr<const CatalogueEnvironment> catalogue;
    std::shared_ptr<const Trash> trash;

    // Intervals.
    std::chrono::milliseconds progressInterval{120};
    std::chrono::milliseconds searchDelay{180};
    std::chrono::milliseconds volumeRefreshInterval{180'000};
    std::chrono::milliseconds spaceCheckInterval{900'000};

    // The real services for the current account and this process.
    static ModelEnvironment system();

    // Who the program's notifications come from: its name, icon and desktop entry, and its icon
    // as a picture in the user's cache.
    static DesktopNotificationSender::Application notifyingAs();

    // A QTimer per call, on the calling thread's event loop.
    static TimerFactory qtTimers();
    // Qt's global thread pool.
    static BackgroundRunner threadPool();
};

}  // namespace velmora
