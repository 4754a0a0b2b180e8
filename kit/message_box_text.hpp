#pragma once

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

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

// A question asked before something that destroys or moves the user's files.
struct DestructiveQuestion {
    QString name;  // the box's object name
    QString title;
    QString message;
    QString action;      // the text of the button that goes ahead
    QString actionName;  // that button's object name; none when empty
};

// Opens `question` as a window-modal warning under `parent` and returns it: plain texts, the
// action as the destructive button beside Cancel, Cancel the default, deleted when closed.
// `confirmed` runs when the action is chosen. Not run in a loop of its own: a refresh may delete
// the parent while the question is open, and the question, its child, then goes with it.
QMessageBox* askBeforeDestroying(QWidget& parent, const DestructiveQuestion& question,
                                 std::function<void()> confirmed);

}  // namespace velmora
