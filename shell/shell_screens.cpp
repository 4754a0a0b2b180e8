#include "shell/shell_screens.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "kit/display_text.hpp"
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
            return toolTitle(AppModel::Tool::overview);
        case DetailScreen::map:
            return toolTitle(AppModel::Tool::map);
        case DetailScreen::suggestions:
            return toolTitle(AppModel::Tool::suggestions);
        case DetailScreen::duplicates:
            return toolTitle(AppModel::Tool::duplicates);
        case DetailScreen::changes:
            return toolTitle(AppModel::Tool::changes);
        case DetailScreen::apps:
            break;
    }
    return toolTitle(AppModel::Tool::apps);
}

QWidget* makeEmptyView(const QString& title, const char* symbol, QWidget* parent) {
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("emptyView"));
    auto* column = new QVBoxLayout(view);
    column->addStretch(1);
    auto* tile = new TileIcon(symbol, Theme::accent(view->palette()), 56, view);
    column->addWidget(tile, 0, Qt::AlignHCenter);
    auto* label = new QLabel(title, view);
    label->setObjectName(QStringLiteral("emptyViewTitle"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(textFont(TextStyle::title2, QFont::DemiBold));
    column->addWidget(label, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

}  // namespace velmora
