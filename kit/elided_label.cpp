/*
 * Keeps the full text and works out the cut version from the current font and width whenever it is
 * painted or asked for, so a resize needs no bookkeeping. Setters that can change the size hint
 * notify the parent layout; those that change the look schedule a repaint.
 */
#include "kit/elided_label.hpp"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

namespace velmora {

ElidedLabel::ElidedLabel(QString text, Qt::TextElideMode mode, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), mode_(mode) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    // The hint follows the text, so the layout must ask again; the repaint is requested separately
    // because the new text may leave the size unchanged.
    updateGeometry();
    update();
}

QString ElidedLabel::shownText() const {
    return QFontMetricsF(font()).elidedText(text_, mode_, width());
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode) {
    mode_ = mode;
    update();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void ElidedLabel::setColor(const QColor& color) {
    color_ = color;
    update();
}

void ElidedLabel::setMaximumTextWidth(int width) {
    // The limit enters the size hint alone. A layout may still give the label more room, and the
    // text then uses it.
    maximumTextWidth_ = width;
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Rounded up, since a text 80.2 pixels wide would be cut in a label of 80 but fits in 81.
    const int textWidth = static_cast<int>(std::ceil(metrics.horizontalAdvance(text_)));
    return {std::min(textWidth, maximumTextWidth_), static_cast<int>(std::ceil(metrics.height()))};
}

QSize ElidedLabel::minimumSizeHint() const {
    const QFontMetricsF metrics(font());
    // Room for the ellipsis alone, so a layout may shrink the label far below its text.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(QStringLiteral("…")))),
            static_cast<int>(std::ceil(metrics.height()))};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    // A default-constructed QColor is invalid, which stands for no colour set; passing one to
    // setColor brings the palette's colour back.
    painter.setPen(color_.isValid() ? color_ : palette().color(QPalette::WindowText));
    painter.drawText(rect(), static_cast<int>(alignment_) | Qt::TextSingleLine, shownText());
}

}  // namespace velmora
