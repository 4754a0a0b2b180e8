#include "shell/commands.hpp"

#include "shell/tool_presentation.hpp"

namespace velmora {

CommandEnabling CommandEnabling::of(bool hasRoot, bool focusHasParent) {
    return {true, hasRoot, hasRoot, focusHasParent};
}

CommandEnabling CommandEnabling::of(const AppModel& model) {
    const FileNode* focus = model.focus();
    return of(model.root() != nullptr, focus != nullptr && focus->parent() != nullptr);
}

std::vector<GoMenuItem> goMenuItems() {
    std::vector<GoMenuItem> items;
    int position = 1;
    for (const AppModel::Tool tool : AppModel::allTools) {
        items.push_back({tool, toolTitle(tool),
                         QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + position))});
        ++position;
    }
    return items;
}

void chooseTool(AppModel& model, AppModel::Tool tool) {
    if (model.tool() != tool) {
        model.setTool(tool);
    }
}

bool quitsAfterLastWindowClosed(bool showMenuBar, bool trayIconShown) {
    return !(showMenuBar && trayIconShown);
}

}  // namespace velmora
