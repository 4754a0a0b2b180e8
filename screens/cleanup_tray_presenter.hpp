#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/classifier/insight.hpp"
#include "engine/tree/file_node.hpp"

namespace velmora {

// One entry of the tray with what the classifier says of it.
struct TrayItem {
    FileNode* node = nullptr;
    Insight insight;
};

// Per verdict, the bytes of the tray's entries.
using TrayBytesByVerdict = std::map<Insight::Verdict, std::int64_t>;

// What the cleanup tray shows; the model's binding fills it after every tray change.
struct CleanupTrayData {
    std::vector<TrayItem> items;  // in tray order
    TrayBytesByVerdict bytesByVerdict;
    std::optional<std::int64_t> lastFreed;  // bytes the last move to the Trash freed
    bool moving = false;                    // a move waits for the searches to stop
};

struct TrayRowPresentation {
    FileNode* node = nullptr;
    Insight::Verdict verdict = Insight::Verdict::review;
    QString name;  // as written
    QString path;  // the item's full path: two entries of one name are told apart by it
    QString sizeText;
    QString verdictTooltip;  // "<verdict label> — <impact>"
};

struct TrayChip {
    Insight::Verdict verdict = Insight::Verdict::review;
    QString bytesText;
    QString tooltip;  // the verdict's label
};

// Rows of the tray's list are this far apart, and the list scrolls beyond six of them.
inline constexpr int trayRowPitch = 19;
inline constexpr int trayListMaximumHeight = 114;
int trayListHeight(std::size_t rows);

// The text of an empty tray: what the last move freed, while it freed at least a byte; otherwise
// the hint.
QString emptyTrayText(std::optional<std::int64_t> lastFreed);

// The chips in verdict order (safe, review, personal, system), one for each verdict present.
std::vector<TrayChip> trayChips(const TrayBytesByVerdict& bytes);

// At most one warning: personal files first, else items to review.
std::optional<QString> trayWarning(const TrayBytesByVerdict& bytes);

// The confirmation's title counts the tray's entries (a folder counts once).
QString confirmationTitle(std::size_t entries);

// The confirmation's message: what the move frees, the personal, review and safe paragraphs for
// the verdicts present, and that the Trash gives the items back; paragraphs apart by an empty line.
QString confirmationMessage(std::int64_t total, const TrayBytesByVerdict& bytes,
                            std::size_t entries);

struct CleanupTrayPresentation {
    bool isEmpty = true;
    QString emptyText;
    std::int64_t total = 0;  // bytes of the tray's entries
    QString totalText;
    std::vector<TrayRowPresentation> rows;
    int listHeight = 0;
    std::vector<TrayChip> chips;
    std::optional<QString> warning;
    QString confirmTitle;
    QString confirmMessage;
    bool canMove = false;  // off while a move is on its way
};

CleanupTrayPresentation presentCleanupTray(const CleanupTrayData& data);

// The local paths of dropped file URLs, as the raw bytes of their names, in drop order; other
// URLs are left out.
std::vector<std::string> droppedPaths(const QList<QUrl>& urls);

}  // namespace velmora
