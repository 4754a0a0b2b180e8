#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/system/volume_info.hpp"
#include "platform/clock.hpp"

namespace velmora {

// One picture of the desktop widget: the volumes to show, the startup volume first.
struct DiskEntry {
    // One volume as the widget shows it, identified by its name.
    struct Volume {
        std::string name;
        std::int64_t total = 0;
        std::int64_t available = 0;

        friend bool operator==(const Volume&, const Volume&) = default;
    };

    Date date;
    std::vector<Volume> volumes;
};

// A timeline of entries and when to ask for the next one.
struct DiskTimeline {
    std::vector<DiskEntry> entries;
    Date reloadAfter;
};

inline constexpr std::chrono::seconds diskTimelineInterval{900};

// The widget's timeline: it lists the mounted volumes itself at each request. Requests are
// answered synchronously on the calling thread; a request cannot fail.
class DiskProvider {
  public:
    using VolumeLister = std::function<std::vector<VolumeInfo>()>;

    // The mounted volumes and the wall clock unless given.
    explicit DiskProvider(VolumeLister volumes = {}, Clock clock = {});

    // Two sample volumes, made once on first use (the date of that moment) and reused after.
    const DiskEntry& placeholder() const;
    // Exactly one entry, the current one, to be replaced 900 s after now.
    DiskTimeline timeline() const;
    // The volumes as listed, the startup volume ("/") first and the rest in listed order; the
    // placeholder when nothing is listed.
    DiskEntry currentEntry() const;

  private:
    VolumeLister volumes_;
    Clock clock_;
};

}  // namespace velmora
