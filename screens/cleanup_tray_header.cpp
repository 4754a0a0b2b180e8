#include "screens/cleanup_tray_header.hpp"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStyle>

#include <algorithm>
#include <cmath>

#include "kit/display_text.hpp"
#include "kit/elided_label.hpp"
#include "kit/screen_widgets.hpp"
#include "kit/text_style.hpp"
#include "screens/cleanup_tray_presenter.hpp"

namespace velmora {

namespace {

// Between the symbol and the title, as in the other labels with a symbol.
constexpr int symbolSpacing = 5;

}  // namespace

CleanupTrayHeader::CleanupTrayHeader(std::optional<QString> total, QWidget* parent)
    : QWidget(parent), headline_(textFont(TextStyle::headline)) {
    setObjectName(QStringLiteral("trayHeader"));
    const double symbolSize = QFontInfo(headline_).pixelSize() * 1.15;
    symbol_ = new SymbolView("trash.fill", symbolSize, symbolSize, TextTone::primary, {}, this);
    title_ = new ElidedLabel(uiText("Cleanup"), Qt::ElideRight, this);
    title_->setFont(headline_);
    if (total) {
        total_ = new ToneLabel(*total, headline_, TextTone::primary, this);
        total_->setObjectName(QStringLiteral("trayTotal"));
        // Its top is where the title's baseline puts it, whatever leading the label adds below.
        total_->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CleanupTrayHeader::setTotal(const QString& text) {
    if (total_ != nullptr) {
        total_->setText(text);
        place();
    }
}

namespace {

int advance(const QFont& font, const QString& text) {
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

}  // namespace

int CleanupTrayHeader::titleWidth() const {
    return symbol_->sizeHint().width() + symbolSpacing + advance(headline_, title_->text());
}

QSize CleanupTrayHeader::sizeHint() const {
    int width = titleWidth();
    if (total_ != nullptr) {
        width += trayHeaderGap + advance(headline_, total_->text());
    }
    int height = std::max(symbol_->sizeHint().height(), QFontMetrics(headline_).height());
    if (total_ != nullptr) {
        // A label asks for its font's line and, at some sizes, a pixel of leading more.
        height = std::max(height, total_->sizeHint().height());
    }
    return {width, height};
}

QSize CleanupTrayHeader::minimumSizeHint() const {
    // The header gives way before anything else in the tray: its parts shrink and elide.
    return {symbol_->sizeHint().width(), sizeHint().height()};
}

void CleanupTrayHeader::resizeEvent(QResizeEvent*) {
    place();
}

void CleanupTrayHeader::place() {
    const QString total = total_ != nullptr ? total_->text() : QString();
    const TrayHeaderFit fit = fitTrayHeader(width(), titleWidth(), headline_, total);
    const auto visual = [this](const QRect& rect) {
        return QStyle::visualRect(layoutDirection(), this->rect(), rect);
    };
    const QSize symbolSize = symbol_->sizeHint();
    const int symbolWidth = std::min(symbolSize.width(), fit.titleWidth);
    symbol_->setGeometry(
        visual({0, (height() - symbolSize.height()) / 2, symbolWidth, symbolSize.height()}));
    const int titleLeft = symbolSize.width() + symbolSpacing;
    title_->setGeometry(visual({titleLeft, 0, std::max(0, fit.titleWidth - titleLeft), height()}));
    if (total_ == nullptr) {
        return;
    }
    total_->setFont(fit.totalFont);
    // A shrunk total stands on the title's baseline.
    const QFontMetrics titleLine(headline_);
    const QFontMetrics totalLine(fit.totalFont);
    const int titleTop = (height() - titleLine.height()) / 2;
    const int totalTop = titleTop + titleLine.ascent() - totalLine.ascent();
    const int totalHeight = std::max(totalLine.height(), total_->sizeHint().height());
    total_->setGeometry(visual({width() - fit.totalWidth,
                                std::clamp(totalTop, 0, std::max(0, height() - totalHeight)),
                                fit.totalWidth, totalHeight}));
}

}  // namespace velmora
