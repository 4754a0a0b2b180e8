#pragma once

#include <QWidget>

#include <memory>

#include "kit/screen_refresh.hpp"
#include "screens/tool_actions.hpp"

namespace velmora {

class AppModel;
class SuggestionsView;
class CleanupTrayView;
class DuplicatesView;
class ChangesView;

// A tool screen bound to the application model through a `ScreenRefresh`: model signals are
// coalesced into one rebuild per turn of the event loop however many properties changed, a tray
// change alone refreshes only the tray's marks, and a new tree rebuilds at once, so nothing shown
// outlives the tree it points into. Every refresh keeps the keyboard's place.
class BoundToolScreen : public QWidget {
  public:
    BoundToolScreen(AppModel& model, std::unique_ptr<ToolActions> actions, QWidget* parent);
    ~BoundToolScreen() override;

    ToolActions& actions() const { return *actions_; }

  protected:
    // Rebuilds whenever one of `announcements` of the model is emitted.
    template <typename... Signals>
    void rebuildOn(Signals... announcements) {
        refresh_.followRebuild(&model_, announcements...);
    }
    virtual void rebuild() = 0;
    virtual void refreshTray() = 0;

    AppModel& model_;

  private:
    std::unique_ptr<ToolActions> actions_;
    ScreenRefresh refresh_;
};

// The Smart Suggestions screen as the main window shows it.
class SuggestionsScreen : public BoundToolScreen {
  public:
    explicit SuggestionsScreen(AppModel& model, std::unique_ptr<ToolActions> actions = nullptr,
                               QWidget* parent = nullptr);
    SuggestionsView& view() const { return *view_; }

  private:
    void rebuild() override;
    void refreshTray() override;

    SuggestionsView* view_;
};

// The cleanup tray as the sidebar shows it once a scan is done.
class CleanupTrayScreen : public BoundToolScreen {
  public:
    explicit CleanupTrayScreen(AppModel& model, std::unique_ptr<ToolActions> actions = nullptr,
                               QWidget* parent = nullptr);
    CleanupTrayView& view() const { return *view_; }

  private:
    void rebuild() override;
    void refreshTray() override { rebuild(); }

    CleanupTrayView* view_;
};

// The duplicates screen as the main window shows it.
class DuplicatesScreen : public BoundToolScreen {
  public:
    explicit DuplicatesScreen(AppModel& model, std::unique_ptr<ToolActions> actions = nullptr,
                              QWidget* parent = nullptr);
    DuplicatesView& view() const { return *view_; }

  private:
    void rebuild() override;
    void refreshTray() override;

    DuplicatesView* view_;
};

// The changes screen as the main window shows it. The tray plays no part in it.
class ChangesScreen : public BoundToolScreen {
  public:
    explicit ChangesScreen(AppModel& model, std::unique_ptr<ToolActions> actions = nullptr,
                           QWidget* parent = nullptr);
    ChangesView& view() const { return *view_; }

  private:
    void rebuild() override;
    void refreshTray() override {}

    ChangesView* view_;
};

}  // namespace velmora
