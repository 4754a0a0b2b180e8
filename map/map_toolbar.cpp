/*
 * Builds the map's toolbar and keeps it in step with the model. Clicks and edits go out through
 * `parts_.map` and `parts_.actions`; the model's signals come back through `refresh_`, and
 * `rebuild` then reads the state afresh into the widgets. Rebuilds, resizes and font or style
 * changes end in `fitToWidth`, which measures the parts, lets `mapToolbarFit` share out the row
 * and applies its answer. The full title and subtitle are kept beside the labels, since the labels
 * may hold a shortened form.
 */
#include "map/map_toolbar.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QActionGroup>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/display_text.hpp"
#include "kit/focus_ring.hpp"
#include "kit/plain_label.hpp"
#include "kit/symbol_table.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "map/map_header_presenter.hpp"
#include "map/map_toolbar_presenter.hpp"
#include "map/segmented_picker.hpp"
#include "model/map_state.hpp"
#include "model/scan_state.hpp"
#include "model/tree_searches.hpp"

namespace velmora {
namespace {

// The style set here is a starting point: the constructor makes the back button icon-only, and
// `fitToWidth` switches the other two as room allows.
QToolButton* toolButton(const QString& title, std::string_view symbol, const QString& help,
                        QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(menuSafe(title));
    button->setIcon(symbolIcon(symbol, 18, Theme::primary(parent->palette())));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setToolTip(plainToolTip(help));
    button->setAutoRaise(true);
    ringOnFocus(*button);
    return button;
}

// Used both for the column's margins and in `fitToWidth`, so the measured title width matches the
// laid-out one.
constexpr int titleMargin = 8;
constexpr int searchWidth = 220;
// Kept free at the row's end, so a rounding in the widgets' own measures cannot push the last
// control behind the extension button.
constexpr int contentSlack = 2;

// A tool button's width with its text beside its symbol, and with its symbol alone.
std::pair<int, int> buttonWidths(QToolButton* button) {
    // A size hint follows the button's current style, so each style is set, measured and then
    // undone.
    const Qt::ToolButtonStyle shown = button->toolButtonStyle();
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const int full = button->sizeHint().width();
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const int compact = button->sizeHint().width();
    button->setToolButtonStyle(shown);
    return {full, compact};
}

// The index must agree with the order of the picker's entries in the constructor, and with
// `allVisualizations`, which turns a chosen index back into a view.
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
    // Unlike `NoContextMenu`, this does not pass the request on to the parent, so the main
    // window's own toolbar menu does not open from here.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // A main window lists this action in its toolbar menu; hidden, it offers no way to switch the
    // toolbar off there.
    toggleViewAction()->setVisible(false);

    back_ =
        toolButton(uiText("Back"), "chevron.backward", uiText("Go to the enclosing folder"), this);
    back_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(back_, &QToolButton::clicked, this, [this] { parts_.map.zoomOut(); });
    addWidget(back_);

    titles_ = new QWidget(this);
    auto* titleColumn = new QVBoxLayout(titles_);
    titleColumn->setContentsMargins(titleMargin, 0, titleMargin, 0);
    titleColumn->setSpacing(0);
    title_ = plainLabel({}, textFont(TextStyle::headline), titles_);
    subtitle_ = plainLabel({}, textFont(TextStyle::caption), titles_);
    setTextColor(subtitle_, Theme::secondary(palette()));
    titleColumn->addWidget(title_);
    titleColumn->addWidget(subtitle_);
    addWidget(titles_);

    // Takes up the free width, which pushes the picker and what follows it to the row's far end.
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
    // The group is exclusive by default, so checking one colour mode unchecks the other.
    auto* group = new QActionGroup(menu);
    byFolder_ = menu->addAction(uiText("By Folder"));
    byKind_ = menu->addAction(uiText("By Type"));
    for (QAction* action : {byFolder_, byKind_}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    // `triggered` comes from the user's choice and not from `setChecked`, so the check marks set
    // in `rebuild` do not write back to the model.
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
            // With no root a click does nothing.
            parts_.actions.startScan(root->url());
        }
    });
    addWidget(scanAgain_);

    search_ = new QLineEdit(this);
    search_->setPlaceholderText(uiText("Search files"));
    search_->setClearButtonEnabled(true);
    search_->addAction(symbolIcon("magnifyingglass", 16, Theme::secondary(palette())),
                       QLineEdit::LeadingPosition);
    search_->setFixedWidth(searchWidth);
    ringOnFocus(*search_);
    // Set before the connection below, so the initial text starts no search.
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
    // Fills the widgets from the present state, without waiting for a first signal.
    refresh();
}

void MapToolbar::refresh() {
    refresh_.rebuildNow();
}

void MapToolbar::rebuild() {
    const FileNode* root = parts_.scan.root();
    back_->setEnabled(canGoBack(parts_.map.focus()));
    fullTitle_ = mapTitle(root);
    fullSubtitle_ =
        mapSubtitle(root, parts_.scan.progress().files, parts_.scan.scanDuration(), QLocale());
    title_->setText(fullTitle_);
    subtitle_->setText(fullSubtitle_);
    // Has to come before `fitToWidth`, which leaves a hidden subtitle out of the title's width.
    subtitle_->setVisible(root != nullptr);
    views_->setCurrent(visualizationIndex(parts_.map.visualization()));
    byFolder_->setChecked(parts_.map.colorMode() == MapState::ColorMode::byFolder);
    byKind_->setChecked(parts_.map.colorMode() == MapState::ColorMode::byKind);
    // Setting equal text again would move the cursor to the end while the user types. When the
    // text does differ, `textChanged` fires, but its handler finds it equal to the model's and
    // stops.
    if (search_->text() != parts_.searches.searchText()) {
        search_->setText(parts_.searches.searchText());
    }
    fitToWidth();
}

void MapToolbar::resizeEvent(QResizeEvent* event) {
    QToolBar::resizeEvent(event);
    fitToWidth();
}

void MapToolbar::changeEvent(QEvent* event) {
    QToolBar::changeEvent(event);
    // Either change alters the measured widths without necessarily resizing the toolbar.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        fitToWidth();
    }
}

void MapToolbar::fitToWidth() {
    if (layout() == nullptr || width() <= 0) {
        return;
    }
    const QFontMetricsF titleMetrics(title_->font());
    const QFontMetricsF subtitleMetrics(subtitle_->font());
    // `isHidden` rather than `isVisible`: the latter is also false while a parent is not shown,
    // which would drop a subtitle that is still wanted.
    const double titleText =
        std::max(titleMetrics.horizontalAdvance(fullTitle_),
                 subtitle_->isHidden() ? 0.0 : subtitleMetrics.horizontalAdvance(fullSubtitle_));
    const auto [colorsFull, colorsCompact] = buttonWidths(colors_);
    const auto [scanFull, scanCompact] = buttonWidths(scanAgain_);
    const QFontMetricsF searchMetrics(search_->font());

    // Current sizes are subtracted from a row hint that includes them, so the compact state of the
    // moment cancels out. A row of 900 with titles 200, picker 180, buttons 80 and 100 and search
    // 220 leaves 120 fixed.
    MapToolbarMeasures measures;
    // What the parts ask for now, taken from the whole row, leaves what never gives way.
    measures.fixed = layout()->sizeHint().width() - titles_->sizeHint().width() -
                     views_->sizeHint().width() - colors_->sizeHint().width() -
                     scanAgain_->sizeHint().width() - search_->minimumWidth();
    // The column's margins, and a point for the labels' rounding.
    const double titleExtra = 2 * titleMargin + 1;
    // A text 120.3 wide becomes 121, plus 17 for the extra: 138.
    measures.title = std::ceil(titleText) + titleExtra;
    // Room for about ten characters, but no more than the full title needs: at an average width of
    // 6 the least is 77, while a text 30 wide asks for just 47.
    measures.titleMinimum =
        std::min(measures.title, titleExtra + 10 * subtitleMetrics.averageCharWidth());
    measures.picker = views_->naturalWidth(false);
    measures.pickerCompact = views_->naturalWidth(true);
    // The two buttons are summed because they turn compact together.
    measures.buttons = colorsFull + scanFull;
    measures.buttonsCompact = colorsCompact + scanCompact;
    // Also caps the minimum below: a placeholder 80 wide in a font 16 high needs 80 + 32 + 24 =
    // 136, while a need of 250 is held to 220.
    measures.search = searchWidth;
    // The placeholder stays whole between the search symbol and the clear button.
    measures.searchMinimum =
        std::min<double>(searchWidth, searchMetrics.horizontalAdvance(search_->placeholderText()) +
                                          2 * searchMetrics.height() + 24);
    const MapToolbarFit fit = mapToolbarFit(width() - contentSlack, measures);

    const Qt::ToolButtonStyle buttonStyle =
        fit.compactButtons ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon;
    colors_->setToolButtonStyle(buttonStyle);
    scanAgain_->setToolButtonStyle(buttonStyle);
    views_->setCompact(fit.compactPicker);
    // Rounded down, so the field does not exceed its share.
    const int search = static_cast<int>(std::floor(fit.searchWidth));
    if (search_->minimumWidth() != search) {
        search_->setFixedWidth(search);
    }
    // The labels get the granted width less the margins and rounding point added above.
    showTitles(fit.titleWidth - titleExtra);
}

// The title is cut in the middle, keeping both ends of the name; the subtitle loses its end.
// Labels already showing the right text are left alone, which spares a new layout.
void MapToolbar::showTitles(double width) {
    const QFontMetricsF titleMetrics(title_->font());
    const QFontMetricsF subtitleMetrics(subtitle_->font());
    const QString title = titleMetrics.elidedText(fullTitle_, Qt::ElideMiddle, width);
    const QString subtitle = subtitleMetrics.elidedText(fullSubtitle_, Qt::ElideRight, width);
    if (title_->text() != title) {
        title_->setText(title);
    }
    if (subtitle_->text() != subtitle) {
        subtitle_->setText(subtitle);
    }
}

// The whole title, even where the label shows it shortened.
QString MapToolbar::titleText() const {
    return fullTitle_;
}

QString MapToolbar::subtitleText() const {
    // Empty while there is no root, since `rebuild` hides the subtitle then.
    return subtitle_->isHidden() ? QString() : fullSubtitle_;
}

}  // namespace velmora
