/*
 * Assembles the environment the running program uses: `system()` fills a default-made value member
 * by member and returns it. The probes for volumes, file systems and disk access are wrapped in
 * lambdas, so they read the facts at each call, while the home, the path mapping and the catalogue
 * environment are settled once, here. The timer and thread-pool factories supply the two kinds of
 * deferred work, and `folderPicker`, the clock and the intervals keep what the struct gives them.
 */
#include "model/model_environment.hpp"

#include <filesystem>
#include <system_error>

#include <QDBusConnection>
#include <QThreadPool>
#include <QTimer>

#include "engine/history/history_store.hpp"
#include "engine/tree/scanner.hpp"
#include "platform/application_lookup.hpp"
#include "platform/desktop/desktop_notification_sender.hpp"
#include "platform/user_account.hpp"
#include "platform/xdg_folders.hpp"

namespace velmora {

namespace {

// Holds its QTimer by value, so destroying it through the `RepeatingTimer` base ends the ticking
// with no separate stop call.
class QtRepeatingTimer final : public RepeatingTimer {
  public:
    QtRepeatingTimer(std::chrono::milliseconds interval, std::function<void()> tick) {
        timer_.setInterval(interval);
        // The connection names no receiver object, so it lasts as long as `timer_`: whatever
        // `tick` captures must stay valid until this object is destroyed.
        QObject::connect(&timer_, &QTimer::timeout, std::move(tick));
        timer_.start();
    }

  private:
    QTimer timer_;
};

}  // namespace

ModelEnvironment::TimerFactory ModelEnvironment::qtTimers() {
    return [](std::chrono::milliseconds interval, std::function<void()> tick) {
        return std::make_unique<QtRepeatingTimer>(interval, std::move(tick));
    };
}

ModelEnvironment::BackgroundRunner ModelEnvironment::threadPool() {
    return
        [](std::function<void()> work) { QThreadPool::globalInstance()->start(std::move(work)); };
}

DesktopNotificationSender::Application ModelEnvironment::notifyingAs() {
    return {"Velmora", "velmora", "velmora",
            DesktopNotificationSender::imageFile(QStringLiteral(":/velmora.png"),
                                                 cacheHome() + "/Velmora", "velmora.png")};
}

ModelEnvironment ModelEnvironment::system() {
    ModelEnvironment environment;
    environment.preferences = std::make_shared<Preferences>(Preferences::standardPath());
    environment.historyFile = HistoryStore::defaultFileURL();
    environment.home = UserAccount::current().home;
    // Keeps its own copy of the path, because the local `environment` is gone when this runs. The
    // error-code overload makes a missing or unreadable home answer false where the other one
    // would throw.
    environment.homeExists = [home = environment.home] {
        std::error_code error;
        return !home.empty() && std::filesystem::is_directory(home, error);
    };
    environment.mapping = std::make_shared<const PathMapping>(PathMapping::current());
    environment.appNames = AppNameCache::forCurrentUser();
    environment.mountedVolumes = [] { return VolumeInfo::mountedVolumes(); };
    environment.mountedFileSystems = [] { return VolumeUsage::mounted(); };
    environment.diskAccessStatus = [](const std::optional<std::string>& startupDisk) {
        return Permissions::status(startupDisk);
    };
    environment.mountTable = MountSystem{}.mountInfoPath;
    environment.scanner = [](std::string_view path, ScanProgress& progress) {
        return scanTree(path, progress);
    };
    environment.runInBackground = threadPool();
    environment.startTimer = qtTimers();
    environment.notifications =
        std::make_shared<DesktopNotificationSender>(QDBusConnection::sessionBus(), notifyingAs());
    environment.catalogue =
        std::make_shared<const CatalogueEnvironment>(CatalogueEnvironment::current());
    environment.trash = std::make_shared<const Trash>(TrashOwner::current());
    return environment;
}

}  // namespace velmora
