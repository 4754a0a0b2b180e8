/*
 * Passes the widgets' questions and requests on to the application model and keeps no copy of its
 * state, so each answer is read at the moment of the call. Reads gather several model values into
 * one small struct where a widget needs them together. The matching follow calls connect a
 * callback to the model's signals; the callback carries no data, so the widget reads again through
 * here. Commands go to the model or to the part of it that owns the matter, such as its scan, tray
 * or map state.
 */
#include "shell/model_commands.hpp"

#include <QObject>

#include "model/app_model.hpp"

namespace velmora {

namespace {

// Calls `changed` on each of `announcements` of the model while `receiver` lives.
template <typename... Signals>
void follow(const AppModel& model, QObject& receiver, const std::function<void()>& changed,
            Signals... announcements) {
    (QObject::connect(&model, announcements, &receiver, changed), ...);
}

}  // namespace

Places& ModelCommands::places() const {
    return model_->places();
}

ScanState& ModelCommands::scanState() const {
    return model_->scanState();
}

std::optional<ToolsSection> ModelCommands::toolsSection() const {
    // The qualified name is needed: inside the class, the member of the same name hides the free
    // function.
    return velmora::toolsSection(model_->phase(), model_->root());
}

std::optional<ModelCommands::Tool> ModelCommands::selectedTool() const {
    return sidebarSelection(model_->phase(), model_->tool());
}

BadgeInputs ModelCommands::badgeInputs() const {
    const AppModel& model = *model_;
    BadgeInputs inputs;
    // Without a root, `rootSize` keeps the value BadgeInputs starts with.
    if (const FileNode* root = model.root()) {
        inputs.rootSize = root->size();
    }
    inputs.actionableSuggestionBytes = actionableSuggestionBytes(model.suggestions());
    inputs.duplicatesFinished =
        model.duplicateState().state == AppModel::DuplicateState::Case::finished;
    // The flag travels with the sum, so a reader can tell a finished search that wastes nothing
    // from one that has not finished. The applications below follow the same pattern with
    // `appsLoaded`.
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

bool ModelCommands::isScanDone() const {
    return model_->phase() == Phase::done;
}

void ModelCommands::followTools(QObject& receiver, const std::function<void()>& changed) const {
    // Each signal is connected separately, so one change in the model that raises several of them
    // calls `changed` several times; the callback must bear being repeated. A new input to the
    // tool rows or badges needs its signal added here, or the sidebar goes stale.
    follow(*model_, receiver, changed, &AppModel::phaseChanged, &AppModel::toolChanged,
           &AppModel::rootChanged, &AppModel::suggestionsChanged, &AppModel::duplicateStateChanged,
           &AppModel::duplicateGroupsChanged, &AppModel::baselineTotalChanged,
           &AppModel::appsStateChanged, &AppModel::appsChanged);
}

ModelCommands::Shown ModelCommands::shown() const {
    // The focus is handed on as the model's own pointer, not a copy of the node, so it should be
    // read afresh after a change rather than kept.
    return {model_->phase(), model_->tool(), model_->focus()};
}

void ModelCommands::followShown(QObject& receiver, const std::function<void()>& changed) const {
    follow(*model_, receiver, changed, &AppModel::phaseChanged, &AppModel::toolChanged,
           &AppModel::focusChanged);
}

CommandEnabling ModelCommands::commandEnabling() const {
    const FileNode* focus = model_->focus();
    // The second value is false both without a focus and for a focus that has no parent, where
    // there is no enclosing folder to go to.
    return CommandEnabling::of(model_->root() != nullptr,
                               focus != nullptr && focus->parent() != nullptr);
}

void ModelCommands::followEnabling(QObject& receiver, const std::function<void()>& changed) const {
    follow(*model_, receiver, changed, &AppModel::rootChanged, &AppModel::focusChanged);
}

const std::optional<QString>& ModelCommands::errorMessage() const {
    return model_->errorMessage();
}

void ModelCommands::dismissError() const {
    model_->setErrorMessage(std::nullopt);
}

const std::optional<ModelCommands::ProtectedItem>& ModelCommands::protectedItem() const {
    return model_->protectedItem();
}

void ModelCommands::dismissProtectedItem() const {
    // The tray state does the clearing here, unlike the error text, which is reset on the model
    // directly.
    model_->trayState().dismissProtectedItem();
}

bool ModelCommands::showsPermissionAssistant() const {
    return model_->showPermissionAssistant();
}

void ModelCommands::closePermissionAssistant() const {
    model_->scanState().closePermissionAssistant();
}

void ModelCommands::followAlerts(QObject& receiver, const std::function<void()>& changed) const {
    follow(*model_, receiver, changed, &AppModel::errorMessageChanged,
           &AppModel::protectedItemChanged, &AppModel::showPermissionAssistantChanged);
}

void ModelCommands::chooseTool(Tool tool) const {
    // This check is what keeps a repeated choice from reaching the model's setter at all.
    if (model_->tool() != tool) {
        model_->setTool(tool);
    }
}

void ModelCommands::chooseAndScan() const {
    model_->chooseAndScan();
}

void ModelCommands::scanAgain() const {
    if (const FileNode* root = model_->root()) {
        model_->startScan(root->url());
    }
}

void ModelCommands::scanVolume(const std::string& url) const {
    model_->scanVolume(url);
}

void ModelCommands::scanSavedLocation(const SavedLocation& location) const {
    model_->scanSavedLocation(location);
}

void ModelCommands::showEnclosingFolder() const {
    model_->mapState().zoomOut();
}

}  // namespace velmora
