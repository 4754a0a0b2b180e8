#pragma once

#include <QFont>
#include <QList>
#include <QRect>
#include <QRectF>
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

// The list shows this many rows and scrolls beyond them.
inline constexpr int trayListRows = 6;
// The smallest rows, those of a list font whose line is 11 px or less: 14 high, 19 apart.
inline constexpr int trayRowPitch = 19;

// Where the rows of the tray's list lie. A row is a line of the list's font with room above and
// below it for the focus ring's stroke; the ring goes around the row, from a pixel above it into
// the gap below, and the gap keeps it off the next row.
struct TrayRowMetrics {
    int rowHeight = 14;
    int pitch = trayRowPitch;

    // The focus ring of the row drawn in `row`.
    static QRectF ring(const QRect& row) { return QRectF(row).adjusted(0, -1, 0, 3); }
};

// The rows for a list font whose line is `lineHeight` pixels high; never smaller than the
// smallest rows, so the remove button stays a target of its own at a small font.
TrayRowMetrics trayRowMetrics(int lineHeight);

// The height of the list of `rows` rows `pitch` apart: all of them up to six, six beyond.
int trayListHeight(std::size_t rows, int pitch = trayRowPitch);

// How the header shares its line, `width` wide, between the title (its symbol and "Cleanup",
// `titleWidth` in full) and the total `trayHeaderGap` apart. The total is never cut: where the
// line is too narrow for both, it shrinks to the room the title leaves, down to
// `trayTotalSmallestScale` of its size; only beyond that does the title give way and elide.
inline constexpr int trayHeaderGap = 8;
inline constexpr double trayTotalSmallestScale = 0.7;
struct TrayHeaderFit {
    QFont totalFont;
    int totalWidth = 0;
    int titleWidth = 0;  // the room the title keeps; below its own width it elides
};
TrayHeaderFit fitTrayHeader(int width, int titleWidth, const QFont& totalFont,
                            const QString& total);

// "Clear" and "Move to Trash" share a line where both fit in `width` with `spacing` between them;
// otherwise (a narrow sidebar at a large font) "Move to Trash" goes under "Clear".
bool trayButtonsStack(int width, int clearWidth, int moveWidth, int spacing);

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

// The tray's list height follows the rows' pitch in `rows`.
CleanupTrayPresentation presentCleanupTray(const CleanupTrayData& data, const TrayRowMetrics& rows);

// The local paths of dropped file URLs, as the raw bytes of their names, in drop order; other
// URLs are left out.
std::vector<std::string> droppedPaths(const QList<QUrl>& urls);

}  // namespace velmora
