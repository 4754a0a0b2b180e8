#include "kit/screen_header.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "kit/screen_widgets.hpp"
#include "kit/text_style.hpp"
#include "kit/tile_icon.hpp"

namespace velmora {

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
    subtitle_ = new ClampedText(subtitle, textFont(TextStyle::callout), TextTone::secondary,
                                subtitleLines, subtitleWidth, this);
    subtitle_->setObjectName(QStringLiteral("screenSubtitle"));
    subtitle_->setMaximumWidth(subtitleWidth);
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);

    row->addSpacing(16);
    // Without trailing content the row still ends in the spacer, so the tile and the texts keep to
    // the leading edge.
    row->addStretch(0);
    if (trailing != nullptr) {
        trailing->setParent(this);
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
}

void ScreenHeader::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
}

}  // namespace velmora
