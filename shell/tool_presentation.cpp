/*
 * Turns a tool value into the words and the symbol name shown for it, through two switches that
 * share no state. The switches must stay in step: a new tool needs a case in both.
 */
#include "shell/tool_presentation.hpp"

#include "kit/display_text.hpp"

namespace velmora {

QString toolTitle(AppModelTypes::Tool tool) {
    switch (tool) {
        case AppModelTypes::Tool::overview:
            return uiText("Overview");
        case AppModelTypes::Tool::map:
            return uiText("Disk Map");
        case AppModelTypes::Tool::suggestions:
            return uiText("Suggestions");
        case AppModelTypes::Tool::duplicates:
            return uiText("Duplicates");
        case AppModelTypes::Tool::changes:
            return uiText("Changes");
        case AppModelTypes::Tool::apps:
            // Leaves the switch instead of returning, so the line after it answers for apps and
            // for a value that matches no case, and the function returns on every path.
            break;
    }
    return uiText("Uninstall Apps");
}

const char* toolSymbol(AppModelTypes::Tool tool) {
    switch (tool) {
        case AppModelTypes::Tool::overview:
            return "chart.bar.fill";
        case AppModelTypes::Tool::map:
            return "chart.pie.fill";
        case AppModelTypes::Tool::suggestions:
            return "sparkles";
        case AppModelTypes::Tool::duplicates:
            return "doc.on.doc.fill";
        case AppModelTypes::Tool::changes:
            return "chart.line.uptrend.xyaxis";
        case AppModelTypes::Tool::apps:
            break;
    }
    return "xmark.app.fill";
}

}  // namespace velmora
