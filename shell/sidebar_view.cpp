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
#include "shell/model_commands.hpp"
#include "shell/sidebar_presenter.hpp"
#include "shell/tool_presentation.hpp"

namespace velmora {

namespace {

constexpr int rowInset = 8;
constexpr int iconSide = 26;
constexpr int iconGap = 10;

}  // namespace

SidebarRow::SidebarRow(Content content, QWidget* parent)
    : QAbstractButton(parent), content_(std::move(content)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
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
    const bool resized = content.subtitle.isEmpty() != content_.subtitle.isEmpty();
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
    // As the row paints: its highlight's inset, the icon and the title, then the badge.
    double width = 2 * (4 + rowInset) + iconSide + iconGap +
                   QFontMetricsF(font()).horizontalAdvance(content_.title);
    if (content_.badge) {
        const QFontMetricsF badge(textFont(TextStyle::caption, QFont::Medium));
        width += 8 + badge.horizontalAdvance(*content_.badge);
    }
    return width;
}

QSize SidebarRow::sizeHint() const {
    // The design's heights, or what the lines need at a larger desktop font, with the room the
    // design leaves around them at its own size for the highlight and the ring.
    constexpr int room = 8;
    double lines = QFontMetricsF(font()).height();
    if (content_.subtitle.isEmpty()) {
        return {200, std::max(28, static_cast<int>(std::ceil(lines)) + room)};
    }
    lines += 2 + QFontMetricsF(textFont(TextStyle::caption)).height();
    return {200, std::max(26 + 2 * 3 + 4, static_cast<int>(std::ceil(lines)) + room)};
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
    const QRectF area = QRectF(rect()).adjusted(4, 1, -4, -1);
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

    double x = area.left() + rowInset;
    const QRectF icon(x, area.center().y() - iconSide / 2.0, iconSide, iconSide);
    if (content_.ringFraction) {
        RingGauge::paint(painter, icon, *content_.ringFraction, 4, false, p, text);
    } else if (!content_.symbol.empty()) {
        drawSymbol(painter, icon, content_.symbol, 18, symbolColor);
    }
    x = icon.right() + iconGap;

    double right = area.right() - rowInset;
    if (content_.badge) {
        QFont badgeFont = textFont(TextStyle::caption, QFont::Medium);
        painter.setFont(badgeFont);
        const double width = QFontMetricsF(badgeFont).horizontalAdvance(*content_.badge);
        painter.setPen(secondary);
        painter.drawText(QRectF(right - width, area.top(), width, area.height()),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, *content_.badge);
        right -= width + 8;
    }

    const double textWidth = std::max(0.0, right - x);
    const QFont titleFont = font();
    const QFontMetricsF titleMetrics(titleFont);
    painter.setFont(titleFont);
    painter.setPen(text);
    const QString title = titleMetrics.elidedText(content_.title, Qt::ElideRight, textWidth);
    if (content_.subtitle.isEmpty()) {
        painter.drawText(QRectF(x, area.top(), textWidth, area.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
        return;
    }
    const QFont captionFont = textFont(TextStyle::caption);
    const QFontMetricsF captionMetrics(captionFont);
    const double block = titleMetrics.height() + 2 + captionMetrics.height();
    const double top = area.center().y() - block / 2;
    painter.drawText(QRectF(x, top, textWidth, titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    painter.setFont(captionFont);
    painter.setPen(secondary);
    painter.drawText(QRectF(x, top + titleMetrics.height() + 2, textWidth, captionMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     captionMetrics.elidedText(content_.subtitle, Qt::ElideRight, textWidth));
}

SidebarView::SidebarView(AppModel& model, TrayFactory trayFactory, QWidget* parent)
    : QWidget(parent),
      model_(model),
      trayFactory_(std::move(trayFactory)),
      refresh_([this] { rebuild(); }) {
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
    listLayout_->setContentsMargins(6, 8, 6, 8);
    listLayout_->setSpacing(1);
    scroll->setWidget(list_);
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
    refresh_.follow(&model_, &AppModel::phaseChanged, &AppModel::toolChanged,
                    &AppModel::rootChanged, &AppModel::volumesChanged, &AppModel::recentsChanged,
                    &AppModel::suggestionsChanged, &AppModel::duplicateStateChanged,
                    &AppModel::duplicateGroupsChanged, &AppModel::baselineTotalChanged,
                    &AppModel::appsStateChanged, &AppModel::appsChanged);
    rebuild();
}

void SidebarView::rebuildNow() {
    refresh_.runNow();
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
    connect(forget, &QAction::triggered, this, [this, path] { model_.forgetLocation(path); });
    menu->popup(row->mapToGlobal(at));
}

void SidebarView::rebuild() {
    refresh_.cancel();
    // A row that goes (a forgotten location, a tool while scanning) hands the focus on.
    const KeptFocus kept(*list_);
    const AppModel::Phase phase = model_.phase();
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

    if (const auto section = toolsSection(phase, model_.root())) {
        header(QStringLiteral("tools"), section->header);
        const BadgeInputs inputs = badgeInputsOf(model_);
        const auto selection = sidebarSelection(phase, model_.tool());
        for (const AppModel::Tool tool : section->tools) {
            SidebarRow* made =
                row(QStringLiteral("tool:%1").arg(static_cast<int>(tool)), {toolSymbol(tool),
                                                                            std::nullopt,
                                                                            toolTitle(tool),
                                                                            {},
                                                                            toolBadge(tool, inputs),
                                                                            true});
            made->setSelected(selection == tool);
            made->setAction([this, tool] { chooseTool(model_, tool); });
        }
    }

    header(QStringLiteral("locations"), uiText("Locations"));
    for (const VolumeInfo& volume : model_.locations()) {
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

    if (!model_.recents().empty()) {
        header(QStringLiteral("recent"), uiText("Recent"));
        for (const SavedLocation& location : model_.recents()) {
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
    const bool wanted = model_.phase() == AppModel::Phase::done && trayFactory_;
    if (wanted == trayBox_->isIn() && (tray_ != nullptr) == wanted) {
        return;
    }
    if (wanted && tray_ == nullptr) {
        tray_ = trayFactory_(model_, trayHost_);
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
