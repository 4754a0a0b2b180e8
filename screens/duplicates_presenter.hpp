#pragma once

#include <functional>

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/analyses/duplicate_group.hpp"
#include "model/app_model_types.hpp"
#include "screens/tray_coverage.hpp"

namespace velmora {

// The extra copies' bytes of a group (never below 0) and of all groups.
std::int64_t groupWastedBytes(const DuplicateGroup& group);
std::int64_t totalWasted(std::span<const DuplicateGroup> groups);

// "Comparing files… 42%": the fraction as a whole percentage in the user's locale.
QString comparingText(double fraction);

// What the header offers and what the screen shows below it, by the search's state.
enum class DuplicatesTrailing { findDuplicates, cancel, wastedSummary, searchAgain };
enum class DuplicatesContent { nothing, progress, groups, emptyResult };

struct DuplicatesPresentation {
    DuplicatesTrailing trailing = DuplicatesTrailing::findDuplicates;
    DuplicatesContent content = DuplicatesContent::nothing;
    double fraction = 0;   // while running
    QString progressText;  // while running
    QString wastedText;    // "… wasted" with groups that waste something
    QString emptyText;     // the empty result's description
};

DuplicatesPresentation presentDuplicates(const AppModelTypes::DuplicateState& state,
                                         std::span<const DuplicateGroup> groups);

// Whether a copy is the user's own file, which "Select Extra Copies" may put in the tray; an
// empty test counts every copy as the user's own.
using OwnCopyTest = std::function<bool(const FileNode& file)>;

// What "Select Extra Copies" would do with the tray as it is: select something, or nothing
// because every extra copy it takes is in Cleanup already, or because the copies left are ones it
// never takes (in apps, caches or hidden folders).
enum class ExtraCopiesOffer { select, allInCleanup, keptForApps };
ExtraCopiesOffer extraCopiesOffer(std::span<const DuplicateGroup> groups, const TrayCoverage& tray,
                                  const OwnCopyTest& isOwnCopy);
// Why the button is not offered, said in its place; empty while it is.
QString extraCopiesNote(ExtraCopiesOffer offer);

// The copy that carries "Keep": the one "Select Extra Copies" keeps (`duplicateKeeper`).
const FileNode* keptCopy(const DuplicateGroup& group, const TrayCoverage& tray,
                         const OwnCopyTest& isOwnCopy);

struct CopyRowPresentation {
    FileNode* file = nullptr;
    bool isKept = false;  // carries "Keep"
    // What this copy takes, shown where the copies of the group differ.
    std::optional<QString> sizeText;
    QString name;         // the copy's own file name
    QString location;     // the parent folder's path, cut at its head when shown
    QString path;         // the copy's full path, the row's tooltip
    bool inTray = false;  // struck through, with the green check
    std::optional<QString> dateText;
    std::string traySymbol;
    QString trayTooltip;
};

struct DuplicateGroupPresentation {
    QString id;
    QString name;  // the first copy's name
    std::string symbol;
    QColor tint;
    QString copiesText;  // "Copies: 3 · 10 MB each", or the smallest and the largest copy
    QString wastedText;
    std::vector<CopyRowPresentation> rows;
};

// `locale` and `zone` for the copies' dates; empty for the user's.
DuplicateGroupPresentation presentDuplicateGroup(const DuplicateGroup& group,
                                                 const TrayCoverage& tray,
                                                 const std::string& locale = {},
                                                 const std::string& zone = {},
                                                 const OwnCopyTest& isOwnCopy = {});

CopyRowPresentation presentCopyRow(FileNode& file, bool isKept, const TrayCoverage& tray,
                                   const std::string& locale = {}, const std::string& zone = {});

}  // namespace velmora
