/*
 * Works out every text and button the sheet shows from where the uninstall stands.
 * `UninstallSheetSnapshot::of` reads the session once, and `uninstallSheetContent` builds the
 * whole content from that snapshot alone, so no text depends on a live session. The step picks the
 * branch: the two waiting steps add `problemFor` when a problem is recorded, and the finished step
 * hands over to `summaryFor`. Nothing here keeps state or runs an action; a button only carries
 * the `SheetAction` that its click stands for. Names go through `displayLine` before they enter a
 * sentence.
 */
#include "uninstaller/uninstall_sheet_content.hpp"

#include <QStringList>

#include "engine/system/byte_formatter.hpp"
#include "kit/display_text.hpp"
#include "kit/theme.hpp"

namespace velmora {
namespace {

using Step = UninstallSession::Step;

// Both the summary and the “Free … Now” button format their counts here, so the same count reads
// the same in both places.
QString bytes(std::int64_t count) {
    return QString::fromStdString(byteFormatter().string(count));
}

// Each name is cleaned by itself and the separators are added afterwards, so "Foo" and "cache"
// become "Foo, cache". An empty list gives an empty string, which is why callers check for one
// before they build a sentence around it.
QString names(const std::vector<std::string>& list) {
    QStringList shown;
    for (const std::string& name : list) {
        shown.push_back(displayLine(name));
    }
    return shown.join(", ");
}

// Steps that look alike to the user share a line. A step without a case here ends at the last
// return and gets an empty subtitle.
QString subtitle(Step step) {
    switch (step) {
        case Step::removing:
        case Step::erasing:
            return uiText("Almost there.");
        case Step::finderRemovingApp:
        case Step::finderRemovingItems:
            return uiText("The system asks for the administrator password.");
        case Step::waitingForApp:
            return uiText("Step 1 of 2: remove the app as administrator.");
        case Step::waitingForAdminItems:
            return uiText("Last step: a few protected items.");
        case Step::appMovedElsewhere:
            return uiText("Nothing else was removed.");
        case Step::blocked:
            return uiText("The system asked for permission.");
        case Step::done:
            return uiText("All set.");
    }
    return {};
}

// `retry` comes from the caller because the same kinds of result arise for the app and for the
// protected items, and Try Again has to repeat the right one of the two. A result that a second
// attempt can't change carries no button.
SheetProblem problemFor(const FinderTrash::Result& problem, SheetAction retry) {
    const SheetButton tryAgain{retry, uiText("Try Again")};
    switch (problem.kind) {
        case FinderTrash::Result::Kind::cancelled:
            return {uiText("Nothing moved because the administrator password was cancelled. Try "
                           "again, or do it by hand below."),
                    tryAgain};
        case FinderTrash::Result::Kind::notAllowed:
            // There is no settings page that grants it: only an administrator can.
            return {uiText("This account may not act as an administrator here. Ask an "
                           "administrator, or do it by hand below."),
                    std::nullopt};
        case FinderTrash::Result::Kind::failed:
        // `moved` is not a failure, but it is named so that the switch covers it; it shares the
        // general text below with `failed`.
        case FinderTrash::Result::Kind::moved:
            break;
    }
    return {uiText("The system couldn't move it. Try again, or do it by hand below."), tryAgain};
}

// The main text depends on the order of the branches: an erase that has run comes first, then one
// that is still possible, then neither. The notes after it are independent of each other, so a
// summary can carry several at once.
SheetSummary summaryFor(const UninstallSheetSnapshot& s) {
    SheetSummary summary;
    const QString name = displayLine(s.appName);
    summary.headline = uiText("“%1” was uninstalled.", {name});
    if (s.didErase) {
        // An erase that gave back nothing leaves the summary unset, so the headline stands without
        // a “You got back” line for zero bytes.
        if (s.erasedBytes >= 1) {
            summary.summary = uiText("You got back %1. The rest of your Trash stayed as it was.",
                                     {bytes(s.erasedBytes)});
        }
    } else if (s.erasableBytes > 0) {
        // The text names all that was moved, while the button offers only what can be erased. With
        // `freedBytes` at 300 and `erasableBytes` at 200, the sentence says 300 and the button
        // 200.
        summary.summary = uiText(
            "%1 went to the Trash. To free the space now, Velmora deletes for good only what came "
            "from “%2”. The rest of your Trash stays as it is.",
            {bytes(s.freedBytes), name});
    } else {
        summary.summary =
            uiText("%1 went to the Trash. Empty the Trash to free the space for good.",
                   {bytes(s.freedBytes)});
    }
    // The note is needed only where the text sets this app's items apart from the rest of the
    // Trash, that is after an erase or while one is offered. With nothing erasable and no erase,
    // the summary already tells the user to empty the Trash, and the note is left out.
    if (s.leftProtectedInTrash && (s.didErase || s.erasableBytes >= 1)) {
        summary.protectedNote = uiText(
            "The protected items stay in the Trash. Emptying it may ask for the administrator "
            "password.");
    }
    // These items did reach the Trash and stayed there; those in `failed` below never left their
    // place. Keep the two lists apart, as the advice differs.
    if (!s.eraseFailed.empty()) {
        summary.eraseFailedNote = uiText(
            "Some items couldn't be deleted and stay in the Trash: %1.", {names(s.eraseFailed)});
    }
    if (!s.failed.empty()) {
        summary.failedNote = uiText("Some items couldn't be moved: %1.", {names(s.failed)});
        // Set only when something failed to move, and only if access is not granted yet: setting
        // it up again would change nothing.
        summary.offersAccessSetup = s.diskAccess != Permissions::Status::granted;
    }
    return summary;
}

}  // namespace

// The text builders see nothing but these fields. A new fact for the sheet has to be filled in
// here too, or it keeps its default and the texts ignore it.
UninstallSheetSnapshot UninstallSheetSnapshot::of(const UninstallSession& session) {
    UninstallSheetSnapshot snapshot;
    snapshot.step = session.step();
    snapshot.appName = session.app().name;
    snapshot.finderProblem = session.finderProblem();
    snapshot.leftProtectedInTrash = session.leftProtectedInTrash();
    snapshot.didErase = session.didErase();
    snapshot.erasableBytes = session.erasableBytes();
    snapshot.freedBytes = session.outcome().freed;
    snapshot.erasedBytes = session.outcome().erased;
    snapshot.eraseFailed = session.eraseFailed();
    snapshot.failed = session.outcome().failed;
    snapshot.diskAccess = session.diskAccess();
    return snapshot;
}

// Starts from empty content, and each case fills only the parts its step needs; what a case
// doesn't set keeps its default. `removing` and `erasing` set no buttons, so the user can't leave
// the sheet while files are being moved or deleted.
UninstallSheetContent uninstallSheetContent(const UninstallSheetSnapshot& s) {
    UninstallSheetContent content;
    const QString name = displayLine(s.appName);
    content.title = uiText("Uninstalling “%1”", {name});
    content.subtitle = subtitle(s.step);
    switch (s.step) {
        case Step::removing:
            content.progress = uiText("Moving files to the Trash…");
            break;
        case Step::erasing:
            content.progress = uiText("Deleting for good…");
            break;
        case Step::finderRemovingApp:
        case Step::finderRemovingItems:
            // Both password steps share the icon, the waiting line and the button; only the text
            // depends on the step. The one for the items takes no name, since it speaks of several
            // things outside the user folder.
            content.notice = SheetNotice{
                "lock.shield.fill", NoticeTone::accent,
                s.step == Step::finderRemovingItems
                    ? uiText("Velmora asked the system to move what is left outside your user "
                             "folder to the Trash, like helpers that start with the computer. "
                             "Enter your administrator password when the system asks: it goes "
                             "straight to the system, and Velmora never sees it.")
                    : uiText("Velmora asked the system to move “%1” to the Trash. Enter your "
                             "administrator password when the system asks: it goes straight to "
                             "the system, and Velmora never sees it.",
                             {name})};
            content.waiting = uiText("Waiting for the administrator password…");
            content.trailingButtons = {{SheetAction::doItByHand, uiText("Do It by Hand")}};
            break;
        case Step::waitingForApp:
            // Present only when an attempt left a problem. Without one the step shows just the
            // instructions, so they must make sense on their own.
            if (s.finderProblem) {
                content.problem = problemFor(*s.finderProblem, SheetAction::tryAgainForApp);
            }
            content.notice = SheetNotice{
                "info.circle.fill", NoticeTone::accent,
                uiText("Why by hand? Only an administrator may delete apps that belong to the "
                       "system, after entering the administrator password.")};
            content.steps = {
                {"cursorarrow.click.2",
                 uiText("A file manager window opened with “%1” selected.", {name})},
                {"trash.fill", uiText("Move it to the Trash, or press the Delete key.")},
                {"lock.fill", uiText("Enter your administrator password when the system asks.")},
            };
            content.waiting =
                uiText("Velmora continues by itself as soon as the app leaves its folder.");
            // Leading buttons help with the step at hand; the trailing one gives it up.
            content.leadingButtons = {{SheetAction::showAppAgain, uiText("Show in Folder Again"),
                                       SheetButtonLook::glass}};
            content.trailingButtons = {{SheetAction::cancel, uiText("Cancel")}};
            break;
        case Step::waitingForAdminItems:
            if (s.finderProblem) {
                // The retry has to be the one for the items: the app itself is dealt with by the
                // time this step shows.
                content.problem = problemFor(*s.finderProblem, SheetAction::tryAgainForItems);
            }
            content.steps = {
                {"checkmark.circle.fill", uiText("Done with what Velmora could remove by itself.")},
                {"cursorarrow.click.2",
                 uiText("The file manager now shows what is left outside your user folder, like "
                        "helpers that start with the computer.")},
                {"trash.fill",
                 uiText("Move them to the Trash and enter your administrator password.")},
            };
            content.waiting = uiText("Velmora finishes when they are gone.");
            content.leadingButtons = {{SheetAction::showItemsAgain, uiText("Show in Folder Again"),
                                       SheetButtonLook::glass}};
            content.trailingButtons = {{SheetAction::skip, uiText("Skip")}};
            break;
        case Step::appMovedElsewhere:
            content.notice = SheetNotice{
                "exclamationmark.triangle.fill", NoticeTone::warning,
                uiText("“%1” left its folder but didn't go to the Trash: it was moved somewhere "
                       "else, deleted, or its disk was disconnected. Velmora left the files it "
                       "left behind where they are.",
                       {name})};
            content.trailingButtons = {
                {SheetAction::done, uiText("Done"), SheetButtonLook::plain, true}};
            break;
        case Step::blocked:
            content.notice = SheetNotice{
                "hand.raised.fill", NoticeTone::warning,
                uiText("The system didn't let Velmora move “%1”. You can remove it as an "
                       "administrator instead.",
                       {name})};
            content.leadingButtons = {{SheetAction::removeAsAdministrator,
                                       uiText("Remove as Administrator"), SheetButtonLook::glass}};
            content.trailingButtons = {{SheetAction::cancel, uiText("Cancel")}};
            break;
        case Step::done: {
            content.summary = summaryFor(s);
            // The choice appears only while something can be erased and no erase has run. After an
            // erase the sheet offers just Done, even if some bytes still count as erasable because
            // items failed to delete.
            if (s.erasableBytes >= 1 && !s.didErase) {
                content.trailingButtons = {
                    {SheetAction::keepInTrash, uiText("Keep in Trash"), SheetButtonLook::glass},
                    {SheetAction::freeNow, uiText("Free %1 Now", {bytes(s.erasableBytes)}),
                     SheetButtonLook::prominent, true},
                };
            } else {
                content.trailingButtons = {
                    {SheetAction::done, uiText("Done"), SheetButtonLook::prominent, true}};
            }
            break;
        }
    }
    return content;
}

// The values are, in order, the question, its explanation and the label of the confirming button.
// The name is cleaned here, so callers pass it as the app gives it.
EraseConfirmation eraseConfirmation(const std::string& appName) {
    return {uiText("Delete what came from “%1” for good?", {displayLine(appName)}),
            uiText("You can't undo this. The rest of your Trash stays as it is."),
            uiText("Delete for Good")};
}

QColor warningColor() {
    return Theme::hsb(0.11, 0.8, 0.92);
}

QColor successColor() {
    return Theme::hsb(0.38, 0.65, 0.75);
}

}  // namespace velmora
