/*
 * Shows the path of folders down to the map's focus as clickable crumbs, with the focus's name,
 * size and share of its volume below. Changes of focus, volumes or scan root lead to `rebuild`,
 * which passes the focus to the crumbs, fills the labels and then lets `placeChip` arrange the
 * row. A click on a crumb goes to the map, not to the header, which follows when the map reports
 * its focus. `placeChip` measures the texts just set, so it has to come last, and it runs again on
 * each resize.
 */
#include "map/map_header.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "kit/display_text.hpp"
#include "kit/elided_label.hpp"
#include "kit/motion.hpp"
#include "kit/percent_text.hpp"
#include "kit/plain_label.hpp"
#include "kit/ring_gauge.hpp"
#include "kit/surface_style.hpp"
#include "kit/symbol_table.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "map/map_header_presenter.hpp"
#include "map/map_text.hpp"
#include "model/map_state.hpp"
#include "model/places.hpp"
#include "model/scan_state.hpp"
#include "platform/standardized_path.hpp"

namespace velmora {
namespace {

constexpr double crumbPaddingX = 8;
constexpr double crumbPaddingY = 3;
constexpr double crumbSpacing = 2;
constexpr double symbolGap = 4;

// The current crumb is bolder and so wider. Measuring and painting must both pass the crumb's own
// state, or its text would not fit its button.
QFont crumbFont(bool current) {
    return textFont(TextStyle::callout, current ? QFont::DemiBold : QFont::Normal);
}

QFont separatorFont() {
    return textFont(TextStyle::caption, QFont::Bold);
}

// Taken from the normal weight in either case, so the root's symbol is the same size in
// `layoutPieces` and `paintContent` whether or not the root is current.
double symbolSize() {
    return QFontMetricsF(crumbFont(false)).height();
}

}  // namespace

BreadcrumbBar::BreadcrumbBar(MapState& map, QWidget* parent) : ScrollingRow(parent), map_(map) {
    setObjectName(QStringLiteral("breadcrumbs"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BreadcrumbBar::setFocusNode(FileNode* focus) {
    // Only another node asks for a scroll to the end; a refresh of the same focus leaves the
    // reader's scroll position.
    if (focus != focus_) {
        scrollPending_ = true;
    }
    focus_ = focus;
    // Refilled even for the same focus, since names on the path may have changed. The crumbs hold
    // plain node pointers, so they must be replaced when the tree is.
    crumbs_ = breadcrumbs(focus);
    updateGeometry();
    // Without a width there is no end to scroll to, so the request stays pending until
    // `resizeEvent` finds one.
    if (scrollPending_ && width() > 0) {
        scrollToEnd();
        scrollPending_ = false;
    }
    // The path may now be shorter than before, which can leave the old offset past its end.
    clampOffset();
}

void BreadcrumbBar::resizeEvent(QResizeEvent* event) {
    ScrollingRow::resizeEvent(event);
    // Makes up for a scroll asked for before the bar had a width. Once the flag is cleared, later
    // resizes do not jump to the end.
    if (scrollPending_ && width() > 0) {
        scrollToEnd();
        scrollPending_ = false;
    }
}

// Places separators and buttons from left to right in content coordinates, one piece per crumb and
// in the same order. With a symbol 16 wide, a separator 14 wide and names of 40 and 50, the root's
// button spans 0 to 40 + 16 + 4 + 16 = 76, the separator 78 to 92 and the second button 94 to 160.
std::vector<BreadcrumbBar::Piece> BreadcrumbBar::layoutPieces() const {
    std::vector<Piece> pieces;
    const double height = this->height() > 0 ? this->height() : sizeHint().height();
    const QFontMetricsF separatorMetrics(separatorFont());
    // The separator is drawn as a symbol, not as text, so it gets a square as wide as its font is
    // high.
    const double separatorWidth = separatorMetrics.height();
    double x = 0;
    for (std::size_t i = 0; i < crumbs_.size(); ++i) {
        Piece piece;
        if (i > 0) {
            piece.separator = QRectF(x, 0, separatorWidth, height);
            x += separatorWidth + crumbSpacing;
        }
        const QFontMetricsF metrics(crumbFont(crumbs_[i].isCurrent));
        // The label is drawn as plain text, so the doubled "&" of the button text is undone.
        double width = metrics.horizontalAdvance(displayLine(crumbs_[i].node->name()));
        if (crumbs_[i].isRoot) {
            width += symbolSize() + symbolGap;
        }
        piece.button = QRectF(x, 0, width + 2 * crumbPaddingX, height);
        x += piece.button.width() + crumbSpacing;
        pieces.push_back(piece);
    }
    return pieces;
}

std::vector<QRectF> BreadcrumbBar::itemRects() const {
    std::vector<QRectF> rects;
    for (const Piece& piece : layoutPieces()) {
        rects.push_back(piece.button);
    }
    return rects;
}

double BreadcrumbBar::contentWidth() const {
    const std::vector<Piece> pieces = layoutPieces();
    // The last button's own edge is used, so the spacing added after it does not count as content.
    return pieces.empty() ? 0 : pieces.back().button.right();
}

QSize BreadcrumbBar::sizeHint() const {
    const double height = QFontMetricsF(crumbFont(true)).height() + 2 * crumbPaddingY;
    return {static_cast<int>(std::ceil(contentWidth())), static_cast<int>(std::ceil(height))};
}

// A long path must not keep the window wide: the bar may shrink to nothing and scrolls instead.
QSize BreadcrumbBar::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void BreadcrumbBar::paintContent(QPainter& painter) {
    const std::vector<Piece> pieces = layoutPieces();
    const QPalette& colors = palette();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Crumb& crumb = crumbs_[i];
        const Piece& piece = pieces[i];
        if (i > 0) {
            drawSymbol(painter, piece.separator, "chevron.right", piece.separator.width() * 0.9,
                       Theme::tertiary(colors));
        }
        if (crumb.isCurrent) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::withOpacity(Theme::accent(colors), 0.14));
            const double radius = piece.button.height() / 2;
            painter.drawRoundedRect(piece.button, radius, radius);
        }
        const QColor ink = crumb.isCurrent ? Theme::primary(colors) : Theme::secondary(colors);
        QRectF label =
            piece.button.adjusted(crumbPaddingX, crumbPaddingY, -crumbPaddingX, -crumbPaddingY);
        if (crumb.isRoot) {
            const double size = symbolSize();
            drawSymbol(painter, QRectF(label.left(), label.center().y() - size / 2, size, size),
                       "internaldrive", size * 0.9, ink);
            // Moves the text past the symbol by the same amount that `layoutPieces` added to the
            // root's width.
            label.setLeft(label.left() + size + symbolGap);
        }
        painter.setFont(crumbFont(crumb.isCurrent));
        painter.setPen(ink);
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         displayLine(crumb.node->name()));
    }
}

void BreadcrumbBar::itemClicked(std::size_t index) {
    if (index >= crumbs_.size()) {
        return;
    }
    // Read out before the call, because a change of focus can come back to `setFocusNode`, which
    // replaces `crumbs_`.
    FileNode* node = crumbs_[index].node;
    // The map is told even when the node is the focus already: that rebuilds the rings.
    map_.returnTo(*node);
}

// Builds two rows: the first holds a column of crumbs and title line, then a gap and the chip; the
// second waits for the chip. The widgets must all exist before `refresh` at the end, since
// `rebuild` writes to them.
MapHeader::MapHeader(MapParts parts, QWidget* parent) : QWidget(parent), parts_(parts) {
    setObjectName(QStringLiteral("mapHeader"));
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    auto* row = new QHBoxLayout();
    row_ = row;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    rows->addLayout(row);
    // The chip's own row, empty (and without height) while the chip stands beside the title.
    chipRow_ = new QHBoxLayout();
    chipRow_->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(chipRow_);

    auto* column = new QVBoxLayout();
    column->setSpacing(8);
    crumbs_ = new BreadcrumbBar(parts_.map, this);
    column->addWidget(crumbs_);
    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(10);
    name_ = new ElidedLabel({}, Qt::ElideMiddle, this);
    name_->setObjectName(QStringLiteral("mapTitle"));
    name_->setFont(scaledFont(28, QFont::Bold));
    name_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    size_ = plainLabel({}, scaledFont(20, QFont::Medium), this);
    setTextColor(size_, Theme::secondary(palette()));
    titleRow->addWidget(name_, 0, Qt::AlignBaseline);
    titleRow->addWidget(size_, 0, Qt::AlignBaseline);
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    row->addLayout(column, 1);
    // Together with the row's spacing of 16 on either side this makes 44, the `mapHeaderChipGap`
    // that `mapHeaderFit` subtracts. Change these numbers together.
    chipGap_ = new QSpacerItem(12, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    row->addItem(chipGap_);

    chip_ = new GlassSurface(SurfaceShape::capsule(), 0, this);
    chip_->contentLayout()->setContentsMargins(12, 8, 12, 8);
    chip_->contentLayout()->setSpacing(10);
    gauge_ = new RingGauge(0, 5, false, chip_);
    gauge_->setFixedSize(30, 30);
    chip_->contentLayout()->addWidget(gauge_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(1);
    share_ = plainLabel({}, textFont(TextStyle::headline), chip_);
    volumeName_ = plainLabel({}, textFont(TextStyle::caption), chip_);
    setTextColor(volumeName_, Theme::secondary(palette()));
    texts->addWidget(share_);
    texts->addWidget(volumeName_);
    chip_->contentLayout()->addLayout(texts);
    row->addWidget(chip_, 0, Qt::AlignBottom);

    refresh_.followRebuild(&parts_.map, &MapState::focusChanged);
    refresh_.followRebuild(&parts_.places, &Places::volumesChanged);
    // A new tree goes at once: the crumbs must not wait a turn while they name its old folders.
    refresh_.rebuildAtOnceOn(&parts_.scan, &ScanState::rootChanged);
    refresh();
}

void MapHeader::refresh() {
    refresh_.rebuildNow();
}

void MapHeader::rebuild() {
    FileNode* focus = parts_.map.focus();
    // Comes before the test for null so that the crumbs also let go of their old nodes when the
    // focus goes away.
    crumbs_->setFocusNode(focus);
    if (focus == nullptr) {
        // Without a focus the header is empty and takes no room.
        setVisible(false);
        return;
    }
    setVisible(true);
    name_->setText(displayLine(focus->name()));
    size_->setText(nodeSizeText(*focus));
    // The volume is looked up by the path of the scanned root, while the share is worked out from
    // the size of the focus.
    const FileNode* root = parts_.scan.root();
    const std::optional<VolumeInfo> volume =
        root != nullptr ? parts_.places.volumeHolding(standardizedPath(root->url())) : std::nullopt;
    const std::optional<double> share = volumeShare(focus->size(), volume);
    // Hidden when no volume is found or its total is below 1. `placeChip` reads this state and
    // counts a hidden chip as 0 wide.
    chip_->setVisible(share.has_value());
    if (share && volume) {
        gauge_->setFraction(*share);
        share_->setText(percentText(*share, 1));
        volumeName_->setText(uiText("of %1", {displayLine(volume->name)}));
    }
    placeChip();
}

void MapHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChip();
}

void MapHeader::placeChip() {
    const QFontMetricsF nameMetrics(name_->font());
    MapHeaderMeasures measures;
    measures.name = nameMetrics.horizontalAdvance(name_->text());
    // A name cut to a few letters says nothing: the chip makes way before that.
    measures.nameMinimum = 6 * nameMetrics.averageCharWidth();
    measures.size = size_->sizeHint().width();
    // Measured from its parts: a chip just shown still has its hidden size cached.
    const auto textWidth = [](const QLabel* label) {
        return QFontMetricsF(label->font()).horizontalAdvance(label->text());
    };
    const QMargins padding = chip_->contentLayout()->contentsMargins();
    // Padding of 12 on both sides, the gauge of 30, spacing of 10 and a longer text of 70.2 make
    // 134.2, rounded up to 135, plus 1 to spare: 136. The two texts stand one above the other, so
    // only the wider counts.
    measures.chip =
        chip_->isHidden()
            ? 0
            : std::ceil(padding.left() + gauge_->width() + chip_->contentLayout()->spacing() +
                        std::max(textWidth(share_), textWidth(volumeName_)) + padding.right()) +
                  1;
    const bool below = mapHeaderFit(width(), measures).chipBelow;
    // Most steps of a resize change nothing, and stopping here spares the layouts from being
    // rebuilt each time.
    if (below == chipBelow_) {
        return;
    }
    chipBelow_ = below;
    // The gap stays in the row, owned by it, and only closes while the chip stands below.
    chipGap_->changeSize(below ? 0 : 12, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // The chip is taken out of one layout before it joins the other, so it is never in both.
    // Removing it from a layout neither hides nor deletes it.
    if (below) {
        row_->removeWidget(chip_);
        chipRow_->addWidget(chip_, 0, Qt::AlignLeft);
    } else {
        chipRow_->removeWidget(chip_);
        row_->addWidget(chip_, 0, Qt::AlignBottom);
    }
    // A layout does not notice a spacer's new size by itself; without this the old gap would stay.
    row_->invalidate();
}

QString MapHeader::nameText() const {
    return name_->text();
}

QString MapHeader::sizeText() const {
    return size_->text();
}

QWidget* MapHeader::volumeChip() const {
    return chip_;
}

bool MapHeader::hasVolumeChip() const {
    // Asks for the chip's own hidden flag, not `isVisible`, which would also be false while the
    // window around it is not shown.
    return !chip_->isHidden();
}

QString MapHeader::volumeShareText() const {
    return share_->text();
}

}  // namespace velmora
