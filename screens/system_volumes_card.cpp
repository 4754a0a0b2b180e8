/*
 * Lays out a card for the startup disk's system volumes: a title row with the total, a one-colour
 * bar, a box with one row per volume and a closing note. presentSystemVolumes supplies the total
 * and the rows, and the constructor just arranges them. The card has no controls and no way to
 * update, so changed volumes need a new card.
 */
#include "screens/system_volumes_card.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "kit/display_text.hpp"
#include "kit/screen_widgets.hpp"
#include "kit/text_style.hpp"
#include "kit/tile_icon.hpp"
#include "kit/verdict_bar.hpp"
#include "kit/verdict_style.hpp"
#include "screens/hidden_space_presenter.hpp"
#include "screens/overview_presenter.hpp"
#include "screens/screen_styles.hpp"
#include "screens/screen_text.hpp"

namespace velmora {

SystemVolumesCard::SystemVolumesCard(std::span<const VolumeUsage::Mounted> volumes, QWidget* parent)
    : Card(18, 18, parent) {
    setObjectName(QString::fromLatin1(volumesCardId));
    // The span is read here, during construction, and is not kept by the card.
    const SystemVolumesPresentation card = presentSystemVolumes(volumes);

    QVBoxLayout* column = contentLayout();
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    titleRow->addWidget(new TileIcon("internaldrive.fill", systemVolumesColor(), 38, this), 0,
                        Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(3);
    names->addWidget(new ToneLabel(uiText("System startup and recovery"),
                                   textFont(TextStyle::headline), TextTone::primary, this));
    auto* subtitle = new ToneLabel(uiText("Separate parts of the disk that the system manages."),
                                   textFont(TextStyle::caption), TextTone::secondary, this);
    subtitle->setWordWrap(true);
    names->addWidget(subtitle);
    // The stretch gives the names the spare width, which holds the total at the right edge.
    titleRow->addLayout(names, 1);
    titleRow->addSpacing(8);
    auto* total =
        new ToneLabel(card.totalText, scaledFont(20, QFont::Bold), TextTone::primary, this);
    total->setObjectName(QStringLiteral("volumesBytes"));
    titleRow->addWidget(total, 0, Qt::AlignTop);
    column->addLayout(titleRow);

    // The total is the bar's single part, so the bar shows one verdict and does not compare the
    // volumes with each other.
    auto* bar = new VerdictBar({{Insight::Verdict::system, card.totalBytes}}, 6, this);
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(bar);

    // Looked up once, since the rows share the same verdict symbol and colour.
    const VerdictStyle system = verdictStyle(Insight::Verdict::system);
    auto* box = new RowBox(12, 10, 6, this);
    const QFont callout = textFont(TextStyle::callout);
    for (const SystemVolumeRow& volume : card.rows) {
        // A widget rather than a bare layout, because a layout can't carry the tooltip with the
        // volume's path.
        auto* row = new QWidget(box);
        row->setObjectName(QStringLiteral("volumeRow"));
        row->setToolTip(plainToolTip(volume.path));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        // The symbol is scaled from the resolved font size: a 20 pixel font gives 20 * 1.15 = 23.
        line->addWidget(new SymbolView(system.symbol, QFontInfo(callout).pixelSize() * 1.15, 18,
                                       TextTone::tinted, system.color, row));
        line->addWidget(new ToneLabel(volume.name, textFont(TextStyle::callout, QFont::Medium),
                                      TextTone::primary, row));
        // Separates the name on the left from the used size, which lines up at the right edge of
        // the box.
        line->addStretch(1);
        line->addWidget(new ToneLabel(volume.usedText, callout, TextTone::secondary, row));
        box->layout()->addWidget(row);
    }
    column->addWidget(box);

    column->addWidget(
        new ToneLabel(uiText("They can't be deleted, and that's normal: every computer has them."),
                      textFont(TextStyle::caption), TextTone::secondary, this));
}

}  // namespace velmora
