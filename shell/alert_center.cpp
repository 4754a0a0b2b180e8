/*
 * Turns three pieces of model state, an error, a protected item and the permission assistant, into
 * dialogs on a main window. A model change requests a coalesced update(), which picks the host
 * window once and lets each update method compare the state with its own dialog: open one, close
 * it or, for the alerts, refresh its text. The finished signal carries the other direction,
 * clearing the model's state when a dialog goes away. The dialogs delete themselves on close, and
 * the QPointer members then turn null, which lets a later update open a new one.
 */
#include "shell/alert_center.hpp"

#include <QScreen>
#include <algorithm>

#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/display_text.hpp"
#include "kit/focus_ring.hpp"
#include "kit/message_box_text.hpp"
#include "shell/main_window_presenter.hpp"
#include "shell/window_list.hpp"

namespace velmora {

namespace {

QMessageBox* makeAlert(QWidget* host, const QString& title, const QString& message) {
    auto* box = new QMessageBox(host);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    // Names and error texts are never read as markup.
    setPlainTexts(*box, title, message);
    QPushButton* ok = box->addButton(menuSafe(uiText("OK")), QMessageBox::RejectRole);
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    ringEveryControl(*box);
    return box;
}

}  // namespace

AlertCenter::AlertCenter(ModelCommands model, WindowList& windows, const ShellScreens& screens,
                         QObject* parent)
    : QObject(parent), model_(model), windows_(windows), screens_(screens) {
    model_.followAlerts(*this, [this] { update_.request(); });
}

void AlertCenter::updateNow() {
    update_.runNow();
}

void AlertCenter::update() {
    QWidget* host = windows_.mostRecentlyActive();
    updateError(host);
    updateProtected(host);
    updateAssistant(host);
}

void AlertCenter::updateError(QWidget* host) {
    const auto& message = model_.errorMessage();
    if (!message) {
        if (errorAlert_) {
            errorAlert_->close();
        }
        return;
    }
    if (errorAlert_) {
        // A box already on screen takes the new text in place, so repeated errors don't stack up;
        // this needs no host window.
        errorAlert_->setInformativeText(*message);
        return;
    }
    // With no main window nothing is opened and the message stays in the model, so a later update
    // can still show it.
    if (host == nullptr) {
        return;
    }
    errorAlert_ = makeAlert(host, uiText("Something went wrong"), *message);
    connect(errorAlert_, &QDialog::finished, this, [this] { model_.dismissError(); });
    errorAlert_->open();
}

void AlertCenter::updateProtected(QWidget* host) {
    const auto& item = model_.protectedItem();
    if (!item) {
        if (protectedAlert_) {
            protectedAlert_->close();
        }
        return;
    }
    if (protectedAlert_) {
        protectedAlert_->setText(protectedItemTitle(*item));
        protectedAlert_->setInformativeText(protectedItemMessage(*item));
        return;
    }
    if (host == nullptr) {
        return;
    }
    protectedAlert_ = makeAlert(host, protectedItemTitle(*item), protectedItemMessage(*item));
    protectedAlert_->setIcon(QMessageBox::Information);
    connect(protectedAlert_, &QDialog::finished, this, [this] { model_.dismissProtectedItem(); });
    protectedAlert_->open();
}

// Centres first, then clamps. An 800x600 frame at (100, 100) puts a 520x420 sheet at x = 100 + 140
// = 240 and y = 100 + 90 = 190.
QPoint sheetPosition(const QRect& windowFrame, const QSize& size, const QRect& screen) {
    QPoint at(windowFrame.x() + ((windowFrame.width() - size.width()) / 2),
              windowFrame.y() + ((windowFrame.height() - size.height()) / 2));
    // QRect::right() is left + width - 1, hence the + 1: on a screen 1920 wide starting at 0, a
    // sheet 520 wide can go up to x = 1400. For a sheet wider than the screen, std::max lifts the
    // upper bound to the left edge, because std::clamp requires its bounds in order.
    at.setX(std::clamp(at.x(), screen.left(),
                       std::max(screen.left(), screen.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), screen.top(),
                       std::max(screen.top(), screen.bottom() + 1 - size.height())));
    return at;
}

void AlertCenter::updateAssistant(QWidget* host) {
    if (!model_.showsPermissionAssistant()) {
        if (assistantSheet_) {
            assistantSheet_->close();
        }
        return;
    }
    if (assistantSheet_ || host == nullptr) {
        return;
    }
    auto* sheet = new QDialog(host);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setWindowTitle(uiText("Full Disk Access"));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto dismiss = [sheet] { sheet->close(); };
    QWidget* content = screens_.permissionAssistant
                           ? screens_.permissionAssistant(model_.model(), dismiss, sheet)
                           : makeEmptyView(uiText("Full Disk Access"), "lock.shield.fill", sheet);
    layout->addWidget(content);
    if (!screens_.permissionAssistant) {
        auto* close = new QPushButton(menuSafe(uiText("Close")), sheet);
        connect(close, &QPushButton::clicked, sheet, &QDialog::close);
        layout->addWidget(close, 0, Qt::AlignRight);
        sheet->resize(520, 420);
    }
    // However the sheet goes away, a scan the access gate parked is dropped with it.
    connect(sheet, &QDialog::finished, this, [this] { model_.closePermissionAssistant(); });
    assistantSheet_ = sheet;
    // sheetPosition() works from the sheet's size, so the size is settled before the move, and the
    // move comes before open().
    sheet->adjustSize();
    QWidget* window = host->window();
    const QScreen* screen = window->screen();
    sheet->move(sheetPosition(window->frameGeometry(), sheet->size(),
                              screen != nullptr ? screen->availableGeometry() : QRect()));
    sheet->open();
}

}  // namespace velmora
