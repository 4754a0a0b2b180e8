/*
 * Turns the tray's raw data into finished texts, heights and flags, so that the view only has to
 * lay them out. `presentCleanupTray` handles a whole tray: one pass over the items makes the rows
 * and the total, and the smaller functions then derive chips, warning and confirmation from the
 * total and the bytes per verdict. The geometry functions work on widths and heights the caller
 * has measured. `droppedPaths` serves the way in, from dropped URLs to file paths. No state is
 * kept between calls.
 */
#include "screens/cleanup_tray_presenter.hpp"

#include <QByteArray>
#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "kit/display_text.hpp"
#include "kit/size_text.hpp"
#include "kit/text_style.hpp"
#include "kit/verdict_style.hpp"
#include "platform/saturating_math.hpp"
#include "screens/screen_text.hpp"

namespace velmora {

namespace {

// Tells an absent verdict (nothing) from one present with 0 bytes: callers test for presence, so
// entries of no size still get their chip and paragraph.
std::optional<std::int64_t> bytesOf(const TrayBytesByVerdict& bytes, Insight::Verdict verdict) {
    const auto found = bytes.find(verdict);
    if (found == bytes.end()) {
        return std::nullopt;
    }
    return found->second;
}

// Sets the order of the chips, whatever order the map keeps its keys in. A verdict missing here
// would get no chip.
constexpr Insight::Verdict verdictOrder[] = {Insight::Verdict::safe, Insight::Verdict::review,
                                             Insight::Verdict::personal, Insight::Verdict::system};

}  // namespace

TrayRowMetrics trayRowMetrics(int lineHeight) {
    // The ring's 2 px stroke starts a pixel above the row: a row this much taller than its
    // centred line keeps the stroke off the line, and the ring's reach into the gap keeps it off
    // the descent.
    constexpr int ringRoom = 3;
    // The ring reaches 3 px into the gap and the next row's ring starts 1 px above its row, so 5
    // leaves a pixel between the two.
    constexpr int gap = 5;
    const TrayRowMetrics smallest;
    // A 16 px line gives rows 19 high and 24 apart; an 11 px line gives exactly the smallest, 14
    // and 19.
    const int rowHeight = std::max(smallest.rowHeight, lineHeight + ringRoom);
    return {rowHeight, rowHeight + gap};
}

int trayListHeight(std::size_t rows, int pitch) {
    // Capped before the cast, so a huge count can't overflow the int. At a pitch of 19, 4 rows
    // take 76 px and 9 rows take 114.
    const std::size_t shown = std::min<std::size_t>(rows, trayListRows);
    return static_cast<int>(shown) * pitch;
}

TrayHeaderFit fitTrayHeader(int width, int titleWidth, const QFont& totalFont,
                            const QString& total) {
    TrayHeaderFit fit;
    // Without a total there is no gap to reserve, and the title may use the whole line.
    if (total.isEmpty()) {
        fit.totalFont = totalFont;
        fit.titleWidth = std::clamp(width, 0, titleWidth);
        return fit;
    }
    // With a width of 200 and a title of 90, the total has 102 px before it must shrink. A line
    // narrower than title and gap gives 0, not a negative room.
    const int room = std::max(0, width - titleWidth - trayHeaderGap);
    fit.totalFont = fittedFont(totalFont, total, room, trayTotalSmallestScale);
    // Measured in the fitted font and rounded up, since a fraction of a pixel lost here would cut
    // the last digit.
    fit.totalWidth =
        static_cast<int>(std::ceil(QFontMetricsF(fit.totalFont).horizontalAdvance(total)));
    // If the shrunken total still needs 110 of 200 px, a title of 90 keeps 82 and elides.
    // `titleWidth` must not be negative, or the clamp's bounds would cross.
    fit.titleWidth = std::clamp(width - trayHeaderGap - fit.totalWidth, 0, titleWidth);
    return fit;
}

bool trayButtonsStack(int width, int clearWidth, int moveWidth, int spacing) {
    // An exact fit still shares the line: 40 + 6 + 100 stays side by side at 146 and stacks at
    // 145.
    return clearWidth + spacing + moveWidth > width;
}

QString emptyTrayText(std::optional<std::int64_t> lastFreed) {
    if (lastFreed && *lastFreed >= 1) {
        return uiText("Done! %1 moved to the Trash. Empty the Trash to free the space for good.",
                      {bytesText(*lastFreed)});
    }
    // A plain plus: the desktop's fonts rarely carry the fullwidth one, which would show as a box.
    return uiText("Drag items here or click + next to any item.");
}

std::vector<TrayChip> trayChips(const TrayBytesByVerdict& bytes) {
    std::vector<TrayChip> chips;
    for (const Insight::Verdict verdict : verdictOrder) {
        if (const auto amount = bytesOf(bytes, verdict)) {
            chips.push_back({verdict, bytesText(*amount), verdictStyle(verdict).title});
        }
    }
    return chips;
}

std::optional<QString> trayWarning(const TrayBytesByVerdict& bytes) {
    // Tested before review because the first match returns. Safe and system entries alone give no
    // warning.
    if (bytesOf(bytes, Insight::Verdict::personal)) {
        return uiText("Includes your own files. Make sure you no longer need them.");
    }
    if (bytesOf(bytes, Insight::Verdict::review)) {
        return uiText("Includes items to check before deleting.");
    }
    return std::nullopt;
}

QString confirmationTitle(std::size_t entries) {
    return uiPlural(static_cast<std::int64_t>(entries), "Move %1 item to the Trash?",
                    "Move %1 items to the Trash?");
}

QString confirmationMessage(std::int64_t total, const TrayBytesByVerdict& bytes,
                            std::size_t entries) {
    // The count chooses the singular or plural wording and fills %1, which is why the size is
    // written as %2 below.
    const auto count = static_cast<std::int64_t>(entries);
    QStringList paragraphs;
    // A move frees nothing yet: the space comes back when the Trash is emptied.
    paragraphs << uiPlural(
        count, "The item (%2) goes to the Trash. Emptying the Trash frees the space.",
        "The items (%2) go to the Trash. Emptying the Trash frees the space.", {bytesText(total)});
    // Unlike the tray's single warning, these paragraphs don't exclude one another. System entries
    // get none of their own, but their bytes are in the total above.
    if (const auto personal = bytesOf(bytes, Insight::Verdict::personal)) {
        paragraphs << uiText("Includes your own files (%1). Make sure you no longer need them.",
                             {bytesText(*personal)});
    }
    if (const auto review = bytesOf(bytes, Insight::Verdict::review)) {
        paragraphs << uiText(
            "Includes items to check (%1). The apps that use them may lose data or settings.",
            {bytesText(*review)});
    }
    if (const auto safe = bytesOf(bytes, Insight::Verdict::safe)) {
        paragraphs << uiText(
            "%1 is safe to delete: it is recreated automatically or no longer needed.",
            {bytesText(*safe)});
    }
    paragraphs << uiPlural(count, "You can get the item back from the Trash until you empty it.",
                           "You can get the items back from the Trash until you empty it.");
    return paragraphs.join(QStringLiteral("\n\n"));
}

CleanupTrayPresentation presentCleanupTray(const CleanupTrayData& data,
                                           const TrayRowMetrics& rows) {
    CleanupTrayPresentation presentation;
    presentation.isEmpty = data.items.empty();
    presentation.emptyText = emptyTrayText(data.lastFreed);
    std::int64_t total = 0;
    for (const TrayItem& item : data.items) {
        // A plain signed sum would be undefined on overflow. Every item must have a node, as it is
        // read here without a check.
        total = saturatingAdd(total, item.node->size());
        const VerdictStyle style = verdictStyle(item.insight.verdict);
        // The row keeps the bare node pointer, so it is good only as long as the node lives.
        presentation.rows.push_back(
            {item.node, item.insight.verdict, displayLine(item.node->name()),
             displayLine(item.node->url()), bytesText(item.node->size()),
             uiText("%1 \u2014 %2", {style.title, utf8Text(shownText(item.insight.impact))})});
    }
    presentation.total = total;
    presentation.totalText = bytesText(total);
    // `rows` must be the metrics the list is drawn with, or the height would cut through a row.
    presentation.listHeight = trayListHeight(data.items.size(), rows.pitch);
    // Chips, warning and paragraphs trust `bytesByVerdict` as given, while the total is summed
    // from the items above; whoever fills the data must keep the two in step.
    presentation.chips = trayChips(data.bytesByVerdict);
    presentation.warning = trayWarning(data.bytesByVerdict);
    presentation.confirmTitle = confirmationTitle(data.items.size());
    presentation.confirmMessage =
        confirmationMessage(total, data.bytesByVerdict, data.items.size());
    presentation.canMove = !presentation.isEmpty && !data.moving;
    return presentation;
}

std::vector<std::string> droppedPaths(const QList<QUrl>& urls) {
    std::vector<std::string> paths;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            continue;
        }
        // Decoded from the encoded form, so a name that is not UTF-8 keeps its bytes.
        const QByteArray raw =
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        // Only absolute paths go on; a file URL with an empty or relative path is dropped.
        if (raw.startsWith('/')) {
            paths.emplace_back(raw.constData(), static_cast<std::size_t>(raw.size()));
        }
    }
    return paths;
}

}  // namespace velmora
