#include "uninstaller/app_detail.hpp"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "catalogue/launch_items.hpp"
#include "kit/byte_counter.hpp"
#include "kit/display_text.hpp"
#include "kit/elided_label.hpp"
#include "kit/flow_layout.hpp"
#include "kit/focus_outline.hpp"
#include "kit/kept_focus.hpp"
#include "kit/message_box_text.hpp"
#include "kit/motion.hpp"
#include "kit/screen_widgets.hpp"
#include "kit/size_text.hpp"
#include "kit/surface_style.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "uninstaller/app_detail_presenter.hpp"
#include "uninstaller/app_icon.hpp"
#include "uninstaller/banner.hpp"
#include "uninstaller/fitted_figure.hpp"
#include "uninstaller/uninstall_sheet.hpp"
#include "uninstaller/uninstall_sheet_presenter.hpp"

namespace velmora {

// One labelled size on a faint rounded box; the title wraps where the box is narrow.
class SizeFact : public QWidget {
  public:
    SizeFact(const QString& title, bool highlight, QWidget* parent) : QWidget(parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(2);
        auto* heading =
            new ToneLabel(title, textFont(TextStyle::caption), TextTone::secondary, this);
        heading->setWordWrap(true);
        column->addWidget(heading);
        column->addStretch(1);
        // The figure shrinks as far as the title above it: beside the list in the smallest
        // window with a large desktop font the three boxes share little width, and they must
        // not push the screen wider than the window.
        const QFont figure = scaledFont(19, QFont::Bold);
        const double titleSize = QFontInfo(heading->font()).pixelSize();
        value_ = new FittedFigure(figure, highlight ? Theme::success() : QColor(),
                                  titleSize / QFontInfo(figure).pixelSize(), this);
        column->addWidget(value_);
    }
    // A changed value counts to the new one; the first is shown as it is.
    void setValue(std::int64_t bytes) {
        const bool shown = !value_->text().isEmpty();
        counter_.rollTo(bytes, shown && isVisible());
    }
    QString valueText() const { return value_->text(); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(shape, Theme::primary(palette(), 0.04));
    }

  private:
    FittedFigure* value_;
    ByteCounter counter_{this, [this](std::int64_t bytes) { value_->setText(bytesText(bytes)); }};
};

namespace {

// One leftover with its checkbox; a click anywhere outside its controls toggles it.
class LeftoverRow : public QWidget {
  public:
    LeftoverRow(const Leftover& leftover, const std::string& home, bool chosen,
                std::function<void(bool)> toggled, std::function<void()> reveal, QWidget* parent)
        : QWidget(parent) {
        setFocusKey(*this, QString::fromLatin1(leftover.url));
        const LeftoverRowContent content = leftoverRowContent(leftover, home);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 6, 8, 6);
        row->setSpacing(10);
        check_ = new QCheckBox(this);
        check_->setChecked(chosen);
        check_->setAccessibleName(content.title);
        connect(check_, &QCheckBox::toggled, this, std::move(toggled));
        row->addWidget(check_, 0, Qt::AlignTop);
        row->addWidget(new SymbolView(content.symbol, 15, 18, TextTone::secondary, {}, this), 0,
                       Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        // Texts wrap rather than widen the row: the list beside it never scrolls sideways.
        auto* title = new ToneLabel(content.title, textFont(TextStyle::callout, QFont::Medium),
                                    TextTone::primary, this);
        title->setWordWrap(true);
        texts->addWidget(title);
        auto* path = new ElidedPath(content.path, this);
        texts->addWidget(path);
        if (content.note) {
            texts->addWidget(new SymbolLabel(content.noteSymbol, *content.note,
                                             textFont(TextStyle::caption), TextTone::tinted,
                                             Theme::warning(), true, this));
        }
        if (content.adminNote) {
            texts->addWidget(new SymbolLabel("lock.fill", *content.adminNote,
                                             textFont(TextStyle::caption), TextTone::secondary, {},
                                             true, this));
        }
        row->addLayout(texts, 1);
        row->addSpacing(8);
        row->addWidget(new ToneLabel(content.sizeText, textFont(TextStyle::callout),
                                     TextTone::secondary, this),
                       0, Qt::AlignTop);
        QToolButton* show = symbolButton("magnifyingglass.circle", uiText("Show in Folder"), this);
        connect(show, &QToolButton::clicked, this, std::move(reveal));
        row->addWidget(show, 0, Qt::AlignTop);
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            check_->toggle();
        }
    }

  private:
    // The path on one line, cut in the middle.
    class ElidedPath : public QWidget {
      public:
        ElidedPath(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text)) {
            setFont(textFont(TextStyle::caption));
            setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            setToolTip(plainToolTip(text_));
        }
        QSize sizeHint() const override { return {120, fontMetrics().height()}; }

      protected:
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            painter.setPen(Theme::tertiary(palette()));
            painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                             fontMetrics().elidedText(text_, Qt::ElideMiddle, width()));
        }

      private:
        QString text_;
    };
    QCheckBox* check_;
};

// Titles a button with a text that names the application (`pattern` with %1), the name cut
// where it is long so the button keeps its place beside the footer's note in a small window;
// the tooltip then says the whole title. A cut name before the title's own closing ellipsis
// keeps one ellipsis, not two.
void nameButton(QPushButton* button, std::string_view pattern, const std::string& appName) {
    // 110 points at the design font; a larger font gives the name no more room, or the button
    // would push the detail past the window's least width.
    const double longestName = 110 / std::max(1.0, fontScale(QGuiApplication::font()));
    const QString name = displayLine(appName);
    QString shown = QFontMetricsF(button->font()).elidedText(name, Qt::ElideRight, longestName);
    const QString ellipsis = QStringLiteral("…");
    if (shown != name) {
        button->setToolTip(plainToolTip(uiText(pattern, {name})));
        if (pattern.ends_with("%1…") && shown.endsWith(ellipsis)) {
            shown.chop(ellipsis.size());
        }
    }
    button->setText(menuSafe(uiText(pattern, {shown})));
}

// The leftover list's scroll view. It asks for a few rows, not for all of them: it takes the
// height the rest of the detail leaves (its row has the stretch) and scrolls in it. Asking for
// every row would make the whole detail scroll, the Uninstall button out of view, whenever the
// window is a little short (the result banner above the screen is enough).
class LeftoverScroll : public QScrollArea {
  public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        constexpr int fewRows = 140;
        const QSize all = QScrollArea::sizeHint();
        return {all.width(), std::min(all.height(), fewRows)};
    }
};

}  // namespace

AppDetail::AppDetail(InstalledApp app, AppDetailPorts ports, QWidget* parent)
    : QWidget(parent), app_(std::move(app)), ports_(std::move(ports)), watch_(new QTimer(this)) {
    setObjectName("appDetail");
    unchecked_ = defaultUnchecked(app_);
    watch_->setInterval(ports_.watchInterval);
    connect(watch_, &QTimer::timeout, this, &AppDetail::checkRunning);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(20, 20, 20, 20);
    column_->setSpacing(16);
    rebuild();
    checkRunning();
}

AppDetail::~AppDetail() = default;

UninstallSheet* AppDetail::sheet() const {
    return sheet_;
}

void AppDetail::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    watch_->start();
}

void AppDetail::hideEvent(QHideEvent* event) {
    watch_->stop();
    QWidget::hideEvent(event);
}

void AppDetail::rebuild() {
    const InstalledApp::Date now = ports_.now();
    column_->addLayout(headerRow(now));
    column_->addLayout(sizeRow());
    addRunningSlot();
    addNotes();
    column_->addLayout(leftoverHeader());
    column_->addWidget(leftoverBox(), 1);
    column_->addLayout(footerRow());
    refreshSizes();
}

QLayout* AppDetail::headerRow(InstalledApp::Date now) {
    auto* header = new QHBoxLayout;
    header->setSpacing(16);
    header->addWidget(new AppIcon(app_, 64, this), 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    // One line: a long name is cut at its end, and said whole in the tooltip.
    auto* name = new ElidedLabel(displayLine(app_.name), Qt::ElideRight, this);
    name->setObjectName("appName");
    name->setFont(scaledFont(24, QFont::Bold));
    name->setToolTip(plainToolTip(displayLine(app_.name)));
    titles->addWidget(name);
    // The facts wrap onto a second line rather than widen the detail.
    auto* facts = new FlowLayout(8, 4);
    for (const DetailFact& fact : detailFacts(app_, now)) {
        if (fact.symbol.empty()) {
            facts->addWidget(
                new ToneLabel(fact.text, textFont(TextStyle::caption), TextTone::secondary, this));
        } else {
            facts->addWidget(new SymbolLabel(fact.symbol, fact.text, textFont(TextStyle::caption),
                                             TextTone::secondary, {}, false, this));
        }
    }
    titles->addLayout(facts);
    header->addLayout(titles, 1);
    return header;
}

QLayout* AppDetail::sizeRow() {
    auto* sizes = new QHBoxLayout;
    sizes->setSpacing(12);
    sizeFacts_ = {new SizeFact(uiText("App"), false, this),
                  new SizeFact(uiText("What it left behind"), false, this),
                  new SizeFact(uiText("You get back"), true, this)};
    for (SizeFact* fact : sizeFacts_) {
        sizes->addWidget(fact, 1);
    }
    return sizes;
}

void AppDetail::addRunningSlot() {
    runningSlot_ = new QWidget(this);
    auto* slot = new QVBoxLayout(runningSlot_);
    slot->setContentsMargins(0, 0, 0, 0);
    column_->addWidget(runningSlot_);
    runningSlot_->hide();
}

void AppDetail::addNotes() {
    const RemovalNote removal = removalNote(app_);
    if (removal.isBanner) {
        // The explanations show whole, however large the font: cut, they would say half a rule.
        column_->addWidget(new Banner(removal.symbol, Theme::hsb(0.6, 0.55, 0.92), removal.text,
                                      nullptr, this, 0));
    } else {
        column_->addWidget(new SymbolLabel(removal.symbol, removal.text,
                                           textFont(TextStyle::callout), TextTone::tinted,
                                           Theme::success(), true, this));
    }
    if (std::optional<std::string> note = AppCatalog::sharedNote(app_)) {
        column_->addWidget(new Banner("lightbulb.fill", Theme::hsb(0.13, 0.7, 0.95),
                                      QString::fromStdString(*note), nullptr, this, 0));
    }
}

QLayout* AppDetail::leftoverHeader() {
    auto* sectionHeader = new QHBoxLayout;
    // Not the column's 16: the title and its count share a narrow detail.
    sectionHeader->setSpacing(8);
    auto* sectionTitle =
        new ToneLabel(uiText("Removed together with the app"),
                      textFont(TextStyle::headline, QFont::Bold), TextTone::primary, this);
    // A large desktop font wraps the title rather than widen the detail past the window.
    sectionTitle->setWordWrap(true);
    sectionHeader->addWidget(sectionTitle, 1);
    sectionHeader->addStretch(1);
    countLabel_ = new ToneLabel({}, textFont(TextStyle::caption), TextTone::secondary, this);
    sectionHeader->addWidget(countLabel_);
    return sectionHeader;
}

QWidget* AppDetail::leftoverBox() {
    auto* box = new RowBox(12, 0, 0, this);
    auto* boxLayout = static_cast<QVBoxLayout*>(box->layout());
    if (app_.leftovers.empty()) {
        auto* none =
            new ToneLabel(uiText("This app didn't leave anything outside its own package."),
                          textFont(TextStyle::callout), TextTone::secondary, box);
        none->setWordWrap(true);
        none->setContentsMargins(14, 14, 14, 14);
        boxLayout->addWidget(none);
        boxLayout->addStretch(1);
    } else {
        auto* scroll = new LeftoverScroll(box);
        scroll->setFrameShape(QFrame::NoFrame);
        new FocusOutline(*scroll);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroll->viewport()->setAutoFillBackground(false);
        auto* rows = new QWidget(scroll);
        rows->setAutoFillBackground(false);
        auto* rowsLayout = new QVBoxLayout(rows);
        rowsLayout->setContentsMargins(4, 4, 4, 4);
        rowsLayout->setSpacing(2);
        for (const Leftover& leftover : app_.leftovers) {
            const std::string url = leftover.url;
            rowsLayout->addWidget(new LeftoverRow(
                leftover, ports_.home, !unchecked_.contains(url),
                [this, url](bool chosen) { setChosen(url, chosen); },
                [this, url] {
                    if (ports_.reveal) {
                        ports_.reveal(url);
                    }
                },
                rows));
        }
        rowsLayout->addStretch(1);
        scroll->setWidget(rows);
        // setWidget fills the rows' background; they lie on the faint box.
        rows->setAutoFillBackground(false);
        boxLayout->addWidget(scroll);
    }
    return box;
}

QLayout* AppDetail::footerRow() {
    auto* footer = new QHBoxLayout;
    footer->setSpacing(12);
    // The note wraps rather than widen the detail: beside the list, at the window's smallest
    // size, the detail has about 350 points.
    footer->addWidget(
        new SymbolLabel("doc.fill", uiText("Documents you made with the app stay where they are."),
                        textFont(TextStyle::caption), TextTone::secondary, {}, true, this),
        1);
    uninstallButton_ = new QPushButton(symbolIcon("trash", 14, Qt::white), QString(), this);
    uninstallButton_->setObjectName("uninstallButton");
    nameButton(uninstallButton_, "Uninstall %1…", app_.name);
    applyGlassProminentButtonStyle(uninstallButton_);
    QPalette tinted = uninstallButton_->palette();
    tinted.setColor(QPalette::Button, Theme::danger());
    tinted.setColor(QPalette::Highlight, Theme::danger());
    uninstallButton_->setPalette(tinted);
    connect(uninstallButton_, &QPushButton::clicked, this, &AppDetail::requestUninstall);
    footer->addWidget(uninstallButton_);
    return footer;
}

void AppDetail::refreshSizes() {
    const DetailSizes sizes = detailSizes(app_, unchecked_);
    sizeFacts_[0]->setValue(sizes.app);
    sizeFacts_[1]->setValue(sizes.leftBehind);
    sizeFacts_[2]->setValue(sizes.total);
    const std::optional<QString> count = selectionCountText(app_, unchecked_);
    countLabel_->setText(count.value_or(QString()));
    countLabel_->setVisible(count.has_value());
}

void AppDetail::setChosen(const std::string& leftoverURL, bool chosen) {
    if (chosen) {
        unchecked_.erase(leftoverURL);
    } else {
        unchecked_.insert(leftoverURL);
    }
    refreshSizes();
}

bool AppDetail::isUninstallEnabled() const {
    return uninstallButton_->isEnabled();
}

void AppDetail::queryRunning(std::function<void(AppDetail&, Instances)> then) {
    if (!ports_.runningInstances) {
        then(*this, {});
        return;
    }
    if (!ports_.inBackground) {
        then(*this, ports_.runningInstances(app_));
        return;
    }
    if (querying_) {
        return;
    }
    querying_ = true;
    QPointer<AppDetail> self(this);
    ports_.inBackground(
        [self, query = ports_.runningInstances, app = app_, then = std::move(then)] {
            Instances found = query(app);
            // Queued to the application object, which lives on the main thread; the detail may be
            // gone by then.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, then, found = std::move(found)]() mutable {
                    if (self) {
                        self->querying_ = false;
                        then(*self, std::move(found));
                    }
                },
                Qt::QueuedConnection);
        });
}

void AppDetail::checkRunning() {
    queryRunning([](AppDetail& detail, Instances found) {
        detail.running_ = std::move(found);
        if (detail.running_.empty()) {
            detail.quitFailed_ = false;
        }
        detail.showRunning();
    });
}

void AppDetail::showRunning() {
    // The banner is rebuilt only when what it says changes.
    const bool shown = !running_.empty();
    const QString message = runningMessage(app_, quitFailed_);
    auto* banner = static_cast<Banner*>(runningBanner_);
    if (shown && (banner == nullptr || banner->message() != message)) {
        delete runningBanner_;
        auto* quit = new QPushButton(runningSlot_);
        applyGlassButtonStyle(quit);
        nameButton(quit, "Quit %1", app_.name);
        connect(quit, &QPushButton::clicked, this, &AppDetail::quitRunning);
        runningBanner_ = new Banner("exclamationmark.triangle.fill", Theme::warning(), message,
                                    quit, runningSlot_);
        runningSlot_->layout()->addWidget(runningBanner_);
    } else if (!shown && runningBanner_ != nullptr) {
        delete runningBanner_;
        runningBanner_ = nullptr;
    }
    runningSlot_->setVisible(shown);
    uninstallButton_->setEnabled(!shown);
}

void AppDetail::quitRunning() {
    for (const std::shared_ptr<RunningInstance>& instance : running_) {
        if (ports_.terminate) {
            ports_.terminate(*instance);
        }
    }
    // Bound to this detail: a detail closed within the wait is never touched.
    QTimer::singleShot(ports_.quitRecheck, this, [this] {
        querying_ = false;  // a pass begun before the quit tells nothing of it
        queryRunning([](AppDetail& detail, Instances found) {
            detail.running_ = std::move(found);
            detail.quitFailed_ = !detail.running_.empty();
            detail.showRunning();
        });
    });
}

void AppDetail::requestUninstall() {
    const std::vector<Leftover> chosen = chosenLeftovers(app_, unchecked_);
    const QString title = confirmationTitle(app_);
    const QString message =
        confirmationMessage(app_, chosen.size(), detailSizes(app_, unchecked_).total);
    if (ports_.confirm) {
        if (ports_.confirm(this, title, message)) {
            startUninstall();
        }
        return;
    }
    // The apps screen may replace this detail while the question is open; it goes with it.
    askBeforeDestroying(
        *this, {QStringLiteral("uninstallConfirmation"), title, message, uiText("Uninstall"), {}},
        [this] { startUninstall(); });
}

void AppDetail::startUninstall() {
    if (sheet_ || !ports_.makeSession) {
        return;
    }
    std::shared_ptr<UninstallSession> session =
        ports_.makeSession(app_, chosenLeftovers(app_, unchecked_));
    sheet_ = new UninstallSheet(session, window());
    sheet_->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet_, &UninstallSheet::closed, sheet_, &QWidget::close);
    sheet_->show();
    session->start();
}

}  // namespace velmora
