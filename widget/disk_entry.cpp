/*
 * Turns the list of mounted volumes into the one dated entry the widget draws. A timeline request
 * goes through currentEntry(), which calls the lister afresh and falls back to the sample entry
 * when the list is empty.
 */
#include "widget/disk_entry.hpp"

#include <algorithm>

#include "platform/localized.hpp"

namespace velmora {

DiskProvider::DiskProvider(VolumeLister volumes, Clock clock)
    : volumes_(volumes ? std::move(volumes) : [] { return VolumeInfo::mountedVolumes(); }),
      clock_(clock ? std::move(clock) : systemClock()) {}

const DiskEntry& DiskProvider::placeholder() const {
    // The static belongs to the function, not the object: all providers share it, dated by the
    // clock of whichever asks first.
    static const DiskEntry entry = [this] {
        DiskEntry sample;
        sample.date = clock_();
        sample.volumes = {
            {std::string(localized("Startup Disk")), 994'662'584'320, 312'000'000'000},
            {"Backup", 2'000'000'000'000, 1'400'000'000'000},
        };
        return sample;
    }();
    return entry;
}

DiskTimeline DiskProvider::timeline() const {
    // currentEntry() reads the clock again, so the reload interval counts from before the volumes
    // are listed.
    const Date now = clock_();
    DiskTimeline timeline;
    timeline.entries.push_back(currentEntry());
    timeline.reloadAfter = now + diskTimelineInterval;
    return timeline;
}

DiskEntry DiskProvider::currentEntry() const {
    std::vector<VolumeInfo> listed = volumes_();
    std::stable_partition(listed.begin(), listed.end(),
                          [](const VolumeInfo& volume) { return volume.url == "/"; });
    if (listed.empty()) {
        return placeholder();
    }
    DiskEntry entry;
    entry.date = clock_();
    for (const VolumeInfo& volume : listed) {
        entry.volumes.push_back({volume.name, volume.total, volume.available});
    }
    return entry;
}

}  // namespace velmora
