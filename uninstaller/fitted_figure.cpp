/*
 * Draws one line of text in the widget's font, or in a smaller one from `fittedFont` where the
 * width is too small. The font is worked out again from the current width at each paint, so a
 * resize leaves no stored font to correct.
 */
#include "uninstaller/fitted_figure.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "kit/text_style.hpp"
#include "kit/theme.hpp"

namespace velmora {

FittedFigure::FittedFigure(const QFont& font, QColor tint, double smallestScale, QWidget* parent)
    : QWidget(parent), tint_(tint), smallestScale_(smallestScale) {
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void FittedFigure::setText(const QString& text) {
    text_ = text;
    // Both size hints depend on the text, so the layout must ask for them again; a repaint alone
    // would keep the old width.
    updateGeometry();
    update();
}

QFont FittedFigure::shownFont() const {
    return fittedFont(font(), text_, width(), smallestScale_);
}

QSize FittedFigure::sizeHint() const {
    const QFontMetricsF metrics(font());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text_))),
            static_cast<int>(std::ceil(metrics.height()))};
}

QSize FittedFigure::minimumSizeHint() const {
    // With no room at all, the text shrinks as far as it may.
    const QFontMetricsF smallest(fittedFont(font(), text_, 0, smallestScale_));
    // Only the width shrinks: the height stays that of the full font, so a row keeps its height
    // when the figure gets smaller.
    return {static_cast<int>(std::ceil(smallest.horizontalAdvance(text_))), sizeHint().height()};
}

void FittedFigure::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(shownFont());
    painter.setPen(tint_.isValid() ? tint_ : Theme::primary(palette()));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, text_);
}

}  // namespace velmora
