/*
 * Decides whether the startup volume is short enough of space to warn about, and builds the
 * warning. The check runs from the on/off preference to the volume, the threshold and the clock,
 * and stops at the first test that fails. The class keeps nothing itself: the settings and the
 * time of the last alert sit in the preferences passed in.
 */
#include "engine/system/space_monitor.hpp"

#include <algorithm>

#include "engine/system/byte_formatter.hpp"
#include "engine/system/preference_keys.hpp"
#include "platform/localized.hpp"
#include "platform/markup_text.hpp"
#include "platform/unicode_text.hpp"

namespace velmora {

void SpaceMonitor::registerDefaults(Preferences& preferences) {
    preferences.registerDefaults({
        {std::string(PreferenceKeys::showMenuBar), true},
        {std::string(PreferenceKeys::lowSpaceAlerts), false},
        {std::string(PreferenceKeys::lowSpaceThreshold), std::int64_t{10}},
    });
}

bool SpaceMonitor::check(Preferences& preferences, const StartupVolumeSource& startupVolume,
                         NotificationSender& sender, const Clock& clock) {
    if (!preferences.boolean(PreferenceKeys::lowSpaceAlerts)) {
        return false;
    }
    const auto volume = startupVolume();
    // A total of 0 or less has no free share, and this test also keeps the division below from
    // dividing by zero.
    if (!volume || volume->total <= 0) {
        return false;
    }
    const double freePercent =
        static_cast<double>(volume->available) / static_cast<double>(volume->total) * 100;
    const auto threshold = static_cast<double>(SpaceMonitor::threshold(preferences));
    // With a threshold of 10, 8 free of 100 is 8 % and goes on, while exactly 10 % does not.
    if (!(freePercent < threshold)) {
        return false;
    }
    const double lastAlert = preferences.floatingPoint(PreferenceKeys::lastLowSpaceAlert);
    if (!(secondsSince1970(clock()) - lastAlert > alertIntervalSeconds)) {
        return false;
    }
    // Stored before posting, so a post that throws is not tried again at every later check that
    // day.
    preferences.setFloatingPoint(PreferenceKeys::lastLowSpaceAlert, secondsSince1970(clock()));
    sender.post(lowSpaceNotification(*volume));
    return true;
}

std::int64_t SpaceMonitor::threshold(const Preferences& preferences) {
    const std::int64_t stored = preferences.integer(PreferenceKeys::lowSpaceThreshold);
    // No free share is below 0 %: 0 (or less) asks never to be warned.
    if (stored <= 0) {
        return 0;
    }
    // Clamping first takes 90 to 25 and 3 to 5; both bounds are multiples of 5, so the rounding
    // cannot leave that range.
    const std::int64_t clamped = std::clamp<std::int64_t>(stored, 5, 25);
    // Halves round up: 12 → 10, 13 → 15.
    return (clamped + 2) / 5 * 5;
}

UserNotification SpaceMonitor::lowSpaceNotification(const VolumeInfo& volume) {
    UserNotification notification;
    notification.identifier = std::string(notificationIdentifier);
    notification.title = std::string(localized("Your disk is almost full"));
    // The label is raw bytes from the disk: made valid UTF-8 (the desktop's message bus accepts
    // nothing else), then the whole text escaped, a translation's own characters included.
    notification.body = escapedForMarkup(fillPlaceholders(
        localized("Only %1 left on %2. Open Velmora to see what is using the space."),
        {byteFormatter().string(volume.available), displayText(volume.name)}));
    notification.playsDefaultSound = true;
    return notification;
}

}  // namespace velmora
