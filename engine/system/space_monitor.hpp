#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/system/volume_info.hpp"
#include "platform/clock.hpp"
#include "platform/notification_sender.hpp"
#include "platform/preferences.hpp"

namespace velmora {

// Watches the startup volume's free space and posts one notification, at most once a day, when
// the free share drops below the user's threshold. The model runs `check` at start and then
// every `checkInterval` on the main thread; the timer is the model's.
class SpaceMonitor {
  public:
    using StartupVolumeSource = std::function<std::optional<VolumeInfo>()>;

    static constexpr std::chrono::seconds checkInterval{900};
    // Seconds that must have passed since the last notification before the next.
    static constexpr double alertIntervalSeconds = 86'400;
    static constexpr std::string_view notificationIdentifier = "lowSpace";

    // Registers the defaults "showMenuBar" true, "lowSpaceAlerts" false and "lowSpaceThreshold"
    // 10, in memory only. The application does it once, before anything reads them.
    static void registerDefaults(Preferences& preferences);

    // One low-space test. Posts when "lowSpaceAlerts" is on, the startup volume has a capacity,
    // its free share is strictly below "lowSpaceThreshold" percent, and more than a day has
    // passed since "lastLowSpaceAlert" (a stored time in the future therefore holds the next
    // notification back until a day after it). Stores the time of posting first. True when a
    // notification was posted.
    static bool check(Preferences& preferences, const StartupVolumeSource& startupVolume,
                      NotificationSender& sender, const Clock& clock);

    // "lowSpaceThreshold" as the program uses it: 0 or less is 0, which never warns; another
    // hand-edited value is brought to the nearest offered choice (5, 10, 15, 20 or 25), so a
    // stray 90 never warns about a nearly empty disk.
    static std::int64_t threshold(const Preferences& preferences);
    static constexpr std::int64_t thresholdChoices[] = {5, 10, 15, 20, 25};

    // The notification for a volume: its free bytes and name in the text, which is escaped for
    // markup because the name is a file-system label that anyone can write.
    static UserNotification lowSpaceNotification(const VolumeInfo& volume);
};

}  // namespace velmora
