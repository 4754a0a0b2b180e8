#pragma once

#include <QWidget>

#include <memory>

#include "kit/screen_refresh.hpp"

namespace velmora {

class AppModel;
class ItemMenu;
class OverviewView;

// The overview as the main window shows it: the view, fed from the model and asking the model
// for every change, through a `ScreenRefresh`: one rebuild per turn of the event loop however
// many properties changed, a tray change only refreshes the rows, and a new tree rebuilds at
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

    void rebuild();

    AppModel& model_;
    std::unique_ptr<Actions> actions_;
    OverviewView* view_ = nullptr;
    ScreenRefresh refresh_;
};

}  // namespace velmora
