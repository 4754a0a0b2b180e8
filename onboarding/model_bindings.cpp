/*
 * Joins the onboarding widgets to the app model in both directions. What the user does reaches the
 * model through callbacks or the assistant's host, and the model's change signals make the widgets
 * take its state again. Both factories keep the model by reference, so it must outlive the widgets
 * they return.
 */
#include "onboarding/model_bindings.hpp"

#include <QApplication>

#include <memory>

#include "engine/system/permissions.hpp"
#include "model/app_model.hpp"
#include "onboarding/permission_assistant.hpp"
#include "onboarding/welcome_view.hpp"

namespace velmora {
namespace {

// The assistant widget with the host it reads, so the host lives exactly as long as it.
class ModelPermissionAssistant : public PermissionAssistant {
  public:
    // The base is built first, while `host` still owns the object; the move afterwards hands over
    // only the pointer, so the reference given to the base stays good.
    ModelPermissionAssistant(std::unique_ptr<ModelAssistantHost> host, QWidget* parent)
        : PermissionAssistant(*host, parent), host_(std::move(host)) {}

  private:
    std::unique_ptr<ModelAssistantHost> host_;
};

}  // namespace

ModelAssistantHost::ModelAssistantHost(AppModel& model, std::function<void()> dismiss)
    : model_(model), dismiss_(std::move(dismiss)) {}

AssistantFacts ModelAssistantHost::facts() const {
    AssistantFacts facts;
    facts.accessGranted = model_.diskAccess() == Permissions::Status::granted;
    facts.hasPendingScan = model_.pendingScan().has_value();
    const std::optional<VolumeInfo> startup = model_.startupVolume();
    facts.hasStartupVolume = startup.has_value();
    facts.startupVolumeName = startup ? startup->name : std::string();
    return facts;
}

void ModelAssistantHost::refreshDiskAccess() {
    model_.refreshDiskAccess();
}

void ModelAssistantHost::scanAnyway() {
    model_.scanAnyway();
}

void ModelAssistantHost::resumePendingScan() {
    model_.resumePendingScan();
}

void ModelAssistantHost::dismiss() {
    // Calling an empty function would throw, so without a callback a dismissal does nothing.
    if (dismiss_) {
        dismiss_();
    }
}

QWidget* makeWelcomeScreen(AppModel& model, QWidget* parent) {
    WelcomeActions actions;
    actions.scanVolume = [&model](const VolumeInfo& volume) { model.scanVolume(volume.url); };
    actions.chooseFolder = [&model] { model.chooseAndScan(); };
    actions.setUpAccess = [&model] { model.setShowPermissionAssistant(true); };
    auto* view = new WelcomeView(std::move(actions), parent, model.environment().clock);
    // Filled at once, because the connections below bring only later changes.
    view->setVolumes(model.locations());
    view->setDiskAccess(model.diskAccess());
    // With `view` as the context object, Qt drops the connection when the view is destroyed, so
    // the lambda is never run with a dead pointer.
    QObject::connect(&model, &AppModel::volumesChanged, view,
                     [view, &model] { view->setVolumes(model.locations()); });
    QObject::connect(&model, &AppModel::diskAccessChanged, view,
                     [view, &model] { view->setDiskAccess(model.diskAccess()); });
    return view;
}

QWidget* makePermissionAssistant(AppModel& model, std::function<void()> dismiss, QWidget* parent) {
    auto* assistant = new ModelPermissionAssistant(
        std::make_unique<ModelAssistantHost>(model, std::move(dismiss)), parent);
    // `facts()` reads everything from the model on each call, so one refresh can answer any of
    // these signals.
    for (auto changed :
         {&AppModel::diskAccessChanged, &AppModel::pendingScanChanged, &AppModel::volumesChanged}) {
        QObject::connect(&model, changed, assistant, &PermissionAssistant::refresh);
    }
    return assistant;
}

}  // namespace velmora
