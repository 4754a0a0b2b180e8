/*
 * Shows the changes screen and its rows from what presentChanges works out. Each setData rebuilds
 * the whole content: first the presentation, then the header, then either a notice or a list of
 * ChangeRow buttons, and last the scroll area swaps the new content for the old. A row lays its
 * labels and a ChangeBar out on itself and paints its own background behind them. Rows keep plain
 * pointers into the file tree and a reference to the actions, so both must stay alive as long as a
 * row can be clicked.
 */
#include "screens/changes_view.hpp"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "kit/display_text.hpp"
#include "kit/elided_label.hpp"
#include "kit/focus_outline.hpp"
#include "kit/kept_focus.hpp"
#include "kit/screen_header.hpp"
#include "kit/screen_widgets.hpp"
#include "kit/surface_style.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "kit/tile_icon.hpp"
#include "screens/tool_actions.hpp"

namespace velmora {

namespace {

// The bar of a change, leading-aligned in its slot.
class ChangeBar : public QWidget {
  public:
    ChangeBar(double width, QColor color, QWidget* parent)
        : QWidget(parent), width_(width), color_(color) {
        setObjectName(QStringLiteral("changeBar"));
        // The widget takes the whole slot whatever the bar's length, so the bars of all rows start
        // at the same place.
        setFixedSize(static_cast<int>(changeBarSlot), 6);
    }
    double barWidth() const { return width_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The width comes from changeBarWidth, which keeps it between 4 and 80, so the bar stays
        // inside the slot.
        painter.fillPath(surfacePath(QRectF(0, 0, width_, height()), SurfaceShape::capsule()),
                         Theme::withOpacity(color_, 0.85));
    }

  private:
    double width_;
    QColor color_;
};

}  // namespace

ChangeRow::ChangeRow(ChangeRowPresentation presentation, ToolActions& actions, QWidget* parent)
    : QAbstractButton(parent), presentation_(std::move(presentation)) {
    setObjectName(QStringLiteral("changeRow"));
    // The path still identifies the row after a rebuild has replaced the row objects.
    setFocusKey(*this, presentation_.path);
    // Its name and path elide: a long one must not make the list wider than the window.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A button's children would otherwise draw in the button text colour, not their own tones.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    // One colour for the icon, the change and the bar. A change of zero counts as not grown and
    // takes the success colour.
    const QColor color = presentation_.grew ? grewColor() : Theme::success();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(
        new TileIcon(presentation_.grew ? "arrow.up.right" : "arrow.down.right", color, 30, this));
    auto* names = new QVBoxLayout;
    names->setSpacing(3);
    auto* name = new ElidedLabel(presentation_.name, Qt::ElideRight, this);
    name->setFont(textFont(TextStyle::headline));
    names->addWidget(name);
    auto* path = new ElidedLabel(presentation_.path, Qt::ElideLeft, this);
    path->setObjectName(QStringLiteral("changePath"));
    path->setFont(textFont(TextStyle::caption));
    path->setColor(Theme::tertiary(palette()));
    names->addWidget(path);
    // The names take the spare width and elide when there is too little, which keeps the figures
    // and the bar at the right edge.
    row->addLayout(names, 1);
    auto* figures = new QVBoxLayout;
    figures->setSpacing(4);
    auto* delta = new ToneLabel(presentation_.deltaText, textFont(TextStyle::headline),
                                TextTone::tinted, this, color);
    delta->setObjectName(QStringLiteral("changeDelta"));
    figures->addWidget(delta, 0, Qt::AlignRight);
    figures->addWidget(new ToneLabel(presentation_.sizesText, textFont(TextStyle::caption),
                                     TextTone::secondary, this),
                       0, Qt::AlignRight);
    row->addLayout(figures);
    row->addWidget(new ChangeBar(presentation_.barWidth, color, this));
    // Lets a press anywhere on the row reach the button itself instead of a child. It has to
    // follow the last child made, since findChildren finds only those that exist by now, nested
    // ones included.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    if (presentation_.node == nullptr) {
        setEnabled(false);
        // The effect fades the row together with its children, so no label needs a faded colour of
        // its own.
        auto* faded = new QGraphicsOpacityEffect(this);
        faded->setOpacity(0.45);
        setGraphicsEffect(faded);
    } else {
        setCursor(Qt::PointingHandCursor);
        // Connected only when there is a node, which is why the click can dereference it without a
        // test.
        connect(this, &QAbstractButton::clicked, this,
                [this, &actions] { actions.showInMap(*presentation_.node); });
    }
}

// The height policy is fixed, so the layout's hint decides exactly how high the row is.
QSize ChangeRow::sizeHint() const {
    return layout()->sizeHint();
}

// Paints only the background and the outline; the child widgets draw themselves on top afterwards.
void ChangeRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    painter.fillPath(surfacePath(frame, SurfaceShape::roundedRect(14)),
                     Theme::controlBackground(palette()));
    // A pen 1 wide is centred on its path. Moving the path in by 0.5 keeps the whole line inside
    // the widget, and the radius shrinks by the same 0.5, from 14 to 13.5, to stay parallel to the
    // fill. The outline is stronger while the row is pressed.
    painter.strokePath(
        surfacePath(frame.adjusted(0.5, 0.5, -0.5, -0.5), SurfaceShape::roundedRect(13.5)),
        QPen(Theme::primary(palette(), isDown() ? 0.15 : 0.06), 1));
}

ChangesView::ChangesView(ToolActions& actions, QWidget* parent)
    : QScrollArea(parent), actions_(actions) {
    setObjectName(QStringLiteral("changesView"));
    // The content follows the width of the viewport. With the horizontal scroll bar off, anything
    // wider would be cut, so long texts have to elide or wrap.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    new FocusOutline(*this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With no data yet this shows the "no earlier scan" notice until setData is called.
    rebuild();
}

void ChangesView::setData(Data data) {
    // Stored before the rebuild, because presentChanges reads the changes through a span over
    // data_.
    data_ = std::move(data);
    rebuild();
}

void ChangesView::rebuild() {
    // The old rows die with the old content when setWidget replaces it below, so their pointers
    // are dropped first.
    rows_.clear();
    presentation_ =
        presentChanges({data_.changes, data_.baselineDate, data_.baselineTotal, data_.root});

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("changesContent"));
    QVBoxLayout* column = toolScreenColumn(content);
    // Stays null without a header presentation, and the screen header then gets no summary.
    QWidget* trailing = nullptr;
    if (presentation_.header) {
        trailing = new QWidget;
        trailing->setObjectName(QStringLiteral("changesSummary"));
        auto* summary = new QVBoxLayout(trailing);
        summary->setContentsMargins(0, 0, 0, 0);
        summary->setSpacing(4);
        auto* total = new ToneLabel(presentation_.header->totalText, scaledFont(26, QFont::Bold),
                                    TextTone::tinted, trailing,
                                    presentation_.header->grew ? grewColor() : Theme::success());
        total->setObjectName(QStringLiteral("changesTotal"));
        summary->addWidget(total, 0, Qt::AlignRight);
        auto* since = new ToneLabel(presentation_.header->sinceText, textFont(TextStyle::caption),
                                    TextTone::secondary, trailing);
        since->setObjectName(QStringLiteral("changesSince"));
        summary->addWidget(since, 0, Qt::AlignRight);
    }
    column->addWidget(new ScreenHeader(
        "chart.line.uptrend.xyaxis", Theme::hsb(0.52, 0.65, 0.85), uiText("What Changed"),
        uiText("Folders that grew or shrank since the last time you scanned this location."),
        trailing, content));

    switch (presentation_.content) {
        case ChangesContent::noBaseline:
            column->addWidget(contentUnavailable(
                "clock.arrow.circlepath", uiText("No earlier scan yet"),
                uiText("Scan this location again in a few days to see which folders grew."), 30,
                content));
            break;
        case ChangesContent::nothingChanged:
            // The 20 MB is only wording here: neither this view nor the presenter filters entries
            // by size, so the text has to agree with whatever makes the entries.
            column->addWidget(contentUnavailable(
                "checkmark.circle", uiText("Nothing changed much"),
                uiText("No folder grew or shrank by more than 20 MB."), 30, content));
            break;
        case ChangesContent::list: {
            auto* list = new QWidget(content);
            list->setObjectName(QStringLiteral("changeList"));
            auto* rows = new QVBoxLayout(list);
            // The rows line up with the header's visible edges, not the room kept for its shadow.
            const QMargins room = cardShadowRoom().toMargins();
            rows->setContentsMargins(room.left(), 0, room.right(), 0);
            rows->setSpacing(8);
            for (const ChangeRowPresentation& row : presentation_.rows) {
                auto* made = new ChangeRow(row, actions_, list);
                // Added in the order of the presentation, so rows_[i] belongs to
                // presentation_.rows[i].
                rows_.push_back(made);
                rows->addWidget(made);
            }
            column->addWidget(list);
            break;
        }
    }
    // Takes up the spare height, so that short content stays at the top instead of spreading out.
    column->addStretch(1);
    // Handed over last, with its layout filled. The scroll area takes ownership and deletes the
    // content it held before.
    setWidget(content);
}

}  // namespace velmora
