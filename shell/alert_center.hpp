#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include "kit/coalesced_refresh.hpp"
#include "shell/model_commands.hpp"
#include "shell/shell_screens.hpp"

namespace velmora {

class WindowList;

// Where a sheet of `size` goes: centred over its window's frame, kept on `screen`. Window
// managers place a dialog wherever they like (openbox puts some at the screen's corner), so the
// sheet is placed before it shows.
QPoint sheetPosition(const QRect& windowFrame, const QSize& size, const QRect& screen);

// Shows what the model raises for the user, once, on the most recently active main window: the
// error alert ("Something went wrong" and the message), the protected-item alert, and the
// permission assistant as a window-modal sheet. Closing one clears the model's property (the
// sheet also drops a parked scan); clearing the property closes it.
class AlertCenter : public QObject {
  public:
    AlertCenter(ModelCommands model, WindowList& windows, const ShellScreens& screens,
                QObject* parent = nullptr);

    QMessageBox* errorAlert() const { return errorAlert_; }
    QMessageBox* protectedAlert() const { return protectedAlert_; }
    QDialog* assistantSheet() const { return assistantSheet_; }
    // Presents what the model holds at once instead of on the next turn of the event loop.
    void updateNow();

  private:
    void update();
    void updateError(QWidget* host);
    void updateProtected(QWidget* host);
    void updateAssistant(QWidget* host);

    ModelCommands model_;
    WindowList& windows_;
    const ShellScreens& screens_;
    QPointer<QMessageBox> errorAlert_;
    QPointer<QMessageBox> protectedAlert_;
    QPointer<QDialog> assistantSheet_;
    CoalescedRefresh update_{[this] { update(); }};
};

}  // namespace velmora
