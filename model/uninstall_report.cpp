/*
 * Builds the sentence shown after an application was uninstalled, and picks which application of
 * the list stays selected. The message functions keep no state: each passes the name through
 * `displayText`, lets the byte counts choose one localized sentence, and fills in the name and,
 * where the sentence has one, a formatted size. A count below 1 is taken as nothing, so negative
 * counts act like zero.
 */
#include "model/uninstall_report.hpp"

#include <algorithm>

#include "engine/system/byte_formatter.hpp"
#include "platform/localized.hpp"
#include "platform/saturating_math.hpp"
#include "platform/unicode_text.hpp"

namespace velmora {

std::string uninstallMessage(std::string_view appName, std::int64_t freedBytes,
                             std::int64_t erasedBytes) {
    const std::string name = displayText(appName);
    // Only one amount is shown: with 500 bytes freed and 200 of them erased, the text names 200
    // and leaves out the rest. With nothing erased the Trash sentence follows, even when
    // `freedBytes` is 0.
    if (erasedBytes >= 1) {
        return fillPlaceholders(localized("\u201c%1\u201d was uninstalled and you got back %2."),
                                {name, byteFormatter().string(erasedBytes)});
    }
    return fillPlaceholders(localized("\u201c%1\u201d was uninstalled and %2 went to the Trash. "
                                      "Empty the Trash to free the space for good."),
                            {name, byteFormatter().string(freedBytes)});
}

std::string uninstalledOutrightMessage(std::string_view appName, std::int64_t appBytes,
                                       std::int64_t freedBytes, std::int64_t erasedBytes) {
    const std::string name = displayText(appName);
    // With an app of 1000 bytes, 300 freed and 0 erased, this names the 300 in the Trash. With 300
    // erased too, the sentence below names 1300.
    if (freedBytes >= 1 && erasedBytes < 1) {
        return fillPlaceholders(
            localized("\u201c%1\u201d was uninstalled and %2 it left behind went to the Trash. "
                      "Empty the Trash to free that space for good."),
            {name, byteFormatter().string(freedBytes)});
    }
    return fillPlaceholders(localized("\u201c%1\u201d was uninstalled and you got back %2."),
                            {name, byteFormatter().string(saturatingAdd(appBytes, erasedBytes))});
}

std::string alreadyGoneMessage(std::string_view appName, std::int64_t freedBytes,
                               std::int64_t erasedBytes) {
    const std::string name = displayText(appName);
    // Tested before `freedBytes`, so erased bytes win when both counts are at least 1.
    if (erasedBytes >= 1) {
        return fillPlaceholders(
            localized("\u201c%1\u201d was already gone, and you got back %2 it left behind."),
            {name, byteFormatter().string(erasedBytes)});
    }
    if (freedBytes >= 1) {
        return fillPlaceholders(
            localized("\u201c%1\u201d was already gone, and %2 it left behind went to the Trash. "
                      "Empty the Trash to free that space for good."),
            {name, byteFormatter().string(freedBytes)});
    }
    return fillPlaceholders(localized("\u201c%1\u201d was already gone."), {name});
}

std::optional<std::string> keptSelection(const std::vector<InstalledApp>& apps,
                                         const std::optional<std::string>& selected) {
    if (selected && std::any_of(apps.begin(), apps.end(),
                                [&](const InstalledApp& app) { return app.url == *selected; })) {
        return selected;
    }
    // `front()` on an empty vector is undefined, so an empty list has to leave here, even with a
    // selection given.
    if (apps.empty()) {
        return std::nullopt;
    }
    return apps.front().url;
}

}  // namespace velmora
