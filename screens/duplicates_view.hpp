#pragma once

#include <QScrollArea>

#include <vector>

#include "kit/surface_style.hpp"
#include "screens/duplicates_presenter.hpp"

class QLabel;
class QProgressBar;
class QToolButton;

namespace velmora {

class ElidedLabel;
class ToolActions;
class ToneLabel;

// One copy of a duplicate file: "Keep" on the newest, where it lives (struck through while it is
// in the cleanup tray), its date, and buttons to show it in the file manager and to put it into
// or take it out of the tray.
class CopyRow : public QWidget {
  public:
    CopyRow(CopyRowPresentation presentation, ToolActions& actions, QWidget* parent = nullptr);

    void setInTray(bool inTray);
    void setKept(bool kept);
    const CopyRowPresentation& presentation() const { return presentation_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void applyTray();

    CopyRowPresentation presentation_;
    ToolActions& actions_;
    QWidget* keepBadge_ = nullptr;
    ElidedLabel* name_ = nullptr;
    ElidedLabel* location_;
    QToolButton* trayButton_;
};

// One group of identical files: its name, how many copies and what the extra ones waste, and a
// row per copy, newest first.
class DuplicateGroupCard : public Card {
  public:
    DuplicateGroupCard(const DuplicateGroup& group, const TrayCoverage& tray, ToolActions& actions,
                       OwnCopyTest isOwnCopy = {}, QWidget* parent = nullptr);

    // Marks the copies in the tray and moves "Keep" to the copy that would now be kept.
    void setTray(const TrayCoverage& tray);
    const std::vector<CopyRow*>& rows() const { return rows_; }

  private:
    DuplicateGroup group_;
    OwnCopyTest isOwnCopy_;
    std::vector<CopyRow*> rows_;
};

// The duplicates screen: the search's state in the header (start, cancel, the wasted total with
// "Select Extra Copies", or search again) and below it the progress or the groups. Group cards are
// made as the list scrolls toward them, so thousands of groups cost only what is in view.
class DuplicatesView : public QScrollArea {
  public:
    static constexpr std::size_t cardsPerBatch = 30;

    explicit DuplicatesView(ToolActions& actions, QWidget* parent = nullptr);

    // `isOwnCopy` tells the copies "Select Extra Copies" may put in the tray (empty: all).
    void setData(AppModelTypes::DuplicateState state, std::vector<DuplicateGroup> groups,
                 std::vector<FileNode*> tray, OwnCopyTest isOwnCopy = {});
    void setTray(std::vector<FileNode*> tray);

    const DuplicatesPresentation& presentation() const { return presentation_; }
    const std::vector<DuplicateGroupCard*>& cards() const { return cards_; }
    // Makes the next batch of cards; false when all are made.
    bool addCards();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void rebuild();
    void fillView();
    QWidget* headerTrailing();
    // Offers "Select Extra Copies" only while it would select something, and says why not.
    void applyExtraCopiesOffer();

    ToolActions& actions_;
    AppModelTypes::DuplicateState state_;
    std::vector<DuplicateGroup> groups_;
    std::vector<FileNode*> tray_;
    OwnCopyTest isOwnCopy_;
    DuplicatesPresentation presentation_;
    std::vector<DuplicateGroupCard*> cards_;
    QWidget* list_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* progressText_ = nullptr;
    QWidget* selectExtraCopies_ = nullptr;
    QLabel* extraCopiesNote_ = nullptr;
};

}  // namespace velmora
