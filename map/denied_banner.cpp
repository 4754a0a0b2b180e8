#include "map/denied_banner.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "kit/display_text.hpp"
#include "kit/plain_label.hpp"
#include "kit/symbol_table.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "map/map_header_presenter.hpp"
#include "map/map_parts.hpp"

namespace velmora {

DeniedBanner::DeniedBanner(MapActions& actions, std::int64_t count, std::int64_t own,
                           QWidget* parent)
    : GlassSurface(SurfaceShape::roundedRect(14), 12, parent) {
    setObjectName(QStringLiteral("deniedBanner"));
    QHBoxLayout* row = contentLayout();
    row->setSpacing(12);
    auto* symbol = new QLabel(symbolText("lock.trianglebadge.exclamationmark.fill"), this);
    symbol->setFont(symbolFont(QFontMetricsF(textFont(TextStyle::title3)).height()));
    setTextColor(symbol, Theme::hsb(0.08, 0.9, 0.98));
    row->addWidget(symbol);
    text_ = plainLabel({}, this);
    text_->setWordWrap(true);
    text_->setFont(textFont(TextStyle::callout));
    row->addWidget(text_, 1);
    button_ = new QPushButton(menuSafe(uiText("Set Up Access…")), this);
    applyGlassButtonStyle(button_);
    row->addWidget(button_);
    connect(button_, &QPushButton::clicked, this,
            [&actions] { actions.showPermissionAssistant(); });
    setCount(count, own);
}

void DeniedBanner::setCount(std::int64_t count, std::int64_t own) {
    text_->setText(deniedBannerText(count, own, QLocale()));
    // An administrator's access changes nothing for folders the user shut themselves.
    button_->setVisible(own < count);
}

QString DeniedBanner::text() const {
    return text_->text();
}

}  // namespace velmora
