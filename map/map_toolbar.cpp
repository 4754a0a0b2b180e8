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
#include "map/map_host.hpp"
#include "map/segmented_picker.hpp"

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

int visualizationIndex(MapHost::Visualization visualization) {
    switch (visualization) {
        case MapHost::Visualization::sunburst:
            return 0;
        case MapHost::Visualization::treemap:
            return 1;
        case MapHost::Visualization::orbit:
            break;
    }
    return 2;
}

}  // namespace

MapToolbar::MapToolbar(MapHost& model, QWidget* parent) : QToolBar(parent), model_(model) {
    setObjectName(QStringLiteral("mapToolbar"));
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    toggleViewAction()->setVisible(false);

    back_ =
        toolButton(uiText("Back"), "chevron.backward", uiText("Go to the enclosing folder"), this);
    back_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(back_, &QToolButton::clicked, this, [this] { model_.zoomOut(); });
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
        model_.setVisualization(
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
            [this] { model_.setColorMode(MapHost::ColorMode::byFolder); });
    connect(byKind_, &QAction::triggered, this,
            [this] { model_.setColorMode(MapHost::ColorMode::byKind); });
    // Popped up rather than run by the button, which would run it in an event loop of its own
    // while the model goes on changing under it.
    connect(colors_, &QToolButton::clicked, menu,
            [this, menu] { menu->popup(colors_->mapToGlobal(QPoint(0, colors_->height()))); });
    addWidget(colors_);

    scanAgain_ = toolButton(uiText("Scan Again"), "arrow.clockwise",
                            uiText("Scan this location again"), this);
    connect(scanAgain_, &QToolButton::clicked, this, [this] {
        // Straight to a new scan of the same place, without the access gate.
        if (const FileNode* root = model_.root()) {
            model_.startScan(root->url());
        }
    });
    addWidget(scanAgain_);

    search_ = new QLineEdit(this);
    search_->setPlaceholderText(uiText("Search files"));
    search_->setClearButtonEnabled(true);
    search_->addAction(symbolIcon("magnifyingglass", 16, Theme::secondary(palette())),
                       QLineEdit::LeadingPosition);
    search_->setFixedWidth(220);
    search_->setText(model_.searchText());
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Only a real edit searches: the model's own text coming back here is no change.
        if (text != model_.searchText()) {
            model_.setSearchText(text);
            model_.runSearch();
        }
    });
    addWidget(search_);

    for (const auto signal :
         // A removal from the tree changes the root's size with its layout.
         {&MapHost::rootChanged, &MapHost::focusChanged, &MapHost::layoutVersionChanged,
          &MapHost::visualizationChanged, &MapHost::colorModeChanged, &MapHost::searchTextChanged,
          &MapHost::progressChanged, &MapHost::scanDurationChanged}) {
        refresh_.follow(&model_, signal);
    }
    refresh();
}

void MapToolbar::refresh() {
    refresh_.cancel();
    const FileNode* root = model_.root();
    back_->setEnabled(canGoBack(model_.focus()));
    title_->setText(mapTitle(root));
    subtitle_->setText(
        mapSubtitle(root, model_.progress().files, model_.scanDuration(), QLocale()));
    subtitle_->setVisible(root != nullptr);
    views_->setCurrent(visualizationIndex(model_.visualization()));
    byFolder_->setChecked(model_.colorMode() == MapHost::ColorMode::byFolder);
    byKind_->setChecked(model_.colorMode() == MapHost::ColorMode::byKind);
    if (search_->text() != model_.searchText()) {
        search_->setText(model_.searchText());
    }
}

QString MapToolbar::titleText() const {
    return title_->text();
}

QString MapToolbar::subtitleText() const {
    return subtitle_->isHidden() ? QString() : subtitle_->text();
}

}  // namespace velmora
