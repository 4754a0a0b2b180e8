#pragma once

#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "catalogue/installed_app.hpp"

namespace velmora {

// The order of the apps list, in the order of its menu.
enum class AppSort { size, name, lastOpened };
inline constexpr std::array<AppSort, 3> allAppSorts = {AppSort::size, AppSort::name,
                                                       AppSort::lastOpened};

// The menu title of an order: "Size", "Name", "Least Used".
QString appSortTitle(AppSort sort);

// The orders the menu offers, a start of `allAppSorts`: "Least Used" only while some app has a
// last-use date, which this platform keeps for none.
std::vector<AppSort> availableSorts(const std::vector<InstalledApp>& apps);

// The empty list's explanation: what the program looks for, and where.
struct NoAppsText {
    QString title;
    QString description;
};
NoAppsText noAppsText();

// The applications the list shows: those whose name contains `query` (letter case ignored,
// accents and other marks count; an empty query keeps all, and it is not trimmed), in a stable
// order: size larger total first; name in the locale's collation with digit runs compared as
// numbers and letter case ignored; least used oldest first with the never-used first of all.
std::vector<const InstalledApp*> shownApps(const std::vector<InstalledApp>& apps,
                                           const QString& query, AppSort sort);

// Each shown row's bar fraction: its total over the largest shown total (at least 1).
std::vector<double> rowFractions(const std::vector<const InstalledApp*>& shown);

// The bar's filled width: `barWidth` times `fraction`, never below the 3-point stub.
double barFillWidth(double barWidth, double fraction);
inline constexpr double minimumBarFill = 3;

// An application not opened for strictly more than 180 days (15,552,000 s); never without a date.
bool isUnused(std::optional<InstalledApp::Date> lastUsed, InstalledApp::Date now);
inline constexpr std::chrono::seconds unusedAfter{15'552'000};

// The texts of one row.
struct AppRowContent {
    QString name;
    QString totalText;
    std::optional<QString> lastOpened;
    bool unused = false;
};
AppRowContent appRowContent(const InstalledApp& app, InstalledApp::Date now);

// The header's trailing total and "in N apps" (every app, whatever the search).
struct AppsHeaderTotals {
    QString total;
    QString count;
};
AppsHeaderTotals appsHeaderTotals(std::int64_t totalBytes, std::size_t appCount);

// The screen's introduction, true for the apps listed: with a Flatpak among them it says that
// flatpak removes those, since they never go to the Trash.
QString appsIntroduction(const std::vector<InstalledApp>& apps);

}  // namespace velmora
