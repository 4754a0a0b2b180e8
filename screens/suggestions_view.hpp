#pragma once

#include <QScrollArea>

#include <vector>

#include "engine/analyses/suggestion.hpp"
#include "kit/surface_style.hpp"
#include "screens/suggestions_presenter.hpp"

class QPushButton;

namespace velmora {

class ToolActions;

// One suggestion: its safety, its size, its three largest items, and the buttons that fit it
// (into or out of the cleanup tray, or "Open Trash"; the map).
class SuggestionCard : public Card {
  public:
    SuggestionCard(Suggestion suggestion, const TrayCoverage& tray, ToolActions& actions,
                   QWidget* parent = nullptr);

    // Follows a tray change from anywhere: only the tray button changes.
    void setTray(const TrayCoverage& tray);
    const SuggestionCardPresentation& presentation() const { return presentation_; }

  private:
    void trayClicked();
    void applyTrayButton();

    Suggestion suggestion_;
    ToolActions& actions_;
    SuggestionCardPresentation presentation_;
    QPushButton* trayButton_ = nullptr;
};

// The Smart Suggestions screen: the header with what the actionable suggestions could free and
// "Add All Safe Items", then one card per suggestion in columns of at least 320 points.
class SuggestionsView : public QScrollArea {
  public:
    explicit SuggestionsView(ToolActions& actions, QWidget* parent = nullptr);

    // Builds the screen anew for new suggestions; `scanCoversHome` tells what to say when there
    // are none (see `noSuggestionsText`).
    void setData(std::vector<Suggestion> suggestions, std::vector<FileNode*> tray,
                 bool scanCoversHome = false);
    // Follows a tray change without rebuilding the cards.
    void setTray(std::vector<FileNode*> tray);

    const std::vector<SuggestionCard*>& cards() const { return cards_; }

  private:
    void rebuild();
    void addAllSafe();

    ToolActions& actions_;
    std::vector<Suggestion> suggestions_;
    std::vector<FileNode*> tray_;
    bool scanCoversHome_ = false;
    std::vector<SuggestionCard*> cards_;
};

}  // namespace velmora
