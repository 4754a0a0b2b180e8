#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analyses/suggestion.hpp"
#include "screens/tray_coverage.hpp"

namespace velmora {

// The colour of a suggestion's safety: its tile, the same as its badge.
QColor safetyTint(Suggestion::Safety safety);

// What the reclaim total counts: every actionable suggestion, whatever its safety.
std::int64_t actionableTotal(std::span<const Suggestion> suggestions);

// "Add All Safe Items": the items of the safe and actionable suggestions, in order. Suggestions
// to review, those that need their app and those the program may not move are never touched.
std::vector<FileNode*> safeItemsToAdd(std::span<const Suggestion> suggestions);

// Every item of the suggestion is in the tray, itself or through a folder above it. A suggestion
// without items counts as all in the tray.
bool allInTray(const Suggestion& suggestion, const TrayCoverage& tray);

// The button beside a card's map button: the tray toggle for what the program may move, "Open
// Trash" for the Trash's own card (only when its item is a folder, so nothing is ever launched),
// nothing otherwise.
enum class SuggestionButton { tray, openTrash, none };
SuggestionButton suggestionButton(const Suggestion& suggestion);

// "And N more" under the first three items; nothing for three or fewer.
inline constexpr std::size_t shownSuggestionItems = 3;
std::optional<QString> moreItemsText(std::size_t itemCount);

// Whether a scan of `root` took in the places suggestions come from: the startup disk ("/") or a
// folder holding the account's `home`.
bool scanCoversHome(std::string_view root, std::string_view home);

// What the screen says when there is nothing to suggest: where to scan for suggestions, unless
// the scan just covered those places, which then hold nothing worth cleaning up.
QString noSuggestionsText(bool scanCoversHome);

struct SuggestionItemRow {
    FileNode* node = nullptr;
    QString name;  // as written
    QString path;  // the tooltip: the full path
    QString sizeText;
    std::string symbol;
    QColor tint;  // the kind's colour
};

struct SuggestionCardPresentation {
    QString id;
    QString title;
    QString detail;
    std::string symbol;
    Suggestion::Safety safety = Suggestion::Safety::review;
    QString sizeText;
    std::vector<SuggestionItemRow> items;  // at most the first three
    std::optional<QString> moreText;
    SuggestionButton button = SuggestionButton::none;
    bool allInTray = false;
    QString trayButtonText;  // "Add to Cleanup" / "Added to Cleanup"
    std::string trayButtonSymbol;
    bool showsMap = false;  // the map button needs an item
};

SuggestionCardPresentation presentSuggestionCard(const Suggestion& suggestion,
                                                 const TrayCoverage& tray);

struct SuggestionsPresentation {
    std::optional<QString> reclaimText;  // "Up to …", only while the actionable total is above 0
    std::vector<SuggestionCardPresentation> cards;
};

SuggestionsPresentation presentSuggestions(std::span<const Suggestion> suggestions,
                                           const TrayCoverage& tray);

}  // namespace velmora
