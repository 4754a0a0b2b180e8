/*
 * Turns the installed applications into what the list and its header show, as free functions that
 * keep no state. The screen asks `availableSorts` for the menu, passes the chosen order and the
 * search text to `shownApps`, and gives that result to `rowFractions`, whose numbers match it
 * index by index. The shown rows are pointers into the caller's vector, so they hold only until
 * that vector changes. The current time is a parameter, so the rows of one listing can be judged
 * by the same moment.
 */
#include "uninstaller/apps_presenter.hpp"

#include <QCollator>
#include <QLocale>

#include <algorithm>

#include "kit/display_text.hpp"
#include "kit/size_text.hpp"
#include "uninstaller/last_opened_text.hpp"

namespace velmora {
namespace {

// The list's name order. Under the C locale QCollator ignores its numeric mode, so English
// collation stands in there.
QCollator nameCollator() {
    QLocale locale;
    if (locale.language() == QLocale::C) {
        locale = QLocale(QLocale::English);
    }
    QCollator collator(locale);
    // Digit runs compare by value: "App 2" comes before "App 10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

}  // namespace

QString appSortTitle(AppSort sort) {
    switch (sort) {
        case AppSort::size:
            return uiText("Size");
        case AppSort::name:
            return uiText("Name");
        case AppSort::lastOpened:
            return uiText("Least Used");
    }
    return {};
}

std::vector<AppSort> availableSorts(const std::vector<InstalledApp>& apps) {
    const bool anyDate = std::any_of(
        apps.begin(), apps.end(), [](const InstalledApp& app) { return app.lastUsed.has_value(); });
    // Leaving out only the last order keeps each menu index equal to its place in `allAppSorts`,
    // which the screen uses to turn an index into an order.
    return anyDate ? std::vector<AppSort>(allAppSorts.begin(), allAppSorts.end())
                   : std::vector<AppSort>{AppSort::size, AppSort::name};
}

NoAppsText noAppsText() {
    return {uiText("No apps found"),
            uiText("Velmora lists Flatpak apps, AppImages in ~/Applications, ~/.local/bin, ~/bin "
                   "and /opt, and application bundles in /Applications and ~/Applications.")};
}

std::vector<const InstalledApp*> shownApps(const std::vector<InstalledApp>& apps,
                                           const QString& query, AppSort sort) {
    std::vector<const InstalledApp*> shown;
    for (const InstalledApp& app : apps) {
        // Searches the name as the row shows it, not the raw one.
        if (query.isEmpty() || displayLine(app.name).contains(query, Qt::CaseInsensitive)) {
            shown.push_back(&app);
        }
    }
    switch (sort) {
        case AppSort::size:
            std::stable_sort(shown.begin(), shown.end(),
                             [](const InstalledApp* a, const InstalledApp* b) {
                                 return InstalledApp::largerTotalFirst(*a, *b);
                             });
            break;
        case AppSort::name: {
            const QCollator collator = nameCollator();
            std::stable_sort(
                shown.begin(), shown.end(), [&](const InstalledApp* a, const InstalledApp* b) {
                    return collator.compare(displayLine(a->name), displayLine(b->name)) < 0;
                });
            break;
        }
        case AppSort::lastOpened:
            // With dates none, 5 and 3 the order becomes none, 3, 5. Two apps without a date
            // compare as equal, as a sort needs, and keep their listed order.
            std::stable_sort(shown.begin(), shown.end(),
                             [](const InstalledApp* a, const InstalledApp* b) {
                                 // Never used counts as the most distant past.
                                 if (!b->lastUsed) {
                                     return false;
                                 }
                                 return !a->lastUsed || *a->lastUsed < *b->lastUsed;
                             });
            break;
    }
    return shown;
}

std::vector<double> rowFractions(const std::vector<const InstalledApp*>& shown) {
    // Starting at 1 keeps the divisor below from being zero when every total is 0. Totals 200, 50
    // and 0 give 1, 0.25 and 0.
    std::int64_t reference = 1;
    for (const InstalledApp* app : shown) {
        reference = std::max(reference, app->total());
    }
    std::vector<double> fractions;
    fractions.reserve(shown.size());
    for (const InstalledApp* app : shown) {
        fractions.push_back(static_cast<double>(app->total()) / static_cast<double>(reference));
    }
    return fractions;
}

double barFillWidth(double barWidth, double fraction) {
    // At width 200 a fraction of 0.01 gives 2, raised to 3. On a bar narrower than 3 the result is
    // wider than the bar, so the list caps it at the column's width.
    return std::max(minimumBarFill, barWidth * fraction);
}

bool isUnused(std::optional<InstalledApp::Date> lastUsed, InstalledApp::Date now) {
    // Exactly 180 days is not yet unused, and a date later than `now` gives a negative span, so
    // false.
    return lastUsed && now - *lastUsed > unusedAfter;
}

AppRowContent appRowContent(const InstalledApp& app, InstalledApp::Date now) {
    return {displayLine(app.name), bytesText(app.total()), lastOpenedText(app.lastUsed, now),
            isUnused(app.lastUsed, now)};
}

AppsHeaderTotals appsHeaderTotals(std::int64_t totalBytes, std::size_t appCount) {
    return {bytesText(totalBytes),
            uiPlural(static_cast<std::int64_t>(appCount), "in %1 app", "in %1 apps")};
}

QString appsIntroduction(const std::vector<InstalledApp>& apps) {
    const bool anyFlatpak = std::any_of(apps.begin(), apps.end(),
                                        [](const InstalledApp& app) { return app.isFlatpak(); });
    // One Flatpak among the apps is enough for this wording; an empty list gets the one below.
    if (anyFlatpak) {
        return uiText(
            "Remove apps together with what they leave behind: settings, caches, helpers and "
            "items that start in the background. Files go to the Trash first; a Flatpak app is "
            "uninstalled by Flatpak itself.");
    }
    return uiText(
        "Remove apps together with what they leave behind: settings, caches, helpers and items "
        "that start in the background. Everything goes to the Trash first.");
}

}  // namespace velmora
