#pragma once

#include <QWidget>

#include <memory>

namespace velmora {

class AppModel;
class ItemMenu;
class OverviewView;

// The overview as the main window shows it: the view, fed from the model and asking the model
// for every change. Model signals are coalesced: one rebuild per turn of the event loop however
// many properties changed, and a tray change only refreshes the rows.
class OverviewScreen : public QWidget {
  public:
    // `itemMenu` is what a secondary click on a row's item shows.
    explicit OverviewScreen(AppModel& model, std::shared_ptr<ItemMenu> itemMenu = nullptr,
                            QWidget* parent = nullptr);
    ~OverviewScreen() override;

    OverviewView& view() const { return *view_; }

  private:
    class Actions;

    void scheduleRebuild();
    void scheduleTray();
    void refresh();

    AppModel& model_;
    std::unique_ptr<Actions> actions_;
    OverviewView* view_;
    bool rebuildPending_ = false;
    bool trayPending_ = false;
};

}  // namespace velmora
