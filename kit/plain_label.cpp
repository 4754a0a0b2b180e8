/*
 * Makes labels that take their text literally, and recolours a widget's text through its palette.
 */
#include "kit/plain_label.hpp"

#include <QLabel>

namespace velmora {

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    // The default, AutoText, would render text that looks like markup as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QLabel* plainLabel(const QString& text, const QFont& font, QWidget* parent) {
    QLabel* label = plainLabel(text, parent);
    label->setFont(font);
    return label;
}

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

}  // namespace velmora
