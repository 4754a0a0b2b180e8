#pragma once

#include <functional>

#include "model/model_environment.hpp"

class QWidget;

namespace velmora {

// The model's folder dialog: one folder, folders only, no folder creation, modal over the main
// window that was active last. The chosen path is passed on as the dialog gives it.
class FolderDialogPicker : public FolderPicker {
  public:
    // `parentWindow` answers the window to put the dialog over (may be null).
    explicit FolderDialogPicker(std::function<QWidget*()> parentWindow);

    std::optional<std::string> chooseFolder(const Request& request) override;

  private:
    std::function<QWidget*()> parentWindow_;
};

}  // namespace velmora
