#pragma once

#include <map>
#include <optional>

#include <QMainWindow>
#include <QPointer>

#include "kit/backdrop_picture.hpp"
#include "kit/screen_refresh.hpp"
#include "shell/main_window_presenter.hpp"
#include "shell/model_commands.hpp"
#include "shell/shell_screens.hpp"

class QPainter;
class QSplitter;
class QStackedLayout;

namespace velmora {

class SidebarView;
class WindowList;

// The detail column: the backdrop (window colour, a glow that follows the map's focus, a faint
// light from the top right) under the screen the (phase, tool) table picks. A screen is built the
// first time it is shown and then kept, hidden, while the phase lasts: a switch of tool only
// shows another built screen, which has followed the model all along. A new phase (a new scan,
// its result) starts every screen afresh.
class DetailArea : public QWidget {
  public:
    DetailArea(ModelCommands model, const ShellScreens& screens, QWidget* parent = nullptr);
    ~DetailArea() override;
    DetailArea(const DetailArea&) = delete;
    DetailArea& operator=(const DetailArea&) = delete;

    DetailScreen currentScreen() const { return current_; }
    // Whether the screen for `screen` has been built in this phase (shown or built ahead).
    bool hasBuilt(DetailScreen screen) const { return kept_.contains(screen); }
    QWidget* screenWidget() const { return screen_; }
    QColor glow() const { return glow_; }
    // Applies the model's state at once instead of on the next turn of the event loop.
    void refreshNow();
    // Builds the map's screen ahead now, as the window does itself a moment after a result.
    void buildMapAheadNow();

    // The shown screen's minimum alone: the kept, hidden screens ask for nothing, so the window
    // narrows again when it leaves a screen that needed more width.
    QSize minimumSizeHint() const override;

    // How much of the backdrop still covers a screen that fades in: 0 once it is in.
    double coverOpacity() const { return cover_->isHidden() ? 0 : cover_->opacity(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The backdrop's picture over a screen that fades in, thinning out as it comes.
    class BackdropCover : public QWidget {
      public:
        explicit BackdropCover(DetailArea* area) : QWidget(area) {
            setAttribute(Qt::WA_TransparentForMouseEvents);
            hide();
        }
        double opacity() const { return opacity_; }
        // Hidden at 0.
        void setOpacity(double opacity);

      protected:
        void paintEvent(QPaintEvent* event) override;

      private:
        double opacity_ = 0;
    };

    void paintBackdrop(QPainter& painter, QRect area);
    void refresh();
    QWidget* makeScreen(DetailScreen screen);
    // The built screen for `screen`, made now when there is none.
    QWidget* keptScreen(DetailScreen screen);
    void dropKeptScreens();
    // Gives the shown screen's first control the focus; a screen with none yet (its list still
    // loading) gives it to the first that comes, unless the keyboard has moved on meanwhile.
    void focusScreen();
    // Builds the map's screen ahead once the result is in and has faded in, and paints it once
    // off screen, so its first visit costs what a later one does.
    void prebuildMap();

    ModelCommands model_;
    const ShellScreens& screens_;
    DetailScreen current_;
    QWidget* screen_ = nullptr;
    QStackedLayout* stack_;
    BackdropCover* cover_;
    std::map<DetailScreen, QWidget*> kept_;
    QColor glow_;
    BackdropPicture backdrop_;
    const FileNode* glowFocus_ = nullptr;
    AppModelTypes::Phase lastPhase_;
    ScreenRefresh refresh_{*this, [this] { refresh(); }};
    QTimer prebuildTimer_;
    // Watches the application's focus; let go before the screens go, whose going moves it.
    QMetaObject::Connection keepFocusInScreen_;
    // Where the focus stayed when the shown screen had no control to take it.
    QPointer<QWidget> focusLeftOn_;
    bool focusWaits_ = false;
};

// A main window: the sidebar and the detail area side by side in a splitter (the sidebar 240 to
// 330 points wide, 264 at first). It shows the permission assistant when the model asks for it (the
// access gate, the first scan with unreadable folders, "Set Up Access…"), never by itself.
class MainWindow : public QMainWindow {
  public:
    MainWindow(ModelCommands model, const ShellScreens& screens, WindowList& windows,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    SidebarView* sidebar() const { return sidebar_; }
    DetailArea* detail() const { return detail_; }
    QSplitter* splitter() const { return splitter_; }

    static constexpr int minimumWindowWidth = minimumWindowSize.width();

  protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    WindowList& windows_;
    SidebarView* sidebar_;
    DetailArea* detail_;
    QSplitter* splitter_;
};

}  // namespace velmora
