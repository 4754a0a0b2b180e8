#include "shell/model_commands.hpp"

namespace velmora {

CommandEnabling commandEnablingOf(const AppModel& model) {
    const FileNode* focus = model.focus();
    return CommandEnabling::of(model.root() != nullptr,
                               focus != nullptr && focus->parent() != nullptr);
}

BadgeInputs badgeInputsOf(const AppModel& model) {
    BadgeInputs inputs;
    if (const FileNode* root = model.root()) {
        inputs.rootSize = root->size();
    }
    inputs.actionableSuggestionBytes = actionableSuggestionBytes(model.suggestions());
    inputs.duplicatesFinished =
        model.duplicateState().state == AppModel::DuplicateState::Case::finished;
    if (inputs.duplicatesFinished) {
        inputs.wastedDuplicateBytes = wastedDuplicateBytes(model.duplicateGroups());
    }
    inputs.baselineTotal = model.baselineTotal();
    inputs.appsLoaded = model.appsState() == AppModel::AppsState::loaded;
    if (inputs.appsLoaded) {
        inputs.appsTotalSize = model.appsTotalSize();
    }
    return inputs;
}

void chooseTool(AppModel& model, AppModel::Tool tool) {
    if (model.tool() != tool) {
        model.setTool(tool);
    }
}

}  // namespace velmora
