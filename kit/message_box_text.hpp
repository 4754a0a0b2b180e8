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

// Sets the box's window title and makes the box at least as wide as the title needs in a window
// manager's title bar (bold text beside its buttons): Qt sizes a box by its texts alone, so a
// short text left the title cut in the middle.
void setFittingTitle(QMessageBox& box, const QString& title);

// The width a title bar needs for `title`: the text in the bold application font and room for
// the bar's buttons and margins.
int titleBarWidth(const QString& title);

}  // namespace velmora
