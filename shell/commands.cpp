/*
 * Holds the rules behind the menus and the last window's closing, as functions that keep no state
 * and touch no widget.
 */
#include "shell/commands.hpp"

#include "shell/tool_presentation.hpp"

namespace velmora {

CommandEnabling CommandEnabling::of(bool hasRoot, bool focusHasParent) {
    // Filled by position, in the order of the struct's fields.
    return {true, hasRoot, hasRoot, focusHasParent};
}

std::vector<GoMenuItem> goMenuItems() {
    std::vector<GoMenuItem> items;
    int position = 1;
    for (const AppModelTypes::Tool tool : AppModelTypes::allTools) {
        // The third tool gets Qt::Key_0 + 3, which is Qt::Key_3; this holds for positions up to 9.
        items.push_back({tool, toolTitle(tool),
                         QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + position))});
        ++position;
    }
    return items;
}

bool quitsAfterLastWindowClosed(bool showMenuBar, bool trayIconShown) {
    return !(showMenuBar && trayIconShown);
}

}  // namespace velmora
