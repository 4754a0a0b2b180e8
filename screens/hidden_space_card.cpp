/*
 * Builds the whole card in the constructor: the presenter turns the byte count and the access
 * status into texts and one yes-or-no choice, and the widgets are then laid out from those in the
 * base card's column. The title row and the explanation are the same in both cases; the choice
 * decides whether the card ends in a prompt with a button or in a plain note. No widget is kept in
 * a member, so showing another byte count or access status takes a new card.
 */
#include "screens/hidden_space_card.hpp"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/display_text.hpp"
#include "kit/screen_widgets.hpp"
#include "kit/text_style.hpp"
#include "kit/tile_icon.hpp"
#include "screens/hidden_space_presenter.hpp"
#include "screens/overview_actions.hpp"
#include "screens/overview_presenter.hpp"
#include "screens/screen_styles.hpp"
#include "screens/screen_text.hpp"

namespace velmora {

HiddenSpaceCard::HiddenSpaceCard(std::int64_t hiddenBytes, Permissions::Status access,
                                 OverviewActions& actions, QWidget* parent)
    : Card(18, 18, parent) {
    setObjectName(QString::fromLatin1(hiddenCardId));
    const HiddenSpacePresentation card = presentHiddenSpace(hiddenBytes, access);

    QVBoxLayout* column = contentLayout();
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    titleRow->addWidget(new TileIcon("eye.slash.fill", hiddenSpaceTileTint(), 38, this), 0,
                        Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(3);
    names->addWidget(new ToneLabel(uiText("Hidden or protected"), textFont(TextStyle::headline),
                                   TextTone::primary, this));
    auto* subtitle = new ToneLabel(uiText("Used space that no folder shows."),
                                   textFont(TextStyle::caption), TextTone::secondary, this);
    subtitle->setWordWrap(true);
    names->addWidget(subtitle);
    // The stretch of 1 hands the spare width to the names, which keeps the icon and the byte count
    // at their own widths at the two ends of the row.
    titleRow->addLayout(names, 1);
    titleRow->addSpacing(8);
    auto* bytes =
        new ToneLabel(card.bytesText, scaledFont(20, QFont::Bold), TextTone::primary, this);
    bytes->setObjectName(QStringLiteral("hiddenBytes"));
    titleRow->addWidget(bytes, 0, Qt::AlignTop);
    column->addLayout(titleRow);

    auto* explanation = new ToneLabel(
        uiText("The system keeps some data private: other users' home folders, the "
               "administrator's files, parts of the system's logs and caches, and files "
               "that running programs still hold open. It is real used space, but only an "
               "administrator can see all of it."),
        textFont(TextStyle::callout), TextTone::secondary, this);
    explanation->setWordWrap(true);
    column->addWidget(explanation);

    // The presenter sets the footnote's text and symbol by the same test as this flag, so the
    // layout chosen here fits the words it shows.
    if (card.showsAccessPrompt) {
        auto* prompt = new QHBoxLayout;
        prompt->setSpacing(12);
        auto* label = new SymbolLabel(card.footnoteSymbol.toStdString(), card.footnote,
                                      textFont(TextStyle::caption, QFont::Medium),
                                      TextTone::primary, {}, false, this);
        label->setObjectName(QStringLiteral("accessPrompt"));
        // At its own height, centred on the button: stretched to the button's height, its text
        // would sit at the top while its symbol stays in the middle.
        prompt->addWidget(label, 0, Qt::AlignVCenter);
        prompt->addStretch(1);
        // The stretch before this can shrink to nothing in a narrow card; the fixed 8 pixels still
        // hold the label and the button apart.
        prompt->addSpacing(8);
        auto* setUp = new QPushButton(menuSafe(uiText("Set Up Access…")), this);
        setUp->setObjectName(QStringLiteral("setUpAccess"));
        applyGlassButtonStyle(setUp);
        // The lambda holds a reference to the actions object, which must therefore outlive the
        // card. With the card as context, Qt drops the connection when the card is destroyed.
        connect(setUp, &QPushButton::clicked, this,
                [&actions] { actions.showPermissionAssistant(); });
        prompt->addWidget(setUp);
        column->addLayout(prompt);
    } else {
        auto* note =
            new SymbolLabel(card.footnoteSymbol.toStdString(), card.footnote,
                            textFont(TextStyle::caption), TextTone::secondary, {}, true, this);
        note->setObjectName(QStringLiteral("accessNote"));
        column->addWidget(note);
    }
}

}  // namespace velmora
