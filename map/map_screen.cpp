#include "map/map_screen.hpp"

#include <algorithm>

#include <QFrame>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "map/denied_banner.hpp"
#include "map/hover_card.hpp"
#include "map/item_list_presenter.hpp"
#include "map/item_list_view.hpp"
#include "map/kind_legend.hpp"
#include "map/map_header.hpp"
#include "map/map_header_presenter.hpp"
#include "map/map_host.hpp"
#include "map/map_toolbar.hpp"
#include "map/orbit_view.hpp"
#include "map/sunburst_view.hpp"
#include "map/treemap_view.hpp"

namespace velmora {

MapScreen::MapScreen(MapHost& model, std::shared_ptr<ItemMenu> itemMenu, Clock clock,
                     QWidget* parent)
    : QWidget(parent), model_(model), itemMenu_(std::move(itemMenu)), clock_(std::move(clock)) {
    setObjectName(QStringLiteral("mapScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Shown on its own (tests) the toolbar heads the screen; in a main window it moves there.
    toolbar_ = new MapToolbar(model, this);
    outer->addWidget(toolbar_);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    outer->addLayout(row, 1);

    mapColumn_ = new QWidget(this);
    mapColumn_->setMinimumWidth(mapColumnMinimumWidth);
    auto* column = new QVBoxLayout(mapColumn_);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    header_ = new MapHeader(model, mapColumn_);
    column->addWidget(header_);
    legend_ = new KindLegend(model, mapColumn_);
    column->addWidget(legend_);
    mapArea_ = new QWidget(mapColumn_);
    mapArea_->setObjectName(QStringLiteral("mapArea"));
    mapArea_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    mapArea_->installEventFilter(this);
    column->addWidget(mapArea_, 1);
    row->addWidget(mapColumn_, 1);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedWidth(1);
    QPalette line = divider->palette();
    line.setColor(QPalette::WindowText, Theme::primary(palette(), 0.12));
    divider->setPalette(line);
    row->addWidget(divider);

    list_ = new ItemListView(model, this);
    list_->setItemMenu(itemMenu_);
    list_->setMinimumWidth(listWidth);
    list_->setMaximumWidth(listWidth);
    fontScale_ = fontScale(font());
    row->addWidget(list_);

    card_ = new HoverCard(model, mapArea_);

    connect(&model_, &MapHost::visualizationChanged, this, &MapScreen::showVisualization);
    connect(&model_, &MapHost::deniedFoldersChanged, this, &MapScreen::followDenied);
    connect(&model_, &MapHost::rootChanged, this, [this] {
        if (auto* main = qobject_cast<QMainWindow*>(hostWindow_.data()); main && isVisible()) {
            main->setWindowTitle(mapTitle(model_.root()));
        }
    });
    showVisualization();
    followDenied();
}

MapScreen::~MapScreen() {
    // While the window itself is being destroyed it is no QMainWindow any more, and it takes the
    // toolbar with it; otherwise the toolbar and the title leave with the screen.
    if (auto* main = qobject_cast<QMainWindow*>(hostWindow_.data())) {
        delete toolbar_;
        main->setWindowTitle(QStringLiteral("Velmora"));
    }
}

void MapScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeToolbar();
    if (auto* main = qobject_cast<QMainWindow*>(hostWindow_.data())) {
        toolbar_->show();
        main->setWindowTitle(mapTitle(model_.root()));
    }
}

void MapScreen::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The window keeps this screen while another one is shown: the toolbar and the title go
    // with it. A minimised window hides it too, spontaneously, and keeps both.
    if (auto* main = qobject_cast<QMainWindow*>(hostWindow_.data());
        main && !event->spontaneous()) {
        toolbar_->hide();
        main->setWindowTitle(QStringLiteral("Velmora"));
    }
}

void MapScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitList();
}

void MapScreen::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fontScale_ = fontScale(font());
        fitList();
    }
}

void MapScreen::fitList() {
    // A larger desktop font widens the list where the screen has room, so names keep theirs.
    // The list may still shrink to its design width, and the map column gives up the rest, so
    // the window can always be made as small as at the design size.
    const int wanted = itemListWidth(fontScale_, width());
    const int columnWidth = wanted > listWidth
                                ? std::max(mapColumnMinimumWidth, width() - 1 - wanted)
                                : QWIDGETSIZE_MAX;
    if (list_->maximumWidth() != wanted || mapColumn_->maximumWidth() != columnWidth) {
        list_->setMaximumWidth(wanted);
        mapColumn_->setMaximumWidth(columnWidth);
    }
}

void MapScreen::placeToolbar() {
    if (toolbarPlaced_) {
        return;
    }
    toolbarPlaced_ = true;
    // The main window that holds this screen, also where it is itself embedded in another window.
    for (QWidget* above = parentWidget(); above != nullptr; above = above->parentWidget()) {
        if (auto* main = qobject_cast<QMainWindow*>(above)) {
            hostWindow_ = main;
            main->addToolBar(Qt::TopToolBarArea, toolbar_);
            return;
        }
    }
}

void MapScreen::showVisualization() {
    // Each view starts afresh (its reveal, its layout cache): the old one goes.
    delete view_;
    switch (model_.visualization()) {
        case MapHost::Visualization::sunburst:
            view_ = new SunburstView(model_, mapArea_);
            break;
        case MapHost::Visualization::treemap:
            view_ = new TreemapView(model_, mapArea_);
            break;
        case MapHost::Visualization::orbit:
            view_ = new OrbitView(model_, clock_, mapArea_);
            break;
    }
    view_->setItemMenu(itemMenu_);
    view_->setGeometry(mapArea_->rect());
    view_->show();
    card_->setKeepClear(view_->centerArea());
    card_->raise();
}

void MapScreen::followDenied() {
    const std::int64_t denied = model_.deniedFolders();
    if (denied >= 1) {
        if (banner_ == nullptr) {
            banner_ = new DeniedBanner(model_, denied, model_.deniedOwnFolders(), mapColumn_);
            static_cast<QVBoxLayout*>(mapColumn_->layout())->addWidget(banner_);
        }
        banner_->setCount(denied, model_.deniedOwnFolders());
    } else {
        delete banner_;
        banner_ = nullptr;
    }
}

bool MapScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mapArea_ && event->type() == QEvent::Resize && view_ != nullptr) {
        view_->setGeometry(mapArea_->rect());
        card_->setKeepClear(view_->centerArea());
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace velmora
