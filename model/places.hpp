#pragma once

#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/system/bookmark_store.hpp"
#include "engine/system/permissions.hpp"
#include "engine/system/space_monitor.hpp"
#include "engine/system/volume_info.hpp"
#include "model/model_environment.hpp"

class QSocketNotifier;

namespace velmora {

// The application model's places to scan: the mounted volumes (listed again every so often and
// on every mount or unmount), the saved locations, the disk-access status and the low-space
// checks. `AppModel` owns one and passes its signals on under the same names; everything here
// runs on the main thread.
//
// `volumes`, `recents` and `diskAccess` announce only a change, so a refresh that finds the same
// facts refreshes no screen.
class Places : public QObject {
    Q_OBJECT

  public:
    using Volumes = std::vector<VolumeInfo>;
    using Locations = std::vector<SavedLocation>;
    using DiskAccess = Permissions::Status;

    // Makes the saved-locations store (which reads them) and the monitor; lists nothing yet.
    // `environment` must outlive the places.
    explicit Places(const ModelEnvironment& environment, QObject* parent = nullptr);
    ~Places() override;
    Places(const Places&) = delete;
    Places& operator=(const Places&) = delete;

    // The model's start, in this order: the saved locations, the volumes, the disk access, the
    // low-space checks (one at once, then on a timer) and the volume watching.
    void start();

    const Volumes& volumes() const { return volumes_; }
    const Locations& recents() const { return recents_; }
    DiskAccess diskAccess() const { return diskAccess_; }

    // The store and the monitor, made with the places and never replaced.
    BookmarkStore& bookmarks() { return *bookmarks_; }
    SpaceMonitor& monitor() { return monitor_; }

    // The volume mounted at "/", else the first one; nothing without volumes.
    std::optional<VolumeInfo> startupVolume() const;
    // The places offered for scanning: the volumes with the home folder right after the
    // startup disk (`offeredLocations`), the home left out when it is not there.
    Volumes locations() const;
    // The volume holding a standardized path: the longest mount path at or above it, the
    // earlier volume on a tie; nothing when none does.
    std::optional<VolumeInfo> volumeHolding(const std::string& path) const;
    // What a place is called in lists and as a scan's title: an offered location's name, "/"
    // as its disk even when unlisted, else the folder's own name.
    std::string locationName(const std::string& path) const;

    // Saves the location under its name and shows the saved ones as `recents`.
    void remember(const std::string& path);
    // Drops a saved location and shows the rest as `recents`.
    void forget(const std::string& path);

    // Asks the disk-access probe again, for the startup disk's saved location.
    void refreshDiskAccess();
    // Starts the volume watching: the repeating refresh and the mount table's change events.
    void observeVolumes();
    // Lists the volumes again.
    void refreshVolumes();

  signals:
    void volumesChanged();
    void recentsChanged();
    void diskAccessChanged();

  private:
    // Tests put volumes, locations and an access status in place without the system's.
    friend struct ModelStates;

    void setVolumes(Volumes value);
    void setRecents(Locations value);
    void setDiskAccess(DiskAccess value);
    void startLowSpaceChecks();

    const ModelEnvironment& env_;
    Volumes volumes_;
    Locations recents_;
    DiskAccess diskAccess_ = DiskAccess::unknown;
    std::unique_ptr<BookmarkStore> bookmarks_;
    SpaceMonitor monitor_;

    // The watching; destroying it stops it.
    std::unique_ptr<RepeatingTimer> volumeTimer_;
    std::unique_ptr<RepeatingTimer> spaceTimer_;
    int mountTableFd_ = -1;
    QSocketNotifier* mountNotifier_ = nullptr;
};

}  // namespace velmora
