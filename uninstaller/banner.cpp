#include "uninstaller/banner.hpp"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>

#include "kit/screen_widgets.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"

namespace velmora {

namespace {

constexpr int padding = 12;
constexpr int spacing = 12;

}  // namespace

Banner::Banner(const std::string& symbol, QColor tint, const QString& message, QWidget* action,
               QWidget* parent, int maximumLines)
    : QWidget(parent), tint_(tint), action_(action) {
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(padding, padding, padding, padding);
    grid_->setHorizontalSpacing(spacing);
    grid_->setVerticalSpacing(8);
    const QFont symbolFont = textFont(TextStyle::title3);
    symbol_ = new SymbolView(symbol, symbolFont.pixelSize() > 0 ? symbolFont.pixelSize() : 20, 24,
                             TextTone::tinted, tint, this);
    grid_->addWidget(symbol_, 0, 0, Qt::AlignVCenter);
    message_ = new ClampedText(message, textFont(TextStyle::callout), TextTone::primary,
                               maximumLines, QWIDGETSIZE_MAX, this);
    message_->setObjectName(QStringLiteral("bannerMessage"));
    message_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Its height follows the width it gets. Its own least height is the one at its width of the
    // moment, which before the first layout is far too narrow: taken as the banner's least
    // height, it asks the column around it for more than the step has, and the column then
    // squeezes the banner below the height its text needs.
    message_->setMinimumHeight(1);
    grid_->addWidget(message_, 0, 1, Qt::AlignVCenter);
    grid_->setColumnStretch(1, 1);
    if (action_ != nullptr) {
        action_->setParent(this);
        grid_->addWidget(action_, 0, 2, Qt::AlignVCenter);
    }
}

QString Banner::message() const {
    return message_->text();
}

bool Banner::actionBelowAt(int width) const {
    if (action_ == nullptr) {
        return false;
    }
    const int message = width - 2 * padding - symbol_->sizeHint().width() - spacing;
    const int beside = message - spacing - action_->sizeHint().width();
    const auto lines = [this](int textWidth) {
        return ClampedText::lines(message_->text(), message_->font(), textWidth, 0).size();
    };
    return lines(beside) > messageLines && lines(message) < lines(beside);
}

void Banner::placeAction(bool below) {
    if (action_ == nullptr || below == actionBelow_) {
        return;
    }
    actionBelow_ = below;
    grid_->removeWidget(action_);
    if (below) {
        grid_->addWidget(action_, 1, 1, Qt::AlignRight | Qt::AlignTop);
    } else {
        grid_->addWidget(action_, 0, 2, Qt::AlignVCenter);
    }
    updateGeometry();
}

void Banner::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The place of the action follows the width alone, so this settles after one more layout.
    placeAction(actionBelowAt(width()));
}

void Banner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(shape, Theme::withOpacity(tint_, 0.1));
}

}  // namespace velmora
