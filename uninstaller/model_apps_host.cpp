/*
 * Presents the application model through the `AppsHost` interface. Reads and commands go straight
 * to the model and nothing is cached here, so the screen and the model cannot disagree. Changes
 * come back as the model's signals, joined directly to the host's own.
 */
#include "uninstaller/model_apps_host.hpp"

#include "model/app_model.hpp"

namespace velmora {

ModelAppsHost::ModelAppsHost(AppModel& model, QObject* parent) : AppsHost(parent), model_(model) {
    // Signal joined to signal: the host emits its own as soon as the model does, and Qt drops the
    // connection when either object is destroyed.
    connect(&model, &AppModel::appsChanged, this, &AppsHost::appsChanged);
    connect(&model, &AppModel::appsStateChanged, this, &AppsHost::appsStateChanged);
    connect(&model, &AppModel::selectedAppIDChanged, this, &AppsHost::selectedAppIDChanged);
    connect(&model, &AppModel::lastUninstallChanged, this, &AppsHost::lastUninstallChanged);
    connect(&model, &AppModel::phaseChanged, this, &AppsHost::phaseChanged);
}

const std::vector<InstalledApp>& ModelAppsHost::apps() const {
    return model_.apps();
}
AppModelTypes::AppsState ModelAppsHost::appsState() const {
    return model_.appsState();
}
std::int64_t ModelAppsHost::appsTotalSize() const {
    return model_.appsTotalSize();
}
void ModelAppsHost::loadApps() {
    model_.loadApps();
}
const std::optional<std::string>& ModelAppsHost::selectedAppID() const {
    return model_.selectedAppID();
}
// Emits nothing itself: listeners hear of a new selection only when the model announces it through
// `selectedAppIDChanged`.
void ModelAppsHost::setSelectedAppID(std::optional<std::string> path) {
    model_.setSelectedAppID(std::move(path));
}
const std::optional<QString>& ModelAppsHost::lastUninstall() const {
    return model_.lastUninstall();
}
void ModelAppsHost::setLastUninstall(std::optional<QString> message) {
    model_.setLastUninstall(std::move(message));
}
AppModelTypes::Phase ModelAppsHost::phase() const {
    return model_.phase();
}
void ModelAppsHost::showOverview() {
    model_.setTool(AppModel::Tool::overview);
}

}  // namespace velmora
