#pragma once

#include <QRectF>
#include <QWidget>

#include "kit/coalesced_refresh.hpp"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace velmora {

class MapHost;
class ElidedLabel;
class TileIcon;

// The floating card over the map that explains the hovered item, else the selected one: its
// icon, name and folder, size, share of the focus and date, and what the classifier says of it.
// Hidden without such an item or without a focus. The pointer passes through it to the map.
class HoverCard : public QWidget {
  public:
    explicit HoverCard(MapHost& model, QWidget* parent = nullptr);

    // Applies the model's state now instead of on the next turn of the event loop.
    void refresh();

    // What the card shows, for tests: the name, the folder line (empty for the root), the facts
    // as "value label" pairs and the insight's title.
    QString nameText() const;
    QString pathText() const;
    std::vector<std::pair<QString, QString>> facts() const;
    QString insightTitle() const;

    // The card's width at the design size; a larger desktop font widens it alike.
    static constexpr int cardWidth = 340;

    // The part of the map area the card keeps clear of where it can: the map's centre and its
    // text (`hoverCardPlacement`). Empty: nothing to keep clear of.
    void setKeepClear(const QRectF& area);
    // Whether no width keeps the card clear of that part, so it covers it with an opaque surface.
    bool coversCenter() const { return coversCenter_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void fitHeight();
    // The grown width, or the map area's where that is less (never below the design width), or
    // less where that keeps the card clear of the map's centre.
    int shownWidth();

    MapHost& model_;
    TileIcon* icon_;
    QLabel* name_;
    ElidedLabel* path_;
    int width_;
    QRectF keepClear_;
    bool coversCenter_ = false;
    class FlowLayout* factsRow_;
    QWidget* badgeSlot_;
    QHBoxLayout* badgeRow_;
    QWidget* badge_ = nullptr;
    ElidedLabel* title_;
    QLabel* explanation_;
    QLabel* impact_;
    std::vector<std::pair<QString, QString>> facts_;
    CoalescedRefresh refresh_{[this] { refresh(); }};
    CoalescedRefresh refit_{[this] { fitHeight(); }};
};

}  // namespace velmora
