#include "kit/message_box_text.hpp"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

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

void makeCancelTheDefault(QMessageBox& box) {
    for (QAbstractButton* button : box.buttons()) {
        if (auto* push = qobject_cast<QPushButton*>(button)) {
            push->setDefault(false);
            push->setAutoDefault(false);
        }
    }
    if (auto* cancel = qobject_cast<QPushButton*>(box.button(QMessageBox::Cancel))) {
        box.setDefaultButton(cancel);
        cancel->setAutoDefault(true);
    }
}

}  // namespace velmora
