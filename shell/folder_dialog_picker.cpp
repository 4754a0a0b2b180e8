#include "shell/folder_dialog_picker.hpp"

#include <QDir>
#include <QFileDialog>

namespace velmora {

FolderDialogPicker::FolderDialogPicker(std::function<QWidget*()> parentWindow)
    : parentWindow_(std::move(parentWindow)) {}

std::optional<std::string> FolderDialogPicker::chooseFolder(const Request& request) {
    QFileDialog dialog(parentWindow_ ? parentWindow_() : nullptr);
    dialog.setFileMode(QFileDialog::Directory);
    // Read-only takes away "Create New Folder" (and renaming or deleting in the dialog).
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
    dialog.setWindowTitle(QString::fromStdString(request.message));
    dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(request.prompt));
    if (request.startFolder) {
        dialog.setDirectory(QString::fromStdString(*request.startFolder));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // File names reach us through Qt's local 8-bit decoding; encoding back gives the bytes.
    return QDir::cleanPath(dialog.selectedFiles().front()).toLocal8Bit().toStdString();
}

}  // namespace velmora
