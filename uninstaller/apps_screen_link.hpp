#pragma once

#include <QObject>

namespace velmora {

// What the apps screen needs beyond the installed applications: whether a scan was made (the
// way back to the welcome screen is offered only before one) and the way there. The uninstall's
// own road (its end, reveal, the permission assistant) goes through the detail's ports.
// `ModelAppsLink` (model_apps_link.hpp) answers it with the model. Main thread only.
class AppsScreenLink : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    virtual bool isBeforeScan() const = 0;
    // Leaves for the overview.
    virtual void showOverview() = 0;

  signals:
    // `isBeforeScan` may have changed.
    void scanPhaseChanged();
};

}  // namespace velmora
