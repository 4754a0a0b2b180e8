#include "kit/screen_header.hpp"

#include <algorithm>
#include <cmath>

#include <QBoxLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "kit/screen_widgets.hpp"
#include "kit/text_style.hpp"
#include "kit/tile_icon.hpp"

namespace velmora {

namespace {

// Between the texts and the trailing widget beside them, and between the two when stacked.
constexpr int besideGap = 34;
constexpr int stackedGap = 10;
// More than a scroll bar is wide.
constexpr int hysteresis = 32;

}  // namespace

int ScreenHeader::subtitleWidthFor(const QFont& body) {
    return static_cast<int>(std::lround(subtitleWidth * std::max(1.0, fontScale(body))));
}

ScreenHeader::ScreenHeader(std::string symbol, QColor tint, const QString& title,
                           const QString& subtitle, QWidget* trailing, QWidget* parent)
    : Card(22, 20, parent) {
    setObjectName(QStringLiteral("screenHeader"));
    auto* row = new QHBoxLayout;
    contentLayout()->addLayout(row);
    row->setSpacing(18);
    row->addWidget(new TileIcon(std::move(symbol), tint, 54, this), 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto* titleLabel = new ToneLabel(title, scaledFont(28, QFont::Bold), TextTone::primary, this);
    titleLabel->setObjectName(QStringLiteral("screenTitle"));
    // A narrow window wraps the title rather than pushing the screen wider than the window.
    titleLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    // The width limit is the design's at the design font and grows with a larger one, so the
    // subtitle keeps its shape at any font size.
    const int width = subtitleWidthFor(QGuiApplication::font());
    subtitle_ = new ClampedText(subtitle, textFont(TextStyle::callout), TextTone::secondary,
                                subtitleLines, width, this);
    subtitle_->setObjectName(QStringLiteral("screenSubtitle"));
    subtitle_->setMaximumWidth(width);
    texts->addWidget(subtitle_);
    texts_ = texts;

    if (trailing == nullptr) {
        row->addLayout(texts, 1);
        row->addSpacing(16);
        // Without trailing content the row still ends in the spacer, so the tile and the texts
        // keep to the leading edge.
        row->addStretch(0);
        return;
    }
    body_ = new QBoxLayout(QBoxLayout::LeftToRight);
    body_->setSpacing(0);
    body_->addLayout(texts, 1);
    gap_ = new QSpacerItem(besideGap, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    body_->addSpacerItem(gap_);
    trailing_ = trailing;
    trailing_->setParent(this);
    body_->addWidget(trailing_, 0, Qt::AlignVCenter);
    row->addLayout(body_, 1);
}

int ScreenHeader::besideWidth() const {
    // The card's room around its body, then the body in the one form or the other.
    const int outer = Card::minimumSizeHint().width() - body_->minimumSize().width();
    const int texts = texts_->minimumSize().width();
    const int trailing = QWidgetItem(trailing_).minimumSize().width();
    return outer + texts + besideGap + trailing;
}

int ScreenHeader::stackedWidth() const {
    const int outer = Card::minimumSizeHint().width() - body_->minimumSize().width();
    return outer +
           std::max(texts_->minimumSize().width(), QWidgetItem(trailing_).minimumSize().width());
}

bool ScreenHeader::subtitleWhole(int textsWidth) const {
    const int usable = std::min(textsWidth, subtitle_->maximumTextWidth());
    return ClampedText::lines(subtitle_->text(), subtitle_->font(), usable, 0).size() <=
           subtitle_->maximumLines();
}

bool ScreenHeader::fitsBeside(int width) const {
    if (width < besideWidth()) {
        return false;
    }
    // Beside the trailing widget at its preferred width the texts get what is left; under it,
    // the whole body.
    const int outer = Card::minimumSizeHint().width() - body_->minimumSize().width();
    const int trailing = QWidgetItem(trailing_).sizeHint().width();
    return subtitleWhole(width - outer - besideGap - trailing) || !subtitleWhole(width - outer);
}

QSize ScreenHeader::minimumSizeHint() const {
    const QSize own = Card::minimumSizeHint();
    if (trailing_ == nullptr) {
        return own;
    }
    return {stackedWidth(), own.height()};
}

void ScreenHeader::followWidth() {
    if (trailing_ == nullptr) {
        return;
    }
    // Back beside only with room to spare: the stacked header is taller, which can take a
    // scroll bar away and widen it by that bar, and the two forms must not take turns.
    const bool beside = fitsBeside(width() - (beside_ ? 0 : hysteresis));
    if (beside != beside_) {
        placeTrailing(beside);
    }
}

bool ScreenHeader::event(QEvent* event) {
    // A new subtitle or trailing content changes what fits beside at the same width.
    if (event->type() == QEvent::LayoutRequest) {
        followWidth();
    }
    return Card::event(event);
}

void ScreenHeader::resizeEvent(QResizeEvent* event) {
    followWidth();
    Card::resizeEvent(event);
}

void ScreenHeader::placeTrailing(bool beside) {
    beside_ = beside;
    body_->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    gap_->changeSize(beside ? besideGap : 0, beside ? 0 : stackedGap, QSizePolicy::Fixed,
                     QSizePolicy::Fixed);
    body_->setAlignment(trailing_, beside ? Qt::AlignVCenter : Qt::AlignLeft);
    body_->invalidate();
    updateGeometry();
}

void ScreenHeader::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
}

}  // namespace velmora
