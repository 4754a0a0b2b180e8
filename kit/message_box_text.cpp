/*
 * Builds and adjusts message boxes: literal texts, a width that fits the title, and a default
 * button that destroys nothing. The helpers each work on a box that already exists; the question
 * at the end creates one, fills in its texts and buttons, applies the helpers that depend on
 * those, and opens it. The answer arrives later through a signal, not as a return value.
 */
#include "kit/message_box_text.hpp"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

#include "kit/display_text.hpp"
#include "kit/focus_ring.hpp"

namespace velmora {

void setPlainTexts(QMessageBox& box, const QString& text, const QString& informative) {
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setInformativeText(informative);
    // QMessageBox makes this label on the first informative text and gives it no format of ours.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        label->setTextFormat(Qt::PlainText);
    }
}

int titleBarWidth(const QString& title) {
    // Close, maximise and minimise buttons with their margins, and the icon, on common desktops.
    constexpr int buttonsAndMargins = 180;
    QFont font = QApplication::font();
    font.setBold(true);
    // A title 240 pixels wide in the bold font gives 240 + 180 = 420.
    return QFontMetrics(font).horizontalAdvance(title) + buttonsAndMargins;
}

void setFittingTitle(QMessageBox& box, const QString& title) {
    box.setWindowTitle(title);
    // The box's grid decides its width; a spacer across it is the one lower bound Qt keeps.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // rowCount() is one past the last row, so the spacer gets a row of its own across all
        // columns; the grid takes ownership of it.
        grid->addItem(new QSpacerItem(titleBarWidth(title), 0, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

void makeCancelTheDefault(QMessageBox& box) {
    for (QAbstractButton* button : box.buttons()) {
        if (auto* push = qobject_cast<QPushButton*>(button)) {
            // Both flags go: an auto-default button becomes the default again as soon as it gets
            // the focus.
            push->setDefault(false);
            push->setAutoDefault(false);
        }
    }
    if (auto* cancel = qobject_cast<QPushButton*>(box.button(QMessageBox::Cancel))) {
        box.setDefaultButton(cancel);
        // The loop above cleared this on Cancel too.
        cancel->setAutoDefault(true);
    }
}

QMessageBox* askBeforeDestroying(QWidget& parent, const DestructiveQuestion& question,
                                 std::function<void()> confirmed) {
    auto* box = new QMessageBox(QMessageBox::Warning, question.title, question.title,
                                QMessageBox::NoButton, &parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(question.name);
    setPlainTexts(*box, question.title, question.message);
    QPushButton* action = box->addButton(menuSafe(question.action), QMessageBox::DestructiveRole);
    if (!question.actionName.isEmpty()) {
        action->setObjectName(question.actionName);
    }
    box->addButton(QMessageBox::Cancel);
    // This and the rings act on the buttons present now, so both come after the last addButton.
    makeCancelTheDefault(*box);
    ringEveryControl(*box);
    box->setWindowModality(Qt::WindowModal);
    // With the box as context, the connection ends with it. Cancel also emits this signal, hence
    // the comparison with the action button.
    QObject::connect(box, &QMessageBox::buttonClicked, box,
                     [action, confirmed = std::move(confirmed)](QAbstractButton* clicked) {
                         if (clicked == action) {
                             confirmed();
                         }
                     });
    // Returns at once; the box deletes itself on closing, so a caller must not keep the plain
    // pointer beyond that.
    box->open();
    return box;
}

}  // namespace velmora
