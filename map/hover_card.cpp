/*
 * Builds and paints a floating card that describes one node of the map. The constructor creates
 * the lasting widgets and subscribes to the model; `refresh` then picks the subject, refills those
 * widgets and shows or hides the card. Width and content depend on each other: `shownWidth`
 * measures the layout to choose a width, and `fitHeight` asks it again once the new texts are in,
 * going back through `refresh` if the answer has changed. `coversCenter_`, set by `shownWidth`,
 * tells `paintEvent` whether an opaque surface goes under the glass.
 */
#include "map/hover_card.hpp"

#include <algorithm>
#include <cmath>

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include "kit/badge.hpp"
#include "kit/display_text.hpp"
#include "kit/elided_label.hpp"
#include "kit/flow_layout.hpp"
#include "kit/item_symbol.hpp"
#include "kit/motion.hpp"
#include "kit/plain_label.hpp"
#include "kit/surface_style.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "kit/tile_icon.hpp"
#include "map/hover_card_presenter.hpp"
#include "map/map_host.hpp"

namespace velmora {

namespace {

// The label starts empty and `refresh` supplies its text. With word wrap on, its height follows
// from its width, which is why the card is sized through height-for-width.
QLabel* wrappedLabel(TextStyle style, QFont::Weight weight, const QColor& color, QWidget* parent) {
    auto* label = plainLabel({}, parent);
    label->setWordWrap(true);
    label->setFont(textFont(style, weight));
    setTextColor(label, color);
    return label;
}

// The text column's width in a card `cardWidth` wide.
int textWidthIn(int cardWidth) {
    // Takes off what the constructor lays out beside the column: two margins of 14, the icon of 36
    // with its shadow room on both sides, and the spacing of 12. A card of 340 leaves 264 less the
    // shadow room. Keep this in step with the constructor, or names are shortened for the wrong
    // width.
    return cardWidth - 2 * 14 - 36 - 2 * TileIcon::shadowRoom - 12;
}

// The name on at most two lines: broken anywhere (names rarely have spaces), shortened in the
// middle when two lines cannot hold it. A zero-width space between graphemes lets the label wrap
// there.
QString twoLineName(const QString& name, const QFont& font, int textWidth) {
    const QFontMetricsF metrics(font);
    QString shown = name;
    if (metrics.horizontalAdvance(name) > textWidth) {
        // Four average characters are held back from the two lines, since a line breaks before the
        // grapheme that does not fit and leaves that bit of width empty. With a text width of 264
        // and an average of 7, the name is cut to 528 - 28 = 500.
        shown = metrics.elidedText(name, Qt::ElideMiddle,
                                   2.0 * textWidth - 4 * metrics.averageCharWidth());
    }
    QString breakable;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, shown);
    qsizetype last = 0;
    // "abc" gets a break point after a and after b; `last > 0` keeps one from leading the text.
    // Cutting at grapheme boundaries keeps a letter together with its combining marks.
    while (graphemes.toNextBoundary() != -1) {
        const qsizetype next = graphemes.position();
        if (last > 0) {
            breakable += QChar(0x200B);
        }
        breakable += shown.mid(last, next - last);
        last = next;
    }
    return breakable;
}

}  // namespace

// The font scale counts only upward: 1.25 gives a width of 425, while 0.8 leaves it at 340. The
// closing `refresh` needs the complete layout, since it measures and fills the widgets built here.
HoverCard::HoverCard(MapHost& model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      width_(static_cast<int>(
          std::lround(cardWidth * std::max(1.0, fontScale(QGuiApplication::font()))))) {
    setObjectName(QStringLiteral("hoverCard"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedWidth(width_);
    const QPalette& colors = palette();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    icon_ = new TileIcon("doc.fill", Qt::gray, 36, this);
    row->addWidget(icon_, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout();
    column->setSpacing(4);
    name_ = wrappedLabel(TextStyle::headline, textWeight(TextStyle::headline),
                         Theme::primary(colors), this);
    column->addWidget(name_);
    path_ = new ElidedLabel({}, Qt::ElideLeft, this);
    path_->setFont(textFont(TextStyle::caption));
    path_->setColor(Theme::tertiary(colors));
    column->addWidget(path_);
    column->addSpacing(4);
    // The facts go onto another line rather than cut a figure where the card is narrow.
    factsRow_ = new FlowLayout(14, 4);
    column->addLayout(factsRow_);
    column->addSpacing(6);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    // A plain line frame is drawn in the widget's foreground colour, so the text colour is what
    // tints it.
    setTextColor(divider, Theme::primary(colors, 0.12));
    column->addWidget(divider);
    column->addSpacing(6);
    auto* insight = new QVBoxLayout();
    insight->setSpacing(5);
    badgeSlot_ = new QWidget(this);
    badgeRow_ = new QHBoxLayout(badgeSlot_);
    badgeRow_->setContentsMargins(0, 0, 0, 0);
    badgeRow_->setSpacing(8);
    title_ = new ElidedLabel({}, Qt::ElideRight, badgeSlot_);
    title_->setFont(textFont(TextStyle::subheadline, QFont::DemiBold));
    badgeRow_->addWidget(title_, 1);
    insight->addWidget(badgeSlot_);
    explanation_ = wrappedLabel(TextStyle::caption, QFont::Normal, Theme::secondary(colors), this);
    insight->addWidget(explanation_);
    impact_ = wrappedLabel(TextStyle::caption, QFont::Medium, Theme::primary(colors), this);
    insight->addWidget(impact_);
    column->addLayout(insight);
    row->addLayout(column, 1);

    for (const auto signal : {&MapHost::hoveredChanged, &MapHost::selectedChanged,
                              &MapHost::focusChanged, &MapHost::colorModeChanged}) {
        refresh_.follow(&model_, signal);
    }
    // A new root is applied at once, not through `refresh_` like the signals above.
    connect(&model_, &MapHost::rootChanged, this, &HoverCard::refresh);
    refresh();
}

void HoverCard::refresh() {
    // This run already covers a refresh that is still pending.
    refresh_.cancel();
    const FileNode* focus = model_.focus();
    const FileNode* node = hoverCardSubject(model_.hovered(), model_.selected(), focus);
    // Past this check `focus` is not null either, because `hoverCardSubject` returns null without
    // one; `*focus` below relies on that.
    if (node == nullptr) {
        hide();
        return;
    }
    const Tint tint = model_.nodeTint(*node);
    icon_->setSymbol(itemSymbol(*node));
    icon_->setTint(Theme::hsb(tint.hue, tint.saturation, tint.brightness));
    // The width comes before the name, which is broken and shortened to fit it. The layout
    // measured here still holds the previous item's texts, so `fitHeight` checks the width again
    // at the end.
    const int width = shownWidth();
    setFixedWidth(width);
    name_->setText(twoLineName(displayLine(node->name()), name_->font(), textWidthIn(width)));
    path_->setText(node->parent() != nullptr ? displayLine(node->parent()->url()) : QString());
    path_->setVisible(node->parent() != nullptr);

    // `takeAt` hands over the layout item, and deleting that item does not delete its widget, so
    // both are deleted here.
    while (QLayoutItem* item = factsRow_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    facts_.clear();
    const QPalette& colors = palette();
    for (const CardFact& fact : hoverCardFacts(*node, *focus, QLocale())) {
        auto* cell = new QWidget(this);
        auto* stack = new QVBoxLayout(cell);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(1);
        auto* value = plainLabel(fact.value, textFont(TextStyle::callout, QFont::DemiBold), cell);
        auto* label = plainLabel(fact.label, textFont(TextStyle::caption), cell);
        setTextColor(label, Theme::secondary(colors));
        stack->addWidget(value);
        stack->addWidget(label);
        factsRow_->addWidget(cell);
        // Shown now rather than on the next turn, so the card's height counts it.
        cell->show();
        facts_.emplace_back(fact.value, fact.label);
    }

    const Insight insight = model_.classify(*node);
    // Deleting the old badge also takes it out of `badgeRow_`, and index 0 puts the new one ahead
    // of the title. On the first run `badge_` is null, which `delete` accepts.
    delete badge_;
    badge_ = new VerdictBadge(insight.verdict, badgeSlot_);
    badgeRow_->insertWidget(0, badge_);
    badge_->show();
    title_->setText(displayLine(shownText(insight.title)));
    explanation_->setText(QString::fromStdString(shownText(insight.explanation)));
    impact_->setText(QString::fromStdString(shownText(insight.impact)));

    if (isHidden() && animationsEnabled()) {
        // The card comes in with a short spring instead of at once; what it shows changes at
        // once while it stays, so moving between items never flickers.
        auto* fade = new QGraphicsOpacityEffect(this);
        // Set before `show`, so the card does not flash at full strength in its first frame.
        fade->setOpacity(0);
        setGraphicsEffect(fade);
        animateSpring(this, "appear", Spring{0.2, 0.85}, 0.0, 1.0, [this](const QVariant& v) {
            // Looked up at each step rather than captured, because `setGraphicsEffect` deletes the
            // effect it replaces: a step after the removal below finds none and returns.
            auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
            if (effect == nullptr) {
                return;
            }
            if (v.toDouble() >= 0.999) {
                setGraphicsEffect(nullptr);  // drawn directly again once it is in
            } else {
                effect->setOpacity(std::clamp(v.toDouble(), 0.0, 1.0));
            }
        });
    }
    show();
    raise();
    fitHeight();
    // Children made just now are polished and laid out on the next turn of the event loop, and
    // only then report their final heights: measure once more then.
    refit_.request();
}

void HoverCard::fitHeight() {
    if (isVisible() && shownWidth() != width()) {
        // The map's area was laid out since: the card takes its width, the name its lines.
        refresh();
        return;
    }
    // Drops the cached size hints, which could still give the height for earlier texts.
    layout()->invalidate();
    resize(width(), heightForWidth(width()));
}

// More than a query: it also records whether the card covers the centre, and asks for a repaint
// when that changes. Without a parent, the grown width counts as the room.
int HoverCard::shownWidth() {
    const int room = parentWidget() != nullptr ? parentWidget()->width() : width_;
    const HoverCardPlacement placement =
        hoverCardPlacement(cardWidth, width_, room, keepClear_,
                           [this](int width) { return layout()->totalHeightForWidth(width); });
    if (placement.coversCenter != coversCenter_) {
        coversCenter_ = placement.coversCenter;
        update();
    }
    return placement.width;
}

void HoverCard::setKeepClear(const QRectF& area) {
    if (area == keepClear_) {
        return;
    }
    keepClear_ = area;
    // A hidden card only stores the area; the `refresh` that shows it measures against it.
    if (!isHidden()) {
        fitHeight();
    }
}

// Takes out the break points that `twoLineName` put in; a shortened name keeps its ellipsis.
QString HoverCard::nameText() const {
    return isHidden() ? QString() : QString(name_->text()).remove(QChar(0x200B));
}

QString HoverCard::pathText() const {
    return path_->isHidden() ? QString() : path_->text();
}

std::vector<std::pair<QString, QString>> HoverCard::facts() const {
    return facts_;
}

QString HoverCard::insightTitle() const {
    return title_->text();
}

void HoverCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the outline on pixel centres and keeps its antialiased edge inside
    // the widget.
    const QRectF surface = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (coversCenter_) {
        // Over the map's centre the glass would let that text show through the card's own.
        painter.fillPath(surfacePath(surface, SurfaceShape::roundedRect(18)),
                         Theme::windowBackground(palette()));
    }
    paintGlassBackground(painter, surface, SurfaceShape::roundedRect(18), palette());
}

}  // namespace velmora
