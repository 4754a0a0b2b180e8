#pragma once

#include <QWidget>

#include "kit/coalesced_refresh.hpp"
#include "map/map_header_presenter.hpp"
#include "map/scrolling_row.hpp"

class QLabel;

class QHBoxLayout;
class QSpacerItem;

namespace velmora {

class MapHost;
class ElidedLabel;
class GlassSurface;
class RingGauge;

// The path from the root to the focus, one capsule button per folder. It scrolls its end into
// view when first shown and whenever the focus becomes another folder; a click makes that folder
// the focus (announced even when it already is).
class BreadcrumbBar : public ScrollingRow {
  public:
    explicit BreadcrumbBar(MapHost& model, QWidget* parent = nullptr);

    void setFocusNode(FileNode* focus);
    const std::vector<Crumb>& crumbs() const { return crumbs_; }
    // Each crumb's button in content coordinates.
    std::vector<QRectF> itemRects() const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    double contentWidth() const override;
    void paintContent(QPainter& painter) override;
    void itemClicked(std::size_t index) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Piece {
        QRectF button;
        QRectF separator;  // empty for the first crumb
    };
    std::vector<Piece> layoutPieces() const;

    MapHost& model_;
    FileNode* focus_ = nullptr;
    std::vector<Crumb> crumbs_;
    bool scrollPending_ = true;
};

// The header over the map: the breadcrumbs, the focus's name and size, and a chip with the focus's
// share of its volume. Empty and without height while there is no focus.
class MapHeader : public QWidget {
  public:
    explicit MapHeader(MapHost& model, QWidget* parent = nullptr);

    BreadcrumbBar* breadcrumbs() const { return crumbs_; }
    QString nameText() const;
    QString sizeText() const;
    // Whether the volume chip is shown, and its percentage text.
    bool hasVolumeChip() const;
    QString volumeShareText() const;

    // Whether the chip stands on a row of its own under the title, where the row cannot hold
    // both (`mapHeaderFit`).
    bool isChipBelow() const { return chipBelow_; }
    QWidget* volumeChip() const;
    ElidedLabel* nameLabel() const { return name_; }

    // Applies the model's state now instead of on the next turn of the event loop.
    void refresh();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeChip();

    MapHost& model_;
    QHBoxLayout* row_;
    QSpacerItem* chipGap_;
    QHBoxLayout* chipRow_;
    bool chipBelow_ = false;
    BreadcrumbBar* crumbs_;
    ElidedLabel* name_;
    QLabel* size_;
    GlassSurface* chip_;
    RingGauge* gauge_;
    QLabel* share_;
    QLabel* volumeName_;
    CoalescedRefresh refresh_{[this] { refresh(); }};
};

}  // namespace velmora
