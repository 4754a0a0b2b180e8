#include "uninstaller/banner.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "kit/screen_widgets.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"

namespace velmora {

Banner::Banner(const std::string& symbol, QColor tint, const QString& message, QWidget* action,
               QWidget* parent)
    : QWidget(parent), tint_(tint) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    const QFont symbolFont = textFont(TextStyle::title3);
    row->addWidget(new SymbolView(symbol, symbolFont.pixelSize() > 0 ? symbolFont.pixelSize() : 20,
                                  24, TextTone::tinted, tint, this),
                   0, Qt::AlignVCenter);
    message_ = new ClampedText(message, textFont(TextStyle::callout), TextTone::primary,
                               messageLines, QWIDGETSIZE_MAX, this);
    message_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(message_, 1, Qt::AlignVCenter);
    if (action != nullptr) {
        action->setParent(this);
        row->addWidget(action, 0, Qt::AlignVCenter);
    }
}

QString Banner::message() const {
    return message_->text();
}

void Banner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(shape, Theme::withOpacity(tint_, 0.1));
}

}  // namespace velmora
