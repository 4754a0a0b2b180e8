#pragma once

#include <QWidget>

#include <functional>

#include "onboarding/assistant_controller.hpp"

namespace velmora {

class AppModel;

// The assistant's view of the model: its disk-access facts and operations.
class ModelAssistantHost : public AssistantHost {
  public:
    ModelAssistantHost(AppModel& model, std::function<void()> dismiss);

    AssistantFacts facts() const override;
    void refreshDiskAccess() override;
    void scanAnyway() override;
    void resumePendingScan() override;
    void dismiss() override;

  private:
    AppModel& model_;
    std::function<void()> dismiss_;
};

// The welcome screen over the model, for the main window's detail area: it follows the model's
// volumes and disk access; a volume card requests a scan of its volume through the saved
// location of that path when one resolves (as the sidebar's rows do), else of the volume
// itself; "Choose a Folder…" opens the model's folder dialog; "Set Up Access…" asks for the
// assistant.
QWidget* makeWelcomeScreen(AppModel& model, QWidget* parent);

// The permission assistant's content over the model, for the main window's sheet: `dismiss`
// closes the sheet (whose owner drops the held-back scan). It follows the model's disk access,
// held-back scan and volumes.
QWidget* makePermissionAssistant(AppModel& model, std::function<void()> dismiss, QWidget* parent);

}  // namespace velmora
