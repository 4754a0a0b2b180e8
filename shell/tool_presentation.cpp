#include "shell/tool_presentation.hpp"

#include "kit/display_text.hpp"

namespace velmora {

QString toolTitle(AppModel::Tool tool) {
    switch (tool) {
        case AppModel::Tool::overview:
            return uiText("Overview");
        case AppModel::Tool::map:
            return uiText("Disk Map");
        case AppModel::Tool::suggestions:
            return uiText("Suggestions");
        case AppModel::Tool::duplicates:
            return uiText("Duplicates");
        case AppModel::Tool::changes:
            return uiText("Changes");
        case AppModel::Tool::apps:
            break;
    }
    return uiText("Uninstall Apps");
}

const char* toolSymbol(AppModel::Tool tool) {
    switch (tool) {
        case AppModel::Tool::overview:
            return "chart.bar.fill";
        case AppModel::Tool::map:
            return "chart.pie.fill";
        case AppModel::Tool::suggestions:
            return "sparkles";
        case AppModel::Tool::duplicates:
            return "doc.on.doc.fill";
        case AppModel::Tool::changes:
            return "chart.line.uptrend.xyaxis";
        case AppModel::Tool::apps:
            break;
    }
    return "xmark.app.fill";
}

}  // namespace velmora
