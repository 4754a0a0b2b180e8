#include "map/map_toolbar.hpp"

#include <QActionGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/display_text.hpp"
#include "kit/plain_label.hpp"
#include "kit/symbol_table.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "map/map_header_presenter.hpp"
#include "map/segmented_picker.hpp"
#include "model/map_state.hpp"
#include "model/scan_state.hpp"
#include "model/tree_searches.hpp"

namespace velmora {
namespace {

QToolButton* toolButton(const QString& title, std::string_view symbol, const QString& help,
                        QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(menuSafe(title));
    button->setIcon(symbolIcon(symbol, 18, Theme::primary(parent->palette())));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setToolTip(plainToolTip(help));
    button->setAutoRaise(true);
    return button;
}

int visualizationIndex(MapState::Visualization visualization) {
    switch (visualization) {
        case MapState::Visualization::sunburst:
            return 0;
        case MapState::Visualization::treemap:
            return 1;
        case MapState::Visualization::orbit:
            break;
    }
    return 2;
}

}  // namespace

MapToolbar::MapToolbar(MapParts parts, QWidget* parent) : QToolBar(parent), parts_(parts) {
    setObjectName(QStringLiteral("mapToolbar"));
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    toggleViewAction()->setVisible(false);

    back_ =
        toolButton(uiText("Back"), "chevron.backward", uiText("Go to the enclosing folder"), this);
    back_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(back_, &QToolButton::clicked, this, [this] { parts_.map.zoomOut(); });
    addWidget(back_);

    auto* titles = new QWidget(this);
    auto* titleColumn = new QVBoxLayout(titles);
    titleColumn->setContentsMargins(8, 0, 8, 0);
    titleColumn->setSpacing(0);
    title_ = plainLabel({}, textFont(TextStyle::headline), titles);
    subtitle_ = plainLabel({}, textFont(TextStyle::caption), titles);
    setTextColor(subtitle_, Theme::secondary(palette()));
    titleColumn->addWidget(title_);
    titleColumn->addWidget(subtitle_);
    addWidget(titles);

    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(spacer);

    views_ = new SegmentedPicker({{uiText("Rings"), "circle.circle"},
                                  {uiText("Blocks"), "square.grid.2x2"},
                                  {uiText("Orbit"), "atom"}},
                                 this);
    views_->setToolTip(plainToolTip(uiText("Show the map as rings, blocks or an orbit")));
    views_->setOnChoose([this](int index) {
        parts_.map.setVisualization(
            AppModelTypes::allVisualizations.at(static_cast<std::size_t>(index)));
    });
    addWidget(views_);

    colors_ = toolButton(uiText("Colors"), "paintpalette",
                         uiText("Color the map by file type or by folder"), this);
    auto* menu = new QMenu(colors_);
    auto* group = new QActionGroup(menu);
    byFolder_ = menu->addAction(uiText("By Folder"));
    byKind_ = menu->addAction(uiText("By Type"));
    for (QAction* action : {byFolder_, byKind_}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    connect(byFolder_, &QAction::triggered, this,
            [this] { parts_.map.setColorMode(MapState::ColorMode::byFolder); });
    connect(byKind_, &QAction::triggered, this,
            [this] { parts_.map.setColorMode(MapState::ColorMode::byKind); });
    // Popped up rather than run by the button, which would run it in an event loop of its own
    // while the model goes on changing under it.
    connect(colors_, &QToolButton::clicked, menu,
            [this, menu] { menu->popup(colors_->mapToGlobal(QPoint(0, colors_->height()))); });
    addWidget(colors_);

    scanAgain_ = toolButton(uiText("Scan Again"), "arrow.clockwise",
                            uiText("Scan this location again"), this);
    connect(scanAgain_, &QToolButton::clicked, this, [this] {
        // Straight to a new scan of the same place, without the access gate.
        if (const FileNode* root = parts_.scan.root()) {
            parts_.actions.startScan(root->url());
        }
    });
    addWidget(scanAgain_);

    search_ = new QLineEdit(this);
    search_->setPlaceholderText(uiText("Search files"));
    search_->setClearButtonEnabled(true);
    search_->addAction(symbolIcon("magnifyingglass", 16, Theme::secondary(palette())),
                       QLineEdit::LeadingPosition);
    search_->setFixedWidth(220);
    search_->setText(parts_.searches.searchText());
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Only a real edit searches: the model's own text coming back here is no change.
        if (text != parts_.searches.searchText()) {
            parts_.actions.search(text);
        }
    });
    addWidget(search_);

    refresh_.followRebuild(&parts_.scan, &ScanState::rootChanged, &ScanState::progressChanged,
                           &ScanState::scanDurationChanged);
    // A removal from the tree changes the root's size with its layout.
    refresh_.followRebuild(&parts_.map, &MapState::focusChanged, &MapState::layoutVersionChanged,
                           &MapState::visualizationChanged, &MapState::colorModeChanged);
    refresh_.followRebuild(&parts_.searches, &TreeSearches::searchTextChanged);
    refresh();
}

void MapToolbar::refresh() {
    refresh_.rebuildNow();
}

void MapToolbar::rebuild() {
    const FileNode* root = parts_.scan.root();
    back_->setEnabled(canGoBack(parts_.map.focus()));
    title_->setText(mapTitle(root));
    subtitle_->setText(
        mapSubtitle(root, parts_.scan.progress().files, parts_.scan.scanDuration(), QLocale()));
    subtitle_->setVisible(root != nullptr);
    views_->setCurrent(visualizationIndex(parts_.map.visualization()));
    byFolder_->setChecked(parts_.map.colorMode() == MapState::ColorMode::byFolder);
    byKind_->setChecked(parts_.map.colorMode() == MapState::ColorMode::byKind);
    if (search_->text() != parts_.searches.searchText()) {
        search_->setText(parts_.searches.searchText());
    }
}

QString MapToolbar::titleText() const {
    return title_->text();
}

QString MapToolbar::subtitleText() const {
    return subtitle_->isHidden() ? QString() : subtitle_->text();
}

}  // namespace velmora
