#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "map/item_list_presenter.hpp"
#include "map/map_parts.hpp"
#include "platform/clock.hpp"

namespace velmora {

class DeniedBanner;
class HoverCard;
class ItemMenu;
class ItemListView;
class KindLegend;
class MapHeader;
class MapToolbar;
class MapView;

// The map tool's screen: the map column (header, legend, the chosen map with the hover card over
// its top-left corner, the denied banner), a divider and the 350-point item list. While it is
// shown it puts its toolbar into the main window and the scanned root's name in the window's
// title; both leave with the screen. It keeps no state: everything is the model's parts'.
class MapScreen : public QWidget {
  public:
    // `itemMenu` is what a secondary click on an item shows, in the maps and the list.
    explicit MapScreen(MapParts parts, std::shared_ptr<ItemMenu> itemMenu = nullptr,
                       Clock clock = systemClock(), QWidget* parent = nullptr);
    ~MapScreen() override;

    MapToolbar* toolbar() const { return toolbar_; }
    MapHeader* header() const { return header_; }
    KindLegend* legend() const { return legend_; }
    MapView* mapView() const { return view_; }
    HoverCard* hoverCard() const { return card_; }
    ItemListView* itemList() const { return list_; }
    // The banner while the last scan left folders unread; null otherwise.
    DeniedBanner* deniedBanner() const { return banner_; }
    QWidget* mapArea() const { return mapArea_; }

    // The map column's least width, its padding included: what the main window's 1040 points
    // leave beside the narrowest sidebar (240), the splitter's handle, the divider and the list,
    // so showing the map never widens the window.
    static constexpr int mapColumnMinimumWidth = 448;
    static constexpr int listWidth = itemListDesignWidth;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showVisualization();
    void followDenied();
    void placeToolbar();
    // The list's width and the map column's share for the screen's width and font.
    void fitList();

    MapParts parts_;
    std::shared_ptr<ItemMenu> itemMenu_;
    Clock clock_;
    MapToolbar* toolbar_;
    QWidget* mapColumn_;
    MapHeader* header_;
    KindLegend* legend_;
    QWidget* mapArea_;
    MapView* view_ = nullptr;
    HoverCard* card_;
    DeniedBanner* banner_ = nullptr;
    ItemListView* list_;
    // The body font's scale, read once per font rather than at every step of a resize.
    double fontScale_ = 1;
    QPointer<QWidget> hostWindow_;
    bool toolbarPlaced_ = false;
};

}  // namespace velmora
