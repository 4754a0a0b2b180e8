/*
 * Turns engine suggestions and the tray's coverage into plain values that widgets can show: texts,
 * symbols, tints and a choice of button. presentSuggestions sums the actionable sizes and builds
 * one card per suggestion through presentSuggestionCard, which asks the small helpers for the
 * button, the remainder text and the tray state. The functions keep no state, so a tray change is
 * followed by calling them again with new coverage. The rows carry borrowed FileNode pointers,
 * which must outlive the presentation.
 */
#include "screens/suggestions_presenter.hpp"

#include "kit/display_text.hpp"
#include "kit/item_symbol.hpp"
#include "kit/size_text.hpp"
#include "kit/tray_button.hpp"
#include "kit/verdict_style.hpp"
#include "model/node_tint.hpp"
#include "model/scan_gate.hpp"
#include "platform/localized.hpp"
#include "platform/saturating_math.hpp"
#include "screens/screen_text.hpp"

namespace velmora {

// The root must hold the home, not the other way round: a scan of "/home" covers "/home/u", while
// one of "/home/u/Downloads" does not. An unknown, empty home is covered by "/" alone.
bool scanCoversHome(std::string_view root, std::string_view home) {
    return root == "/" || (!root.empty() && !home.empty() && isAtOrInside(home, root));
}

QString noSuggestionsText(bool scanCoversHome) {
    return scanCoversHome
               ? uiText(
                     "Velmora found no caches, build files or old downloads worth cleaning up "
                     "here.")
               : uiText(
                     "Scan your home folder or your startup disk to find caches, build files "
                     "and old downloads.");
}

QColor safetyTint(Suggestion::Safety safety) {
    return safetyStyle(safety).color;
}

std::int64_t actionableTotal(std::span<const Suggestion> suggestions) {
    std::int64_t total = 0;
    for (const Suggestion& suggestion : suggestions) {
        if (suggestion.actionable) {
            // Saturating, because overflow of a plain signed sum would be undefined behaviour.
            total = saturatingAdd(total, suggestion.totalSize());
        }
    }
    return total;
}

std::vector<FileNode*> safeItemsToAdd(std::span<const Suggestion> suggestions) {
    std::vector<FileNode*> items;
    for (const Suggestion& suggestion : suggestions) {
        if (suggestion.safety == Suggestion::Safety::safe && suggestion.actionable) {
            // Nodes are appended as they come, so one listed by two suggestions appears twice in
            // the result.
            items.insert(items.end(), suggestion.nodes.begin(), suggestion.nodes.end());
        }
    }
    return items;
}

bool allInTray(const Suggestion& suggestion, const TrayCoverage& tray) {
    for (const FileNode* node : suggestion.nodes) {
        if (!tray.covers(*node)) {
            return false;
        }
    }
    return true;
}

SuggestionButton suggestionButton(const Suggestion& suggestion) {
    if (suggestion.actionable) {
        return SuggestionButton::tray;
    }
    // The emptiness test must stay ahead of front(), which is undefined on an empty list.
    if (suggestion.id == "trash" && !suggestion.nodes.empty() &&
        suggestion.nodes.front()->isDirectory()) {
        return SuggestionButton::openTrash;
    }
    return SuggestionButton::none;
}

std::optional<QString> moreItemsText(std::size_t itemCount) {
    // Leaving early also keeps the unsigned subtraction below from wrapping; five items give 5 -
    // 3, "And 2 more".
    if (itemCount <= shownSuggestionItems) {
        return std::nullopt;
    }
    return uiText("And %1 more", {QString::number(itemCount - shownSuggestionItems)});
}

SuggestionCardPresentation presentSuggestionCard(const Suggestion& suggestion,
                                                 const TrayCoverage& tray) {
    SuggestionCardPresentation card;
    card.id = utf8Text(suggestion.id);
    card.title = utf8Text(localized(suggestion.title));
    card.detail = utf8Text(localized(suggestion.detail));
    card.symbol = std::string(suggestion.symbol);
    card.safety = suggestion.safety;
    card.sizeText = bytesText(suggestion.totalSize());
    for (std::size_t i = 0; i < suggestion.nodes.size() && i < shownSuggestionItems; ++i) {
        FileNode* node = suggestion.nodes[i];
        const Tint tint = kindTint(node->dominantKind());
        card.items.push_back({node, displayLine(node->name()), displayLine(node->url()),
                              bytesText(node->size()), itemSymbol(*node),
                              QColor::fromHsvF(tint.hue, tint.saturation, tint.brightness)});
    }
    // Counts the suggestion's nodes, not card.items, which the loop above has already cut to
    // three.
    card.moreText = moreItemsText(suggestion.nodes.size());
    card.button = suggestionButton(suggestion);
    card.allInTray = allInTray(suggestion, tray);
    card.trayButtonText = card.allInTray ? uiText("Added to Cleanup") : uiText("Add to Cleanup");
    card.trayButtonSymbol = trayButtonLook(card.allInTray).symbol;
    // The view relies on this before it takes the first node for the map button.
    card.showsMap = !suggestion.nodes.empty();
    return card;
}

SuggestionsPresentation presentSuggestions(std::span<const Suggestion> suggestions,
                                           const TrayCoverage& tray) {
    SuggestionsPresentation presentation;
    const std::int64_t total = actionableTotal(suggestions);
    if (total > 0) {
        presentation.reclaimText = uiText("Up to %1", {bytesText(total)});
    }
    for (const Suggestion& suggestion : suggestions) {
        presentation.cards.push_back(presentSuggestionCard(suggestion, tray));
    }
    return presentation;
}

}  // namespace velmora
