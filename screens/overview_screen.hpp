#pragma once

#include <QWidget>

#include <memory>

#include "kit/coalesced_refresh.hpp"

namespace velmora {

class AppModel;
class ItemMenu;
class OverviewView;

// The overview as the main window shows it: the view, fed from the model and asking the model
// for every change. Model signals are coalesced: one rebuild per turn of the event loop however
// many properties changed, and a tray change only refreshes the rows. A new tree rebuilds at
// once, so no row outlives the tree it shows.
class OverviewScreen : public QWidget {
  public:
    // `itemMenu` is what a secondary click on a row's item shows.
    explicit OverviewScreen(AppModel& model, std::shared_ptr<ItemMenu> itemMenu = nullptr,
                            QWidget* parent = nullptr);
    ~OverviewScreen() override;

    OverviewView& view() const { return *view_; }

  private:
    class Actions;

    void refresh();

    AppModel& model_;
    std::unique_ptr<Actions> actions_;
    OverviewView* view_ = nullptr;
    CoalescedRefresh rebuild_;
    CoalescedRefresh trayRefresh_;
};

}  // namespace velmora
