#include "uninstaller/apps_screen.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

#include "kit/display_text.hpp"
#include "kit/focus_outline.hpp"
#include "kit/focus_ring.hpp"
#include "kit/kept_focus.hpp"
#include "kit/painted_list.hpp"
#include "kit/screen_header.hpp"
#include "kit/screen_widgets.hpp"
#include "kit/slide_in_box.hpp"
#include "kit/spinner.hpp"
#include "kit/surface_style.hpp"
#include "kit/symbol_table.hpp"
#include "kit/tab_order.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "model/installed_apps.hpp"
#include "uninstaller/app_icon.hpp"
#include "uninstaller/uninstall_sheet_presenter.hpp"

namespace velmora {

// The rows of the list, painted: icon, name with the "Unused" badge, the bar, the last use and
// the total. A click, or Return or Space on the current row, selects; the pointer over a row
// lights it.
class AppListView : public PaintedList {
  public:
    static constexpr int rowHeight = 56;

    AppListView(std::function<void(const std::string&)> select, QWidget* parent)
        : PaintedList({rowHeight, rowHeight + 2, 1}, parent), select_(std::move(select)) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setRows(std::vector<const InstalledApp*> apps, std::vector<double> fractions,
                 std::optional<std::string> selected, InstalledApp::Date now) {
        // The keyboard's row stays on its app through a new sort, search or listing: Return
        // then chooses the app the ring was on.
        const std::vector<const void*> before = rowKeys();
        const int current = currentRow();
        rows_.clear();
        for (std::size_t i = 0; i < apps.size(); ++i) {
            rows_.push_back(Row{&*keys_.insert(apps[i]->url).first, apps[i]->icon,
                                appRowContent(*apps[i], now), fractions[i]});
        }
        selected_ = std::move(selected);
        setRowCount(static_cast<int>(rows_.size()));
        setCurrentRow(keptRow(before, current, rowKeys()));
    }

    const void* rowKey(int index) const override {
        return rows_[static_cast<std::size_t>(index)].url;
    }

  protected:
    void paintRow(QPainter& painter, const QRect& rect, int index) override {
        const Row& row = rows_[static_cast<std::size_t>(index)];
        const QPalette& colors = palette();
        const QRectF frame(rect);
        paintRowHighlight(painter, frame,
                          {.selected = selected_ == *row.url,
                           .hovered = hoveredRow() == index,
                           .focused = showsFocus(index)},
                          {.radius = 10, .hoverOpacity = 0.05}, colors);
        const QRectF inner = frame.adjusted(10, 7, -10, -7);
        painter.drawPixmap(QRectF(inner.left(), inner.center().y() - 17, 34, 34),
                           appIconPixmap(*row.url, 34, devicePixelRatioF(), row.icon), QRectF());
        const QFont totalFont = textFont(TextStyle::callout, QFont::Medium);
        const double totalWidth = QFontMetricsF(totalFont).horizontalAdvance(row.content.totalText);
        const double textLeft = inner.left() + 34 + 11;
        const double textRight = inner.right() - totalWidth - 6;
        const double columnWidth = std::max(0.0, textRight - textLeft);

        const QFont nameFont = textFont(TextStyle::body);
        const QFontMetricsF nameMetrics(nameFont);
        const QFont captionFont = textFont(TextStyle::caption);
        const QFontMetricsF captionMetrics(captionFont);
        const double lines = nameMetrics.height() + 3 + 4 +
                             (row.content.lastOpened ? 3 + captionMetrics.height() : 0);
        double y = inner.center().y() - lines / 2;

        double badgeWidth = 0;
        QFont badgeFont = textFont(TextStyle::caption, QFont::DemiBold);
        const QString badge = uiText("Unused");
        if (row.content.unused) {
            badgeWidth = QFontMetricsF(badgeFont).horizontalAdvance(badge) + 12 + 6;
        }
        painter.setFont(nameFont);
        painter.setPen(Theme::primary(colors));
        const QString name = nameMetrics.elidedText(row.content.name, Qt::ElideRight,
                                                    std::max(0.0, columnWidth - badgeWidth));
        painter.drawText(QPointF(textLeft, y + nameMetrics.ascent()), name);
        if (row.content.unused) {
            const double badgeLeft = textLeft + nameMetrics.horizontalAdvance(name) + 6;
            const QRectF capsule(badgeLeft, y + 1, badgeWidth - 6, nameMetrics.height() - 2);
            QPainterPath pill;
            pill.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
            painter.fillPath(pill, Theme::withOpacity(Theme::warning(), 0.14));
            painter.setFont(badgeFont);
            painter.setPen(Theme::warning());
            painter.drawText(capsule, Qt::AlignCenter, badge);
        }
        y += nameMetrics.height() + 3;
        const QRectF track(textLeft, y, columnWidth, 4);
        QPainterPath trackShape;
        trackShape.addRoundedRect(track, 2, 2);
        painter.fillPath(trackShape, Theme::primary(colors, 0.07));
        const QRectF fill(textLeft, y,
                          std::min(columnWidth, barFillWidth(columnWidth, row.fraction)), 4);
        QLinearGradient gradient(fill.topLeft(), fill.topRight());
        gradient.setColorAt(0, Theme::hsb(0.99, 0.55, 0.95));
        gradient.setColorAt(1, Theme::hsb(0.95, 0.6, 0.9));
        QPainterPath fillShape;
        fillShape.addRoundedRect(fill, 2, 2);
        painter.fillPath(fillShape, gradient);
        y += 4;
        if (row.content.lastOpened) {
            y += 3;
            painter.setFont(captionFont);
            painter.setPen(Theme::tertiary(colors));
            painter.drawText(
                QPointF(textLeft, y + captionMetrics.ascent()),
                captionMetrics.elidedText(*row.content.lastOpened, Qt::ElideRight, columnWidth));
        }
        painter.setFont(totalFont);
        painter.setPen(Theme::secondary(colors));
        painter.drawText(
            QRectF(inner.right() - totalWidth, inner.top(), totalWidth, inner.height()),
            Qt::AlignRight | Qt::AlignVCenter, row.content.totalText);
    }

    void mousePressEvent(QMouseEvent* event) override {
        const int row = rowAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && row >= 0) {
            setCurrentRow(row);
            select_(*rows_[static_cast<std::size_t>(row)].url);
        }
    }

    void activateRow(int index) override { select_(*rows_[static_cast<std::size_t>(index)].url); }

  public:
    QString rowAccessibleName(int index) const override {
        const AppRowContent& content = rows_[static_cast<std::size_t>(index)].content;
        return uiText("%1, %2", {content.name, content.totalText});
    }

  private:
    struct Row {
        const std::string* url;  // one of keys_
        std::optional<std::string> icon;
        AppRowContent content;
        double fraction;
    };
    std::function<void(const std::string&)> select_;
    std::vector<Row> rows_;
    // Every app's path the list has shown, each once: a row's key is its app's entry here, the
    // same for the same app in any listing.
    std::set<std::string> keys_;
    std::optional<std::string> selected_;
};

namespace {

QWidget* centredMessage(QWidget* parent, const std::function<void(QVBoxLayout*)>& fill) {
    auto* area = new QWidget(parent);
    auto* column = new QVBoxLayout(area);
    column->setSpacing(12);
    column->addStretch(1);
    fill(column);
    column->addStretch(1);
    return area;
}

// The detail's scroll view: vertical only, and never narrower than the detail can be, so the
// window keeps room for it beside the list. Its scroll bar, when it shows, lies over the
// detail's trailing padding.
class DetailScroll : public QScrollArea {
  public:
    explicit DetailScroll(QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        new FocusOutline(*this);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
    }
    QSize minimumSizeHint() const override {
        const QSize own = QScrollArea::minimumSizeHint();
        if (widget() == nullptr) {
            return own;
        }
        return {widget()->minimumSizeHint().width(), own.height()};
    }
};

// A faint capsule behind the search field.
// The pill around the search field, ringed while the field has the keyboard: the field itself
// has no frame, so a ring of its own would stand inside the pill.
class SearchCapsule : public QWidget {
  public:
    explicit SearchCapsule(QWidget* parent) : QWidget(parent) {}

    void setField(QWidget* field) {
        field_ = field;
        field->installEventFilter(this);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.fillPath(shape, Theme::primary(palette(), 0.05));
        if (field_ != nullptr && field_->hasFocus()) {
            paintFocusRing(painter, QRectF(rect()), height() / 2.0 - 1, palette());
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            update();
        }
        return QWidget::eventFilter(watched, event);
    }

  private:
    QWidget* field_ = nullptr;
};

}  // namespace

AppsScreen::AppsScreen(InstalledApps& apps, AppsScreenLink& link, AppDetailPorts detailPorts,
                       QWidget* parent)
    : QWidget(parent), apps_(apps), link_(link), detailPorts_(std::move(detailPorts)) {
    setObjectName("appsScreen");
    setWindowTitle(uiText("Uninstall Apps"));
    column_ = new QVBoxLayout(this);
    // As on every tool screen, the margins count from the cards' visible edges, inside their
    // shadow room, so the header stays in place when switching to this screen.
    const QMargins room = cardShadowRoom().toMargins();
    column_->setContentsMargins(std::max(0, 24 - room.left()), std::max(0, 24 - room.top()),
                                std::max(0, 24 - room.right()), std::max(0, 24 - room.bottom()));
    // 18 between the cards' visible edges, as near as their shadow rooms allow.
    column_->setSpacing(std::max(0, 18 - room.top() - room.bottom()));
    banner_ = new SlideInBox(SlideEdge::top, this);
    banner_->setObjectName("resultBanner");
    // The message stays on screen while it slides out.
    banner_->setSlidOut([this] { banner_->setContent(nullptr); });
    column_->addWidget(banner_);
    header_ =
        new ScreenHeader("xmark.app.fill", Theme::hsb(0.99, 0.62, 0.92), uiText("Uninstall Apps"),
                         appsIntroduction(apps_.apps()), makeTrailing(), this);
    column_->insertWidget(0, header_);
    connect(&apps_, &InstalledApps::appsChanged, this, [this] {
        // The shown list points into the model's list, which is gone now.
        shown_.clear();
        appsChanged_ = true;
        refresh_.requestRebuild();
    });
    refresh_.followRebuild(&apps_, &InstalledApps::appsStateChanged,
                           &InstalledApps::selectedAppIDChanged,
                           &InstalledApps::lastUninstallChanged);
    refresh_.followRebuild(&link_, &AppsScreenLink::scanPhaseChanged);
    rebuild();
}

void AppsScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (apps_.appsState() == AppModelTypes::AppsState::notLoaded) {
        apps_.load();
    }
}

void AppsScreen::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A minimised window hides its screens too; only a switch to another tool starts afresh.
    if (event->spontaneous()) {
        return;
    }
    query_.clear();
    sort_ = AppSort::size;
    if (auto* search = findChild<QLineEdit*>("appSearch")) {
        const QSignalBlocker quiet(search);
        search->clear();
    }
    if (auto* menu = findChild<QComboBox*>("appSort")) {
        const QSignalBlocker quiet(menu);
        menu->setCurrentIndex(static_cast<int>(sort_));
    }
    // The detail is made anew, so the leftovers the user unticked are ticked as at first. Later,
    // not here: a window that closes hides its screens while the model may be gone.
    appsChanged_ = true;
    refresh_.requestRebuild();
}

void AppsScreen::rebuildNow() {
    refresh_.rebuildNow();
}

void AppsScreen::setSort(AppSort sort) {
    sort_ = sort;
    if (auto* menu = findChild<QComboBox*>("appSort")) {
        const QSignalBlocker quiet(menu);
        menu->setCurrentIndex(static_cast<int>(sort));
    }
    rebuildList();
}

void AppsScreen::setQuery(const QString& query) {
    query_ = query;
    rebuildList();
    if (list_ != nullptr) {
        updateDetail();
    }
}

QWidget* AppsScreen::makeTrailing() {
    auto* trailing = new QWidget;
    trailing_ = new QHBoxLayout(trailing);
    trailing_->setContentsMargins(0, 0, 0, 0);
    trailing_->setSpacing(14);
    lookAgain_ = symbolButton("arrow.clockwise", uiText("Look for apps again"), trailing);
    lookAgain_->setObjectName("refreshButton");
    connect(lookAgain_, &QToolButton::clicked, this, [this] { apps_.load(); });
    trailing_->addWidget(lookAgain_, 0, Qt::AlignVCenter);
    auto* figures = new QVBoxLayout;
    figures->setSpacing(4);
    total_ = new ToneLabel({}, scaledFont(26, QFont::Bold), TextTone::primary, trailing);
    total_->setAlignment(Qt::AlignRight);
    figures->addWidget(total_);
    count_ = new ToneLabel({}, textFont(TextStyle::caption), TextTone::secondary, trailing);
    count_->setAlignment(Qt::AlignRight);
    figures->addWidget(count_);
    trailing_->addLayout(figures);
    return trailing;
}

void AppsScreen::updateHeader() {
    // Back to the welcome screen only before a scan.
    const bool backWanted = link_.isBeforeScan();
    if (backWanted && back_ == nullptr) {
        QWidget* trailing = lookAgain_->parentWidget();
        back_ = new QPushButton(symbolIcon("chevron.backward", 14, Theme::primary(palette())),
                                uiText("Back"), trailing);
        back_->setObjectName("backButton");
        applyGlassButtonStyle(back_);
        back_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(back_, &QPushButton::clicked, this, [this] { link_.showOverview(); });
        trailing_->insertWidget(0, back_, 0, Qt::AlignVCenter);
    } else if (!backWanted && back_ != nullptr) {
        delete back_;
        back_ = nullptr;
    }
    header_->setSubtitle(appsIntroduction(apps_.apps()));
    lookAgain_->setEnabled(apps_.appsState() != AppModelTypes::AppsState::loading);
    const bool loaded = apps_.appsState() == AppModelTypes::AppsState::loaded;
    if (loaded) {
        const AppsHeaderTotals totals = appsHeaderTotals(apps_.totalSize(), apps_.apps().size());
        total_->setText(totals.total);
        count_->setText(totals.count);
    }
    total_->setVisible(loaded);
    count_->setVisible(loaded);
}

QWidget* AppsScreen::makeBanner(const QString& message) {
    auto* glass = new GlassSurface(SurfaceShape::roundedRect(14), 12, this);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(
        new SymbolView("checkmark.circle.fill", 17, 20, TextTone::tinted, Theme::success(), glass));
    auto* text = new ToneLabel(message, textFont(TextStyle::callout), TextTone::primary, glass);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    QToolButton* close = symbolButton("xmark", uiText("Close"), glass);
    close->setObjectName("closeBanner");
    connect(close, &QToolButton::clicked, this, [this, close] {
        // The button leaves with its banner: a keyboard user goes on from the control after it.
        if (close->hasFocus()) {
            focusNextChild();
        }
        apps_.closeLastUninstall();
    });
    row->addWidget(close);
    glass->contentLayout()->addLayout(row, 1);
    // Aligned with the cards' visible edges, inside their shadow room, and 18 above the cards
    // below it.
    auto* banner = new QWidget;
    auto* inset = new QHBoxLayout(banner);
    const QMarginsF room = cardShadowRoom();
    inset->setContentsMargins(static_cast<int>(room.left()), 0, static_cast<int>(room.right()),
                              std::max(0, 18 - static_cast<int>(room.top())));
    glass->setParent(banner);
    inset->addWidget(glass);
    return banner;
}

void AppsScreen::placeBannerInTabOrder() {
    // Made after the list, the banner would come last in Tab order although it sits above it:
    // it comes right after the header.
    auto* close = banner_->findChild<QToolButton*>(QStringLiteral("closeBanner"));
    QWidget* before = header_;
    for (QWidget* next = header_->nextInFocusChain(); header_->isAncestorOf(next);
         next = next->nextInFocusChain()) {
        before = next;
    }
    if (close != nullptr) {
        tabAfter(*before, *close);
    }
}

void AppsScreen::followBanner() {
    const std::optional<QString>& message = apps_.lastUninstall();
    if (message == bannerMessage_) {
        return;
    }
    bannerMessage_ = message;
    // The banner moves in from the top edge and leaves by it, fading, with the spring of the
    // result's changes; a new message takes the place of the one shown.
    if (message) {
        banner_->setContent(makeBanner(*message));
        placeBannerInTabOrder();
    }
    if (isVisible()) {
        banner_->slide(message.has_value(), Spring{0.5, 1.0});
    } else {
        banner_->place(message.has_value());
    }
}

void AppsScreen::rebuild() {
    updateHeader();
    followBanner();

    // The content is made anew only when what it is changes; the list and the detail then keep
    // their widgets, with the search text, the scroll position, the focus and any open question.
    const ContentKind kind = apps_.appsState() == AppModelTypes::AppsState::loaded
                                 ? ContentKind::apps
                                 : ContentKind::loading;
    if (kind == shownContent_) {
        if (kind == ContentKind::apps) {
            rebuildList();
            updateDetail();
        }
        return;
    }
    shownContent_ = kind;
    delete content_;
    content_ = nullptr;
    list_ = nullptr;
    detail_ = nullptr;
    detailFor_.reset();
    if (kind == ContentKind::loading) {
        content_ = centredMessage(this, [this](QVBoxLayout* column) {
            column->addWidget(new Spinner(28, systemClock(), this), 0, Qt::AlignHCenter);
            column->addWidget(new ToneLabel(uiText("Looking for apps and the files they keep…"),
                                            textFont(TextStyle::body), TextTone::secondary, this),
                              0, Qt::AlignHCenter);
        });
        column_->addWidget(content_, 1);
        return;
    }

    {
        content_ = new QWidget(this);
        auto* row = new QHBoxLayout(content_);
        row->setContentsMargins(0, 0, 0, 0);
        // 16 between the cards' visible edges, as near as their shadow rooms allow.
        const QMarginsF room = cardShadowRoom();
        row->setSpacing(std::max(0, 16 - static_cast<int>(room.left() + room.right())));

        auto* card = new Card(18, 0, content_);
        card->setFixedWidth(listWidth + static_cast<int>(room.left() + room.right()));
        auto* inner = new QVBoxLayout;
        inner->setContentsMargins(12, 12, 12, 12);
        inner->setSpacing(10);
        auto* tools = new QHBoxLayout;
        tools->setSpacing(8);
        auto* capsule = new SearchCapsule(card);
        auto* field = new QHBoxLayout(capsule);
        field->setContentsMargins(10, 6, 10, 6);
        field->setSpacing(6);
        field->addWidget(
            new SymbolView("magnifyingglass", 14, 16, TextTone::secondary, {}, capsule));
        auto* search = new QLineEdit(query_, capsule);
        search->setObjectName("appSearch");
        search->setFrame(false);
        search->setPlaceholderText(uiText("Find an app"));
        search->setAttribute(Qt::WA_MacShowFocusRect, false);
        search->setStyleSheet("QLineEdit { background: transparent; }");
        capsule->setField(search);
        connect(search, &QLineEdit::textChanged, this, &AppsScreen::setQuery);
        field->addWidget(search, 1);
        tools->addWidget(capsule, 1);
        auto* sorts = new QComboBox(card);
        sorts->setObjectName("appSort");
        sorts->setAccessibleName(uiText("Sort"));
        ringOnFocus(*sorts);
        for (AppSort sort : availableSorts(apps_.apps())) {
            sorts->addItem(appSortTitle(sort));
        }
        sorts->setCurrentIndex(static_cast<int>(sort_));
        connect(sorts, &QComboBox::currentIndexChanged, this,
                [this](int index) { setSort(allAppSorts.at(static_cast<std::size_t>(index))); });
        tools->addWidget(sorts);
        inner->addLayout(tools);
        auto* scroll = new QScrollArea(card);
        // The list takes the focus and scrolls to its current row: one stop for Tab.
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The rows lie on the card itself.
        scroll->viewport()->setAutoFillBackground(false);
        auto* holder = new QWidget(scroll);
        holder->setAutoFillBackground(false);
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        list_ = new AppListView([this](const std::string& url) { apps_.setSelectedAppID(url); },
                                holder);
        holderLayout->addWidget(list_);
        noMatch_ = new ToneLabel({}, textFont(TextStyle::callout), TextTone::secondary, holder);
        noMatch_->setObjectName("noMatch");
        noMatch_->setWordWrap(true);
        noMatch_->setAlignment(Qt::AlignHCenter);
        noMatch_->setContentsMargins(12, 24, 12, 0);
        noMatch_->hide();
        holderLayout->addWidget(noMatch_);
        holderLayout->addStretch(1);
        scroll->setWidget(holder);
        // setWidget fills the holder's background; the rows lie on the card.
        holder->setAutoFillBackground(false);
        inner->addWidget(scroll, 1);
        card->contentLayout()->addLayout(inner);
        row->addWidget(card);
        column_->addWidget(content_, 1);
    }
    rebuildList();
    updateDetail();
}

void AppsScreen::updateDetail() {
    // The detail: made anew for another application or another record of it.
    const auto& apps = apps_.apps();
    auto selected = std::find_if(apps.begin(), apps.end(), [&](const InstalledApp& app) {
        return apps_.selectedAppID() == app.url;
    });
    // A search that hides every app hides the chosen one's detail too: nothing on screen would
    // say which app it is.
    if (shown_.empty() && !query_.isEmpty()) {
        selected = apps.end();
    }
    const std::optional<std::string> showing =
        selected == apps.end() ? std::nullopt : std::optional(selected->url);
    const bool keep = !appsChanged_ && detailFor_ == showing && content_->layout()->count() > 1;
    appsChanged_ = false;
    if (keep) {
        return;
    }
    detailFor_ = showing;
    detail_ = nullptr;
    auto* row = static_cast<QHBoxLayout*>(content_->layout());
    if (QLayoutItem* old = row->count() > 1 ? row->takeAt(1) : nullptr) {
        if (old->widget() != nullptr) {
            old->widget()->hide();
            old->widget()->deleteLater();
        }
        delete old;
    }
    if (selected == apps.end()) {
        // With nothing listed at all, say what is looked for, so an empty list is no mystery.
        const NoAppsText none = noAppsText();
        const QString title = apps.empty() ? none.title : uiText("Choose an app");
        const QString description =
            apps.empty() ? none.description
                         : uiText("See everything it installed and how much space you get back.");
        auto* placeholder = centredMessage(content_, [&](QVBoxLayout* column) {
            column->addWidget(new SymbolView("xmark.app", 40, 48, TextTone::tertiary, {}, content_),
                              0, Qt::AlignHCenter);
            column->addWidget(new ToneLabel(title, textFont(TextStyle::title2, QFont::Bold),
                                            TextTone::primary, content_),
                              0, Qt::AlignHCenter);
            auto* text = new ToneLabel(description, textFont(TextStyle::body), TextTone::secondary,
                                       content_);
            text->setWordWrap(true);
            text->setAlignment(Qt::AlignHCenter);
            // At most 460 wide, narrower beside the list in a small window.
            text->setMaximumWidth(460);
            column->addWidget(text);
        });
        row->addWidget(placeholder, 1);
        return;
    }
    auto* card = new Card(18, 0, content_);
    // A detail taller than the window scrolls as a whole, rather than squeeze its parts.
    auto* scroll = new DetailScroll(card);
    detail_ = new AppDetail(*selected, detailPorts_, scroll);
    scroll->setWidget(detail_);
    // setWidget fills the detail's background; it lies on the card.
    detail_->setAutoFillBackground(false);
    card->contentLayout()->addWidget(scroll);
    row->addWidget(card, 1);
}

void AppsScreen::rebuildList() {
    // "Least Used" comes and goes with the dates: the menu offers only what can order the list.
    const std::vector<AppSort> sorts = availableSorts(apps_.apps());
    if (std::find(sorts.begin(), sorts.end(), sort_) == sorts.end()) {
        sort_ = AppSort::size;
    }
    if (auto* menu = findChild<QComboBox*>("appSort");
        menu != nullptr && menu->count() != static_cast<int>(sorts.size())) {
        const QSignalBlocker quiet(menu);
        menu->clear();
        for (AppSort sort : sorts) {
            menu->addItem(appSortTitle(sort));
        }
        menu->setCurrentIndex(static_cast<int>(sort_));
    }
    shown_ = shownApps(apps_.apps(), query_, sort_);
    if (noMatch_ != nullptr) {
        const bool none = shown_.empty() && !query_.isEmpty();
        if (none) {
            noMatch_->setText(uiText("No app's name contains “%1”.", {displayLine(query_)}));
        }
        noMatch_->setVisible(none);
    }
    if (list_ != nullptr) {
        list_->setRows(shown_, rowFractions(shown_), apps_.selectedAppID(),
                       detailPorts_.now ? detailPorts_.now() : std::chrono::system_clock::now());
    }
}

}  // namespace velmora
