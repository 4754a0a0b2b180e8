#pragma once

#include <QString>

class QMessageBox;

namespace velmora {

// Sets a message box's main and informative texts as plain text. Qt guesses rich text for the
// informative text otherwise, so a name such as "<i>Evil & Co" would turn markup on.
void setPlainTexts(QMessageBox& box, const QString& text, const QString& informative);

// Makes Cancel the default button of a confirmation whose action destroys or moves something:
// Return alone must never confirm it. The box must hold a Cancel button; no other button stays a
// default.
void makeCancelTheDefault(QMessageBox& box);

}  // namespace velmora
