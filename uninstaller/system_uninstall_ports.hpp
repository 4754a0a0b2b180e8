#pragma once

#include <memory>

#include "catalogue/catalogue_environment.hpp"
#include "uninstaller/app_detail.hpp"
#include "uninstaller/uninstall_session.hpp"

class QWidget;

namespace velmora {

class AppModel;
class Workspace;

// The real ports over the catalogue's environment: its moves and Trash, the elevated helper
// through pkexec on a thread of its own, the erase on Qt's thread pool, Qt timers for the watcher,
// the program's `workspace` for reveal. Answers come back on the main thread through the
// application object. Needs a QCoreApplication.
UninstallPorts systemUninstallPorts(const std::shared_ptr<const CatalogueEnvironment>& catalogue,
                                    const std::shared_ptr<Workspace>& workspace);

// The model behind a guarded pointer: once it is destroyed every call does nothing.
std::shared_ptr<UninstallModelLink> linkTo(AppModel& model);

// The detail's real ports: running instances through process descriptors, sessions over the
// model's catalogue and the real ports, the program's `workspace`, the model's clock.
AppDetailPorts systemDetailPorts(AppModel& model, const std::shared_ptr<Workspace>& workspace);

// The apps screen over the model with the real ports, for the main window.
QWidget* makeAppsScreen(AppModel& model, const std::shared_ptr<Workspace>& workspace,
                        QWidget* parent);

}  // namespace velmora
