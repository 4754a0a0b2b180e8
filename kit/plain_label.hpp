#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace velmora {

// A label that shows its text as plain text, never as markup: names, paths and errors reach the
// screen as they are.
QLabel* plainLabel(const QString& text, QWidget* parent = nullptr);
QLabel* plainLabel(const QString& text, const QFont& font, QWidget* parent = nullptr);

// Paints the widget's text (a frame's line) in a fixed colour.
void setTextColor(QWidget* widget, const QColor& color);

}  // namespace velmora
