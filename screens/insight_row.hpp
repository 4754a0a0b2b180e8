#pragma once

#include <QWidget>

#include <array>
#include <span>

#include "engine/classifier/insight.hpp"
#include "engine/tree/file_node.hpp"
#include "screens/insight_row_presenter.hpp"

class QGraphicsOpacityEffect;
class QToolButton;

namespace velmora {

class OverviewActions;
class SymbolView;

// One item of a category card: the verdict's symbol, what the item is and what deleting it does,
// its size, and the buttons that fit it (show in the map; uninstall, ask why, or add to / remove
// from the cleanup tray). The row never deletes anything; each button asks the model.
class InsightRow : public QWidget {
  public:
    InsightRow(FileNode& node, Insight insight, OverviewActions& actions,
               std::span<FileNode* const> tray, QWidget* parent = nullptr);

    // Follows a change of the tray from anywhere: the tray test, its button and the opacity.
    void setTray(std::span<FileNode* const> tray);

    const InsightRowPresentation& presentation() const { return presentation_; }
    bool isHovered() const { return hover_; }
    double buttonsOpacity() const;
    // The row's controls in the order Tab meets them: "Show in Map", then the action.
    std::array<QWidget*, 2> tabStops() const;

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void actionClicked();
    void applyPresentation();

    FileNode& node_;
    Insight insight_;
    OverviewActions& actions_;
    InsightRowPresentation presentation_;
    bool hover_ = false;
    QToolButton* mapButton_;
    QToolButton* actionButton_;
    // The row's button the keyboard is on: the buttons show as on hover, with the focus ring.
    QToolButton* focusedButton_ = nullptr;
    QGraphicsOpacityEffect* buttonsOpacity_;
};

}  // namespace velmora
