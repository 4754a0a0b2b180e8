/*
 * Works out everything a row shows from a node, its insight and the current tray, and keeps no
 * state between calls. presentInsightRow ties the steps together: the tray test feeds the choice
 * of action, and the action feeds the button's symbol and tooltip.
 */
#include "screens/insight_row_presenter.hpp"

#include <string>

#include "kit/display_text.hpp"
#include "kit/size_text.hpp"
#include "kit/tray_button.hpp"
#include "platform/unicode_text.hpp"
#include "screens/screen_text.hpp"

namespace velmora {

// Climbs from the node to the root and compares each step with every tray entry, so a file inside
// a trayed folder counts as in the tray. The cost is depth times tray size, and an empty tray
// gives false.
bool isInTray(const FileNode& node, std::span<FileNode* const> tray) {
    for (const FileNode* at = &node; at != nullptr; at = at->parent()) {
        for (const FileNode* entry : tray) {
            if (entry == at) {
                return true;
            }
        }
    }
    return false;
}

QString displayName(std::string_view rawName) {
    const std::size_t dot = rawName.rfind('.');
    // A name with no dot, only a leading dot or a final dot is shown whole: "notes." stays
    // "notes.".
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == rawName.size()) {
        return displayLine(rawName);
    }
    return displayLine(rawName.substr(0, dot));
}

std::optional<QString> secondName(const QString& insightTitle, std::string_view rawName) {
    const std::string shown = displayName(rawName).toStdString();
    const std::string folded = caseFolded(shown);
    // An empty string is found in every title, so without this check an empty name would count as
    // already shown.
    if (!folded.empty() &&
        caseFolded(insightTitle.toStdString()).find(folded) != std::string::npos) {
        return std::nullopt;
    }
    return displayLine(rawName);
}

RowAction rowAction(const FileNode& node, const Insight& insight, bool inTray) {
    // Tested before protection and tray, so an application offers its uninstall even when it is
    // protected or already in the tray.
    if (node.isPackage() && node.name().ends_with(".app")) {
        return RowAction::uninstall;
    }
    if (trayAction(inTray, insight.isProtected()) == TrayAction::explain) {
        return RowAction::explainProtection;
    }
    return RowAction::tray;
}

RowActionButton rowActionButton(RowAction action, bool inTray) {
    switch (action) {
        case RowAction::uninstall:
            return {action, QStringLiteral("xmark.app"),
                    uiText("Uninstall with everything it left behind")};
        case RowAction::explainProtection:
        case RowAction::tray:
            break;
    }
    // Protection is passed as false because rowAction has already turned the protected case into
    // explainProtection.
    const TrayButtonLook look = trayButtonLook(
        action == RowAction::explainProtection ? TrayAction::explain : trayAction(inTray, false));
    return {action, QString::fromLatin1(look.symbol), look.toolTip, look.tinted};
}

double actionButtonsOpacity(bool hover, bool inTray) {
    return hover || inTray ? 1.0 : 0.45;
}

InsightRowPresentation presentInsightRow(const FileNode& node, const Insight& insight,
                                         std::span<FileNode* const> tray) {
    InsightRowPresentation row{};
    row.verdict = insight.verdict;
    row.title = utf8Text(shownText(insight.title));
    row.secondName = secondName(row.title, node.name());
    row.impact = utf8Text(shownText(insight.impact));
    row.sizeText = bytesText(node.size());
    row.tooltip = utf8Text(shownText(insight.explanation));
    // Must be set before the button, which is chosen from it on the next line.
    row.inTray = isInTray(node, tray);
    row.button = rowActionButton(rowAction(node, insight, row.inTray), row.inTray);
    return row;
}

}  // namespace velmora
