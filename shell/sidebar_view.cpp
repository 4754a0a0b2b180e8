#include "shell/sidebar_view.hpp"

#include <algorithm>
#include <cmath>

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "engine/system/volume_share.hpp"
#include "kit/display_text.hpp"
#include "kit/kept_focus.hpp"
#include "kit/painted_list.hpp"
#include "kit/plain_label.hpp"
#include "kit/ring_gauge.hpp"
#include "kit/slide_in_box.hpp"
#include "kit/symbol_table.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "model/places.hpp"
#include "shell/sidebar_presenter.hpp"
#include "shell/tool_presentation.hpp"

namespace velmora {

namespace {

constexpr int highlightInset = 4;
constexpr int listMargin = 6;
constexpr int iconSide = 26;

QFont badgeFont() {
    return textFont(TextStyle::caption, QFont::Medium);
}

}  // namespace

SidebarRow::SidebarRow(Content content, QWidget* parent)
    : QAbstractButton(parent), content_(std::move(content)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Not Fixed: a fixed height is capped at the hint's one line, and a badge under the title
    // needs two. The list's stretch takes the spare height, so no row grows beyond its lines.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(content_.title);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) {
            // A copy: the action may lead to a refresh that replaces it.
            const std::function<void()> action = action_;
            action();
        }
    });
}

void SidebarRow::setContent(Content content) {
    if (content.title != content_.title) {
        setAccessibleName(content.title);
    }
    // A new badge may stand beside the title where the last one stood under it.
    const bool resized = content.subtitle.isEmpty() != content_.subtitle.isEmpty() ||
                         content.badge != content_.badge;
    content_ = std::move(content);
    if (resized) {
        updateGeometry();
    }
    update();
}

void SidebarRow::setSelected(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        update();
    }
}

double SidebarRow::neededWidth() const {
    // As the row paints at the design's room: its highlight's inset, the icon, the title and the
    // badge beside it.
    return 2 * highlightInset + iconSide +
           sidebarRowWidth({}, QFontMetricsF(font()).horizontalAdvance(content_.title),
                           badgeWidth());
}

std::optional<double> SidebarRow::badgeWidth() const {
    if (!content_.badge) {
        return std::nullopt;
    }
    return QFontMetricsF(badgeFont()).horizontalAdvance(*content_.badge);
}

SidebarRowFit SidebarRow::fit(int rowWidth) const {
    // A row with a second line of its own keeps its badge beside the title.
    return sidebarRowFit(rowWidth - 2 * highlightInset - iconSide,
                         QFontMetricsF(font()).horizontalAdvance(content_.title), badgeWidth(),
                         content_.subtitle.isEmpty());
}

double SidebarRow::titleWidth(const SidebarRowFit& fit) const {
    double right = width() - highlightInset - fit.room.inset;
    if (const std::optional<double> badge = badgeWidth(); badge && !fit.badgeBelow) {
        right -= *badge + fit.room.badgeGap;
    }
    const double left = highlightInset + fit.room.inset + iconSide + fit.room.iconGap;
    return std::max(0.0, right - left);
}

QString SidebarRow::shownTitle() const {
    return shownTitle(fit(width()));
}

QString SidebarRow::shownTitle(const SidebarRowFit& fit) const {
    // Measured once by the fit: the room's sum may miss the title's width by a rounding error.
    return fit.titleWhole
               ? content_.title
               : QFontMetricsF(font()).elidedText(content_.title, Qt::ElideRight, titleWidth(fit));
}

bool SidebarRow::badgeBelow() const {
    return fit(width()).badgeBelow;
}

bool SidebarRow::hasHeightForWidth() const {
    // Only a badge that may move under the title makes the height follow the width.
    return content_.badge.has_value() && content_.subtitle.isEmpty();
}

int SidebarRow::heightForWidth(int width) const {
    // The design's heights, or what the lines need at a larger desktop font, with the room the
    // design leaves around them at its own size for the highlight and the ring.
    constexpr int room = 8;
    double lines = QFontMetricsF(font()).height();
    if (content_.subtitle.isEmpty() && !fit(width).badgeBelow) {
        return std::max(28, static_cast<int>(std::ceil(lines)) + room);
    }
    lines += 2 + QFontMetricsF(secondLineFont()).height();
    return std::max(26 + 2 * 3 + 4, static_cast<int>(std::ceil(lines)) + room);
}

QSize SidebarRow::sizeHint() const {
    // Its height at any width the layout gives it comes from `heightForWidth`; the hint asks for
    // no second line, which would make the list's least height taller than its rows.
    constexpr int wide = 10'000;
    return {200, heightForWidth(wide)};
}

QFont SidebarRow::secondLineFont() const {
    return content_.subtitle.isEmpty() ? badgeFont() : textFont(TextStyle::caption);
}

void SidebarRow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        click();
        event->accept();
        return;
    }
    if (key != Qt::Key_Up && key != Qt::Key_Down) {
        QAbstractButton::keyPressEvent(event);
        return;
    }
    // The rows of this sidebar, top to bottom on screen, wherever their sections put them.
    QWidget* sidebar = parentWidget();
    while (sidebar != nullptr && dynamic_cast<SidebarView*>(sidebar) == nullptr) {
        sidebar = sidebar->parentWidget();
    }
    QList<SidebarRow*> rows =
        (sidebar != nullptr ? sidebar : parentWidget())->findChildren<SidebarRow*>();
    rows.removeIf([](const SidebarRow* row) { return !row->isVisible(); });
    std::sort(rows.begin(), rows.end(), [](const SidebarRow* a, const SidebarRow* b) {
        return a->mapToGlobal(QPoint(0, 0)).y() < b->mapToGlobal(QPoint(0, 0)).y();
    });
    const qsizetype at = rows.indexOf(this);
    const qsizetype next = key == Qt::Key_Up ? at - 1 : at + 1;
    if (at >= 0 && next >= 0 && next < rows.size()) {
        rows[next]->setFocus(Qt::TabFocusReason);
    }
    event->accept();
}

void SidebarRow::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SidebarRow::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SidebarRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(highlightInset, 1, -highlightInset, -1);
    const QPalette& p = palette();
    QColor text = p.color(QPalette::WindowText);
    QColor secondary = Theme::secondary(p);
    QColor symbolColor = Theme::readableAccent(p, 3.0);
    paintRowHighlight(
        painter, area,
        {.selected = selected_, .hovered = hovered_, .pressed = isDown(), .focused = hasFocus()},
        {.radius = 6, .hoverOpacity = 0.06, .pressedOpacity = 0.12, .solidSelection = true}, p);
    if (selected_) {
        // On the selection every text is at full strength: a faded one falls below 4.5:1.
        text = p.color(QPalette::HighlightedText);
        secondary = text;
        symbolColor = text;
    }

    const SidebarRowFit fitted = fit(width());
    const SidebarRowSpacing& room = fitted.room;
    double x = area.left() + room.inset;
    const QRectF icon(x, area.center().y() - iconSide / 2.0, iconSide, iconSide);
    if (content_.ringFraction) {
        RingGauge::paint(painter, icon, *content_.ringFraction, 4, false, p, text);
    } else if (!content_.symbol.empty()) {
        drawSymbol(painter, icon, content_.symbol, 18, symbolColor);
    }
    x = icon.right() + room.iconGap;
    const double right = area.right() - room.inset;

    if (const std::optional<double> badge = badgeWidth(); badge && !fitted.badgeBelow) {
        painter.setFont(badgeFont());
        painter.setPen(secondary);
        painter.drawText(QRectF(right - *badge, area.top(), *badge, area.height()),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, *content_.badge);
    }

    const double textWidth = titleWidth(fitted);
    const QFont titleFont = font();
    const QFontMetricsF titleMetrics(titleFont);
    painter.setFont(titleFont);
    painter.setPen(text);
    const QString title = shownTitle(fitted);
    if (content_.subtitle.isEmpty() && !fitted.badgeBelow) {
        painter.drawText(QRectF(x, area.top(), textWidth, area.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
        return;
    }
    const QFont secondFont = secondLineFont();
    const QFontMetricsF secondMetrics(secondFont);
    const double block = titleMetrics.height() + 2 + secondMetrics.height();
    const double top = area.center().y() - block / 2;
    painter.drawText(QRectF(x, top, textWidth, titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    painter.setFont(secondFont);
    painter.setPen(secondary);
    const double secondTop = top + titleMetrics.height() + 2;
    if (fitted.badgeBelow) {
        painter.drawText(QRectF(x, secondTop, right - x, secondMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, *content_.badge);
        return;
    }
    painter.drawText(QRectF(x, secondTop, textWidth, secondMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     secondMetrics.elidedText(content_.subtitle, Qt::ElideRight, textWidth));
}

SidebarView::SidebarView(ModelCommands model, TrayFactory trayFactory, QWidget* parent)
    : QWidget(parent),
      model_(model),
      places_(model.places()),
      trayFactory_(std::move(trayFactory)),
      refresh_(*this, [this] { rebuild(); }) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* scroll = new QScrollArea(this);
    // Every row takes Tab and scrolls itself into view: the list is no stop of its own, which
    // would show no ring and catch the focus when a change takes the focused control away.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_ = new QWidget(scroll);
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(listMargin, 8, listMargin, 8);
    listLayout_->setSpacing(1);
    scroll->setWidget(list_);
    // A scroll bar stands apart from the rows by itself: the list's margin on its side gives its
    // width back to the rows, which at a large font in a short window keeps a volume's name whole.
    scroll->verticalScrollBar()->installEventFilter(this);
    column->addWidget(scroll, 1);

    trayBox_ = new SlideInBox(SlideEdge::bottom, this);
    trayHost_ = new QWidget;
    auto* trayLayout = new QVBoxLayout(trayHost_);
    trayLayout->setContentsMargins(10, 10, 10, 10);
    trayBox_->setContent(trayHost_);
    trayBox_->setSlidOut([this] {
        // Gone once it is out of sight, unless it was wanted back meanwhile.
        if (!trayBox_->isIn()) {
            delete tray_;
            tray_ = nullptr;
        }
    });
    column->addWidget(trayBox_);

    rows_ = std::make_unique<KeyedRows>(listLayout_);
    listLayout_->addStretch(1);
    model_.followTools(*this, [this] { refresh_.requestRebuild(); });
    refresh_.followRebuild(&places_, &Places::volumesChanged, &Places::recentsChanged);
    rebuild();
}

// A row that goes (a forgotten location, a tool while scanning) hands the focus on: the refresh
// keeps the keyboard's place.
void SidebarView::rebuildNow() {
    refresh_.rebuildNow();
}

SidebarRow* SidebarView::addRow(const QString& key, SidebarRow::Content content,
                                const std::function<void(SidebarRow&)>& made) {
    auto* row = rows_->row<SidebarRow>(key, [&] {
        auto* fresh = new SidebarRow(content, list_);
        if (made) {
            made(*fresh);
        }
        return fresh;
    });
    row->setContent(std::move(content));
    return row;
}

void SidebarView::showForgetMenu(SidebarRow* row, const std::string& path, QPoint at) {
    // Not run in a loop of its own: a refresh may remove the row while the menu is open, and the
    // menu, the row's child, then simply goes with it.
    auto* menu = new QMenu(row);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* forget = menu->addAction(menuSafe(uiText("Forget")));
    connect(forget, &QAction::triggered, this, [this, path] { places_.forget(path); });
    menu->popup(row->mapToGlobal(at));
}

void SidebarView::rebuild() {
    int placed = 0;  // the first header sits at the top edge
    const auto header = [&](const QString& key, const QString& text) {
        auto* label = rows_->row<QLabel>(QStringLiteral("header:") + key, [this] {
            QLabel* made = plainLabel({}, textFont(TextStyle::subheadline, QFont::DemiBold), list_);
            made->setObjectName(QStringLiteral("sectionHeader"));
            setTextColor(made, Theme::secondary(made->palette()));
            // A root name is one line; a long one is cut rather than widening the column.
            made->setMinimumWidth(1);
            made->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            return made;
        });
        label->setText(text);
        label->setContentsMargins(10, placed == 0 ? 0 : 12, 10, 4);
        ++placed;
    };
    const auto row = [&](const QString& key, SidebarRow::Content content,
                         const std::function<void(SidebarRow&)>& made = {}) {
        ++placed;
        return addRow(key, std::move(content), made);
    };

    if (const auto section = model_.toolsSection()) {
        header(QStringLiteral("tools"), section->header);
        const BadgeInputs inputs = model_.badgeInputs();
        const auto selection = model_.selectedTool();
        for (const AppModelTypes::Tool tool : section->tools) {
            SidebarRow* made =
                row(QStringLiteral("tool:%1").arg(static_cast<int>(tool)), {toolSymbol(tool),
                                                                            std::nullopt,
                                                                            toolTitle(tool),
                                                                            {},
                                                                            toolBadge(tool, inputs),
                                                                            true});
            made->setSelected(selection == tool);
            made->setAction([this, tool] { model_.chooseTool(tool); });
        }
    }

    header(QStringLiteral("locations"), uiText("Locations"));
    for (const VolumeInfo& volume : places_.locations()) {
        SidebarRow* made = row(QStringLiteral("volume:") + QString::fromStdString(volume.url),
                               {{},
                                usedShare(volume),
                                displayLine(volume.name),
                                volumeFreeText(volume.available),
                                std::nullopt,
                                false});
        made->setToolTip(plainToolTip(displayLine(volume.url)));
        made->setAction([this, url = volume.url] { model_.scanVolume(url); });
    }
    SidebarRow* choose =
        row(QStringLiteral("choose"),
            {"folder.badge.plus", std::nullopt, uiText("Choose Folder…"), {}, std::nullopt, false});
    choose->setAction([this] { model_.chooseAndScan(); });

    if (!places_.recents().empty()) {
        header(QStringLiteral("recent"), uiText("Recent"));
        for (const SavedLocation& location : places_.recents()) {
            const QString key = QStringLiteral("recent:") + QString::fromStdString(location.path);
            // The Forget menu is wired once, when the row is made: the row's key is its path.
            const auto forgettable = [this, path = location.path](SidebarRow& fresh) {
                fresh.setContextMenuPolicy(Qt::CustomContextMenu);
                connect(&fresh, &QWidget::customContextMenuRequested, this,
                        [this, target = &fresh, path](const QPoint& at) {
                            showForgetMenu(target, path, at);
                        });
            };
            SidebarRow* made = row(key,
                                   {"clock.arrow.circlepath",
                                    std::nullopt,
                                    displayLine(location.name),
                                    {},
                                    std::nullopt,
                                    false},
                                   forgettable);
            made->setToolTip(plainToolTip(displayLine(location.path)));
            made->setAction([this, location] { model_.scanSavedLocation(location); });
        }
    }
    rows_->finish();
    updateTray();
    if (widthNeeded_) {
        widthNeeded_(neededWidth());
    }
}

bool SidebarView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        QMargins margins = listLayout_->contentsMargins();
        margins.setRight(event->type() == QEvent::Show ? 0 : listMargin);
        listLayout_->setContentsMargins(margins);
    }
    return QWidget::eventFilter(watched, event);
}

int SidebarView::neededWidth() const {
    double widest = 0;
    for (const SidebarRow* row : rows()) {
        widest = std::max(widest, row->neededWidth());
    }
    // What lies around a row: the list's margins and, when the list scrolls, its scroll bar.
    const QMargins margins = listLayout_->contentsMargins();
    int around = margins.left() + margins.right();
    if (auto* scroll = qobject_cast<const QScrollArea*>(list_->parentWidget()->parentWidget());
        scroll != nullptr && scroll->verticalScrollBar()->isVisible()) {
        around += scroll->verticalScrollBar()->width();
    }
    return static_cast<int>(std::ceil(widest)) + around;
}

void SidebarView::updateTray() {
    const bool wanted = model_.isScanDone() && trayFactory_;
    if (wanted == trayBox_->isIn() && (tray_ != nullptr) == wanted) {
        return;
    }
    if (wanted && tray_ == nullptr) {
        tray_ = trayFactory_(model_.model(), trayHost_);
        trayHost_->layout()->addWidget(tray_);
    }
    if (!isVisible()) {
        trayBox_->place(wanted);  // a window opens with its column as it is
        return;
    }
    // The column moves with a phase change: the tray comes in from the bottom edge and leaves
    // by it, fading.
    trayBox_->slide(wanted, Spring{0.5, 1.0});
}

std::vector<SidebarRow*> SidebarView::rows() const {
    std::vector<SidebarRow*> result;
    for (int i = 0; i < listLayout_->count(); ++i) {
        if (auto* row = qobject_cast<SidebarRow*>(listLayout_->itemAt(i)->widget())) {
            result.push_back(row);
        }
    }
    return result;
}

QStringList SidebarView::sectionHeaders() const {
    QStringList headers;
    for (int i = 0; i < listLayout_->count(); ++i) {
        if (auto* label = qobject_cast<QLabel*>(listLayout_->itemAt(i)->widget())) {
            headers << label->text();
        }
    }
    return headers;
}

}  // namespace velmora
