/*
 * Keeps the lists of places current and answers questions about them. Facts come in through the
 * environment's functions and the bookmark store, pass through the private setters, and are
 * announced from there when they differ. After `start()`, a timer and the mount table's notifier
 * both lead to `refreshVolumes()`, while the low-space check runs on a timer of its own and leaves
 * the stored volumes alone.
 */
#include "model/places.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "model/locations.hpp"
#include "model/scan_gate.hpp"
#include "model/store_on_change.hpp"
#include "platform/standardized_path.hpp"

namespace velmora {

using detail::storeOnChange;

// `env_` is declared before `bookmarks_` and so is bound first, which the store's arguments rely
// on. `preferences` is dereferenced here and must not be null.
Places::Places(const ModelEnvironment& environment, QObject* parent)
    : QObject(parent),
      env_(environment),
      bookmarks_(
          std::make_unique<BookmarkStore>(*env_.preferences, env_.clock, env_.bookmarkService)) {}

Places::~Places() {
    // The notifier goes before its descriptor is closed, so it never watches a closed or reused
    // number. Deleting it also takes it off this object's child list, so QObject does not delete
    // it again.
    delete mountNotifier_;
    if (mountTableFd_ >= 0) {
        ::close(mountTableFd_);
    }
}

void Places::start() {
    setRecents(bookmarks_->locations());
    setVolumes(env_.mountedVolumes());
    refreshDiskAccess();
    startLowSpaceChecks();
    observeVolumes();
}

void Places::setVolumes(Volumes value) {
    if (storeOnChange(volumes_, std::move(value))) {
        emit volumesChanged();
    }
}
void Places::setRecents(Locations value) {
    if (storeOnChange(recents_, std::move(value))) {
        emit recentsChanged();
    }
}
void Places::setDiskAccess(DiskAccess value) {
    if (storeOnChange(diskAccess_, value)) {
        emit diskAccessChanged();
    }
}

std::optional<VolumeInfo> Places::startupVolume() const {
    for (const auto& volume : volumes_) {
        if (volume.url == "/") {
            return volume;
        }
    }
    if (volumes_.empty()) {
        return std::nullopt;
    }
    return volumes_.front();
}

Places::Volumes Places::locations() const {
    // A home that is not there would scan nothing.
    const bool homeThere = !env_.homeExists || env_.homeExists();
    return offeredLocations(volumes_, homeThere ? std::string_view(env_.home) : std::string_view());
}

std::optional<VolumeInfo> Places::volumeHolding(const std::string& path) const {
    const VolumeInfo* best = nullptr;
    for (const auto& volume : volumes_) {
        if (isAtOrInside(path, volume.url) &&
            (best == nullptr || volume.url.size() > best->url.size())) {
            best = &volume;
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    return *best;
}

std::string Places::locationName(const std::string& path) const {
    // A volume is called by its label, as the file manager calls it; the home as it is offered.
    for (const auto& volume : locations()) {
        if (volume.url == path) {
            return volume.name;
        }
    }
    // The root path has no last component to serve as a name, so it is handled before the general
    // case.
    if (path == "/") {
        return volumeName(path, "");
    }
    return std::string(lastPathComponent(path));
}

void Places::remember(const std::string& path) {
    bookmarks_->remember(path, locationName(path));
    // Read back from the store, so `recents` shows what it holds after the change.
    setRecents(bookmarks_->locations());
}

void Places::forget(const std::string& path) {
    bookmarks_->forget(path);
    setRecents(bookmarks_->locations());
}

void Places::refreshDiskAccess() {
    const std::optional<std::string> startupDisk = bookmarks_->resolve("/");
    setDiskAccess(env_.diskAccessStatus(startupDisk));
}

void Places::startLowSpaceChecks() {
    // Without a way to post, a check would use up the day's one notification unseen.
    if (!env_.notifications) {
        return;
    }
    auto check = [this] {
        // Lists the volumes afresh, as `volumes_` may date from the last refresh. Unlike
        // `startupVolume()`, it does not fall back to the first volume.
        const auto startup = [this]() -> std::optional<VolumeInfo> {
            for (auto& volume : env_.mountedVolumes()) {
                if (volume.url == "/") {
                    return volume;
                }
            }
            return std::nullopt;
        };
        SpaceMonitor::check(*env_.preferences, startup, *env_.notifications, env_.clock);
    };
    // Run once directly, because the timer first ticks only after a full interval, 15 minutes by
    // default.
    check();
    spaceTimer_ = env_.startTimer(env_.spaceCheckInterval, check);
}

void Places::observeVolumes() {
    // Assigning replaces an earlier timer, so a second call leaves one running; the notifier test
    // below likewise keeps a second descriptor from being opened.
    volumeTimer_ = env_.startTimer(env_.volumeRefreshInterval, [this] { refreshVolumes(); });
    if (env_.mountTable.empty() || mountNotifier_ != nullptr) {
        return;
    }
    // The mount table reports a mount or unmount as an exceptional condition on an open
    // descriptor; polling it also resets the condition, so nothing needs to be read.
    mountTableFd_ = ::open(env_.mountTable.c_str(), O_RDONLY | O_CLOEXEC);
    // Without the descriptor, the timer above still refreshes the volumes, every three minutes by
    // default.
    if (mountTableFd_ < 0) {
        return;
    }
    mountNotifier_ = new QSocketNotifier(mountTableFd_, QSocketNotifier::Exception, this);
    connect(mountNotifier_, &QSocketNotifier::activated, this, [this] { refreshVolumes(); });
}

void Places::refreshVolumes() {
    setVolumes(env_.mountedVolumes());
}

}  // namespace velmora
