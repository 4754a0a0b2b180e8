/*
 * Supplies two small pieces for the detail area: the title of each screen, and a centred
 * placeholder of an icon over a line of text. Screens that belong to a tool take the tool's own
 * title, so the two cannot drift apart; only welcome and scanning have texts of their own here.
 */
#include "shell/shell_screens.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "kit/display_text.hpp"
#include "kit/plain_label.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "kit/tile_icon.hpp"
#include "shell/tool_presentation.hpp"

namespace velmora {

QString detailScreenTitle(DetailScreen screen) {
    switch (screen) {
        case DetailScreen::welcome:
            return uiText("Welcome");
        case DetailScreen::scanning:
            return uiText("Scanning");
        case DetailScreen::overview:
            return toolTitle(AppModelTypes::Tool::overview);
        case DetailScreen::map:
            return toolTitle(AppModelTypes::Tool::map);
        case DetailScreen::suggestions:
            return toolTitle(AppModelTypes::Tool::suggestions);
        case DetailScreen::duplicates:
            return toolTitle(AppModelTypes::Tool::duplicates);
        case DetailScreen::changes:
            return toolTitle(AppModelTypes::Tool::changes);
        // Leaves the switch for the return below, which also gives every path a value. There is no
        // default case, so a compiler can warn about a screen added without a title; at run time
        // such a screen would get the apps title.
        case DetailScreen::apps:
            break;
    }
    return toolTitle(AppModelTypes::Tool::apps);
}

// The view belongs to `parent`, or to the caller when that is null; the tile and label belong to
// the view.
QWidget* makeEmptyView(const QString& title, const char* symbol, QWidget* parent) {
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("emptyView"));
    auto* column = new QVBoxLayout(view);
    // Equal stretches here and at the end keep the content in the vertical middle at any height.
    column->addStretch(1);
    auto* tile = new TileIcon(symbol, Theme::accent(view->palette()), 56, view);
    column->addWidget(tile, 0, Qt::AlignHCenter);
    QLabel* label = plainLabel(title, textFont(TextStyle::title2, QFont::DemiBold), view);
    label->setObjectName(QStringLiteral("emptyViewTitle"));
    column->addWidget(label, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

}  // namespace velmora
