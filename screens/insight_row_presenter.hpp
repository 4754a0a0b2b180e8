#pragma once

#include <QColor>
#include <QString>

#include <optional>
#include <span>
#include <string_view>

#include "engine/classifier/insight.hpp"
#include "engine/tree/file_node.hpp"

namespace velmora {

// True when `node` or one of its ancestors is an entry of `tray` (entries compared by identity).
bool isInTray(const FileNode& node, std::span<FileNode* const> tray);

// The name without its extension, as the second-name test reads it: "Movie.mov" is "Movie",
// "a.tar.gz" is "a.tar"; a leading dot is no extension (".config" stays).
QString displayName(std::string_view rawName);

// The full name after the title, only when the title does not already contain the display name
// (case-insensitive, by Unicode case folding).
std::optional<QString> secondName(const QString& insightTitle, std::string_view rawName);

// The button that stands beside the map button: an application bundle (a package whose name
// ends in ".app", exactly) offers its uninstall; otherwise the kit's tray rule (`trayAction`)
// decides between asking why a protected item stays and the cleanup tray.
enum class RowAction { uninstall, explainProtection, tray };
RowAction rowAction(const FileNode& node, const Insight& insight, bool inTray);

struct RowActionButton {
    RowAction action;
    QString symbol;
    QString tooltip;
    bool tinted = false;  // drawn in the success green; otherwise secondary
};

RowActionButton rowActionButton(RowAction action, bool inTray);

// The action buttons show fully while the pointer is over the row or the item is in the tray.
double actionButtonsOpacity(bool hover, bool inTray);

struct InsightRowPresentation {
    Insight::Verdict verdict;
    QString title;
    std::optional<QString> secondName;
    QString impact;
    QString sizeText;
    QString tooltip;  // the insight's explanation
    bool inTray = false;
    RowActionButton button;
};

InsightRowPresentation presentInsightRow(const FileNode& node, const Insight& insight,
                                         std::span<FileNode* const> tray);

}  // namespace velmora
