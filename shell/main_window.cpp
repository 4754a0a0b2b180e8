#include "shell/main_window.hpp"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayoutItem>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStackedLayout>

#include "engine/system/preference_keys.hpp"
#include "kit/backdrop_picture.hpp"
#include "kit/kept_focus.hpp"
#include "kit/motion.hpp"
#include "kit/theme.hpp"
#include "shell/scanning_view.hpp"
#include "shell/sidebar_view.hpp"
#include "shell/tool_presentation.hpp"
#include "shell/window_list.hpp"

namespace velmora {

namespace {

const char* screenSymbol(DetailScreen screen) {
    switch (screen) {
        case DetailScreen::welcome:
            return "internaldrive.fill";
        case DetailScreen::scanning:
            return "magnifyingglass";
        case DetailScreen::overview:
            return toolSymbol(AppModelTypes::Tool::overview);
        case DetailScreen::map:
            return toolSymbol(AppModelTypes::Tool::map);
        case DetailScreen::suggestions:
            return toolSymbol(AppModelTypes::Tool::suggestions);
        case DetailScreen::duplicates:
            return toolSymbol(AppModelTypes::Tool::duplicates);
        case DetailScreen::changes:
            return toolSymbol(AppModelTypes::Tool::changes);
        case DetailScreen::apps:
            break;
    }
    return toolSymbol(AppModelTypes::Tool::apps);
}

}  // namespace

DetailArea::DetailArea(ModelCommands model, const ShellScreens& screens, QWidget* parent)
    : QWidget(parent),
      model_(model),
      screens_(screens),
      current_(detailScreen(model.shown().phase, model.shown().tool)),
      lastPhase_(model.shown().phase) {
    // The backdrop covers every pixel: nothing beneath it needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    cover_ = new BackdropCover(this);
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    screen_ = keptScreen(current_);
    stack_->setCurrentWidget(screen_);
    const ModelCommands::Shown shown = model.shown();
    glowFocus_ = shown.focus;
    glow_ = backdropGlow(shown.phase, shown.tool, shown.focus, Theme::accent(palette()));

    model_.followShown(*this, [this] { refresh_.requestRebuild(); });
    // A control of the shown screen that turns off with the focus (the apps' refresh while they
    // load) would hand it out of the screen: the screen keeps it for its next control.
    keepFocusInScreen_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            if (screen_ != nullptr && old != nullptr && now != nullptr && !old->isEnabled() &&
                screen_->isAncestorOf(old) && !screen_->isAncestorOf(now) &&
                now->window() == window()) {
                focusScreen();
            }
        });
    // After the new phase's first paints and its fade: the build then takes no frame from them.
    prebuildTimer_.setSingleShot(true);
    prebuildTimer_.setInterval(100);
    connect(&prebuildTimer_, &QTimer::timeout, this, &DetailArea::prebuildMap);
}

DetailArea::~DetailArea() {
    disconnect(keepFocusInScreen_);
}

void DetailArea::prebuildMap() {
    if (detailScreen(model_.shown().phase, AppModelTypes::Tool::map) != DetailScreen::map ||
        kept_.contains(DetailScreen::map) || !isVisible()) {
        return;
    }
    // Not while the new phase fades in: the build would stall it.
    if (runningSpring(this, "fade") != nullptr) {
        prebuildTimer_.start();
        return;
    }
    QWidget* map = keptScreen(DetailScreen::map);
    map->setGeometry(rect());
    // One paint off screen lays it out and makes the map's pictures at the size it will show.
    const qreal ratio = devicePixelRatioF();
    QImage canvas(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    map->render(&canvas);
}

QWidget* DetailArea::makeScreen(DetailScreen screen) {
    if (const auto it = screens_.screens.find(screen); it != screens_.screens.end() && it->second) {
        return it->second(model_.model(), this);
    }
    if (screen == DetailScreen::scanning) {
        return new ScanningView(model_.scanState(), screens_.clock, this);
    }
    return makeEmptyView(detailScreenTitle(screen), screenSymbol(screen), this);
}

QWidget* DetailArea::keptScreen(DetailScreen screen) {
    if (const auto it = kept_.find(screen); it != kept_.end()) {
        return it->second;
    }
    QWidget* made = makeScreen(screen);
    stack_->addWidget(made);
    kept_[screen] = made;
    return made;
}

void DetailArea::dropKeptScreens() {
    for (const auto& [screen, widget] : kept_) {
        stack_->removeWidget(widget);
        delete widget;
    }
    kept_.clear();
    screen_ = nullptr;
}

QSize DetailArea::minimumSizeHint() const {
    if (screen_ == nullptr) {
        return {0, 0};
    }
    // What a layout would give the screen at the least: its explicit minimum or its hint, as
    // its size policy says.
    return QWidgetItem(screen_).minimumSize();
}

void DetailArea::buildMapAheadNow() {
    prebuildTimer_.stop();
    prebuildMap();
}

void DetailArea::refreshNow() {
    refresh_.rebuildNow();
}

void DetailArea::refresh() {
    const ModelCommands::Shown shown = model_.shown();
    const AppModelTypes::Phase phase = shown.phase;
    const AppModelTypes::Tool tool = shown.tool;
    // The springs: a new focus settles the glow in 0.6 s, a new phase moves everything in
    // 0.35 s, a new tool in 0.3 s.
    Spring spring{0.3, 1.0};
    if (phase != lastPhase_) {
        spring = {0.35, 1.0};
    }

    const DetailScreen wanted = detailScreen(phase, tool);
    // Only a new phase fades in over the backdrop. A tool's screen is kept and already follows
    // the model, so it is shown whole at once: a fade from the backdrop would show a blank frame
    // first, and one from the old screen would cost a picture of it per switch.
    const bool replacing = screen_ != nullptr && phase != lastPhase_;
    // Screens read the tree of their phase: a new phase builds them again, once each.
    if (phase != lastPhase_) {
        dropKeptScreens();
    }
    if (wanted != current_ || screen_ == nullptr) {
        screen_ = keptScreen(wanted);
        stack_->setCurrentWidget(screen_);
        current_ = wanted;
        updateGeometry();
        // The keyboard goes on in the screen that comes, wherever in the window it was (a
        // welcome card or a Locations row that started a scan, a sidebar row that chose a tool,
        // the scan's Stop): a ring left on a sidebar row would no longer say what Space does.
        // A new window starts there too.
        focusScreen();
    }
    if (replacing) {
        // The new phase's screen fades in over the backdrop while the old one leaves at once: a
        // picture of the old screen would show the emptied counts of a scan over its result.
        // The backdrop's own picture covers the new screen and thins out, so the screen paints
        // as it always does.
        cover_->raise();
        animateSpring(this, "fade", spring, 0.0, 1.0, [this](const QVariant& v) {
            const double shown = std::clamp(v.toDouble(), 0.0, 1.0);
            cover_->setOpacity(1 - shown);
        });
    }

    const FileNode* focus = shown.focus;
    if (focus != glowFocus_) {
        spring = {0.6, 1.0};
    }
    const QColor target = backdropGlow(phase, tool, focus, Theme::accent(palette()));
    if (target != glow_) {
        animateSpring(this, "glow", spring, glow_, target, [this](const QVariant& v) {
            glow_ = v.value<QColor>();
            update();
        });
    }
    if (phase != lastPhase_) {
        prebuildTimer_.start();
    }
    glowFocus_ = focus;
    lastPhase_ = phase;
}

void DetailArea::BackdropCover::setOpacity(double opacity) {
    if (opacity <= 0) {
        hide();
        return;
    }
    if (opacity_ != opacity || isHidden()) {
        opacity_ = opacity;
        show();
        update();
    }
}

void DetailArea::BackdropCover::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setOpacity(opacity_);
    static_cast<DetailArea*>(parentWidget())->paintBackdrop(painter, event->rect());
}

void DetailArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    cover_->setGeometry(rect());
}

void DetailArea::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window that opens (again, from the tray) starts in its screen: left to itself, the
    // window would give the focus to the first sidebar row, whatever tool is chosen.
    if (window()->focusWidget() == nullptr) {
        focusScreen();
    }
}

void DetailArea::focusScreen() {
    focusFirstStop(*screen_);
    QWidget* now = window()->focusWidget();
    focusWaits_ = now == nullptr || !screen_->isAncestorOf(now);
    focusLeftOn_ = now;
    if (focusWaits_) {
        // Whatever the screen shows next is painted through its window.
        window()->installEventFilter(this);
    }
}

bool DetailArea::eventFilter(QObject* watched, QEvent* event) {
    // The window paints what changed: the control the focus waits for may have come.
    if (focusWaits_ && watched == window() && event->type() == QEvent::UpdateRequest) {
        if (window()->focusWidget() == focusLeftOn_) {
            focusScreen();
        } else {
            focusWaits_ = false;
        }
        if (!focusWaits_) {
            window()->removeEventFilter(this);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DetailArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paintBackdrop(painter, event->rect());
}

void DetailArea::paintBackdrop(QPainter& painter, QRect area) {
    // The backdrop is two large gradients; screens that animate (the scanning spinner) repaint
    // small parts every frame, so it is drawn once per size and glow and then only copied.
    backdrop_.draw(painter, area, size(), devicePixelRatioF(), glow_, palette());
}

MainWindow::MainWindow(ModelCommands model, const ShellScreens& screens, WindowList& windows,
                       QWidget* parent)
    : QMainWindow(parent), windows_(windows) {
    setWindowTitle(QStringLiteral("Velmora"));
    setMinimumSize(minimumWindowSize);
    const QScreen* shownOn = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    const QSize size = shownOn != nullptr ? firstWindowSize(shownOn->availableGeometry().size())
                                          : defaultWindowSize;
    resize(size);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(1);
    sidebar_ = new SidebarView(model, screens.cleanupTray, splitter_);
    sidebar_->setMinimumWidth(sidebarMinimumWidth);
    sidebar_->setMaximumWidth(sidebarMaximumWidth);
    detail_ = new DetailArea(model, screens, splitter_);
    splitter_->addWidget(sidebar_);
    splitter_->addWidget(detail_);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({sidebarIdealWidth, size.width() - sidebarIdealWidth});
    // Rows a larger desktop font makes wider than the column widen it where the window has room.
    sidebar_->setOnWidthNeeded([this](int needed) {
        const QList<int> sizes = splitter_->sizes();
        if (sizes.size() != 2) {
            return;
        }
        const int total = sizes[0] + sizes[1];
        const int width = sidebarWidth(needed, sizes[0], total, detail_->minimumSizeHint().width());
        if (width != sizes[0]) {
            splitter_->setSizes({width, total - width});
        }
    });
    setCentralWidget(splitter_);

    windows_.add(this);
}

MainWindow::~MainWindow() = default;

bool MainWindow::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::LayoutRequest && layout() != nullptr) {
        // 1040 points wide at least, and wider while the shown screen needs it (a screen with
        // fixed columns that would overlap otherwise).
        const int needed = std::max(minimumWindowWidth, layout()->minimumSize().width());
        if (minimumWidth() != needed) {
            setMinimumWidth(needed);
        }
    }
    return handled;
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        windows_.activated(this);
    }
}

}  // namespace velmora
