/*
 * Supplies the wording and the picker choices for the settings form and keeps no state. The
 * percentages come from SpaceMonitor's own list, so the picker has no second list to keep in step.
 */
#include "shell/presence/settings_presenter.hpp"

#include "engine/system/space_monitor.hpp"
#include "kit/display_text.hpp"
#include "kit/percent_text.hpp"

namespace velmora {

std::vector<ThresholdChoice> thresholdChoices() {
    std::vector<ThresholdChoice> choices;
    for (const std::int64_t percent : SpaceMonitor::thresholdChoices) {
        choices.push_back(
            {static_cast<int>(percent), percentText(static_cast<double>(percent) / 100.0)});
    }
    return choices;
}

QString loginItemFailureText(bool enabling, const std::string& entryPath) {
    const QString entry =
        entryPath.empty() ? uiText("its autostart entry") : displayLine(entryPath);
    // `enabling` is the change that was attempted, not the present state, so true selects the text
    // about a failed write.
    return enabling ? uiText(
                          "Velmora couldn't write %1, so it won't open at login. You can "
                          "also add it in your desktop's settings for startup applications.",
                          {entry})
                    : uiText(
                          "Velmora couldn't remove %1, so it still opens at login. You can "
                          "also switch it off in your desktop's settings for startup "
                          "applications.",
                          {entry});
}

QString settingsVersionText(const QString& buildVersion) {
    return buildVersion.isEmpty() ? QStringLiteral("1.0") : buildVersion;
}

}  // namespace velmora
