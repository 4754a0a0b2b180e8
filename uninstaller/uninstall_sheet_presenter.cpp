/*
 * Works out every text and button the sheet shows, for apps moved to the Trash and for those that
 * flatpak uninstalls. `UninstallSheetSnapshot::of` reads the session once, and
 * `uninstallSheetContent` turns that snapshot into content, choosing by step. Failures get their
 * wording from `problemFor` or `flatpakFailure`; the finished step gets its from `summaryFor`,
 * which leaves the cases where the app itself isn't in the Trash to `leftBehindSummary`. Nothing
 * here keeps state or runs an action: a button only carries the `SheetAction` that its click
 * stands for. The texts claim no more than the snapshot tells, so a new outcome usually needs both
 * a field there and a branch here.
 */
#include "uninstaller/uninstall_sheet_presenter.hpp"

#include <algorithm>

#include <QStringList>

#include "kit/display_text.hpp"
#include "kit/size_text.hpp"
#include "kit/theme.hpp"

namespace velmora {
namespace {

using Step = UninstallSession::Step;

// Used for items that couldn't be erased, which come without reasons; `namesWithReasons` serves
// those that couldn't be moved. An empty list gives an empty string, so callers check first.
QString names(const std::vector<std::string>& list) {
    QStringList shown;
    for (const std::string& name : list) {
        shown.push_back(displayLine(name));
    }
    return shown.join(", ");
}

// Each reason is a clause without a capital or full stop, because it ends up in brackets after a
// name. `other` gives an empty string, which the caller takes as “no known reason” and shows the
// name alone.
QString failureReason(AppCatalog::MoveFailure why) {
    using AppCatalog::MoveFailure;
    switch (why) {
        case MoveFailure::deniedRead:
            return uiText("this account may not read it");
        case MoveFailure::denied:
            return uiText("this account may not change its folder");
        case MoveFailure::gone:
            return uiText("it is no longer there");
        case MoveFailure::otherDisk:
            return uiText("its disk has no Trash for this account");
        case MoveFailure::readOnly:
            return uiText("its disk is read-only");
        case MoveFailure::linkInPath:
            return uiText("its folder is reached through a link");
        case MoveFailure::other:
            break;
    }
    return {};
}

// "Foo (its disk is read-only), cache": each name with why it stayed, where that is known.
QString namesWithReasons(const std::vector<std::string>& list,
                         const std::vector<AppCatalog::MoveFailure>& reasons) {
    QStringList shown;
    for (std::size_t index = 0; index < list.size(); ++index) {
        // The two lists are matched by position. The check lets `reasons` be shorter than `list`:
        // with two names and one reason, the second name is shown without brackets instead of
        // reading past the end.
        const QString reason = index < reasons.size() ? failureReason(reasons[index]) : QString();
        shown.push_back(reason.isEmpty() ? displayLine(list[index])
                                         : uiText("%1 (%2)", {displayLine(list[index]), reason}));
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
        case Step::flatpakRemoving:
            return uiText("Almost there.");
        case Step::flatpakFailed:
            return uiText("Nothing was removed.");
    }
    return {};
}

// Why flatpak left the app installed, in its own words where it gave some: every line of them,
// each on a line of its own.
QString flatpakFailure(const FlatpakRemoval::Result& result, const QString& name) {
    using Reason = FlatpakRemoval::Result::Reason;
    QString reason;
    // Goes between the reason and the closing sentence. A space suits a reason of one sentence;
    // the branch for several lines replaces it, so that the closing sentence doesn't run on from
    // flatpak's last line.
    QChar afterReason = ' ';
    // Being cancelled is told by `kind`, so it is settled before `reason` is looked at; `reason`
    // matters only for the other results.
    if (result.kind == FlatpakRemoval::Result::Kind::cancelled) {
        reason = uiText("flatpak was stopped before it uninstalled “%1”.", {name});
    } else {
        switch (result.reason) {
            case Reason::flatpakError: {
                QStringList said;
                // The message is split before it is cleaned, so each line goes through
                // `displayLine` by itself and the breaks between them survive. Splitting gives at
                // least one entry even for an empty message, which is what makes `said.front()`
                // below valid.
                for (const QString& line : QString::fromStdString(result.message).split('\n')) {
                    said.push_back(displayLine(line));
                }
                if (said.size() > 1) {
                    // A line break the text layout keeps: the lines stay flatpak's own.
                    afterReason = QChar::LineSeparator;
                    // For a message of two lines this gives the introduction, the first line and
                    // the second, each on its own line, and the return below puts the closing
                    // sentence on a fourth.
                    reason = uiText("flatpak couldn't uninstall “%1”. It said:", {name}) +
                             afterReason + said.join(afterReason);
                    // Leaves the switch, so the form for a single line below is skipped.
                    break;
                }
                // flatpak's own words end a sentence of ours.
                QString line = said.front();
                // Adds a full stop only where the line has no end mark of its own. "App is in use"
                // becomes “flatpak couldn't uninstall “Foo”: App is in use.”, while a line that
                // already ends in "!" stays as it is.
                if (!line.endsWith('.') && !line.endsWith('!') && !line.endsWith('?')) {
                    line += '.';
                }
                reason = uiText("flatpak couldn't uninstall “%1”: %2", {name, line});
                break;
            }
            case Reason::unavailable:
                reason =
                    uiText("Velmora couldn't run flatpak, so “%1” is still installed.", {name});
                break;
            case Reason::timedOut:
                reason =
                    uiText("flatpak didn't finish in time, so “%1” is still installed.", {name});
                break;
            case Reason::stillInstalled:
                reason = uiText("flatpak said it was done, but “%1” is still installed.", {name});
                break;
            // Neither value says anything the user could act on, so both get the plain statement
            // without a cause.
            case Reason::invalid:
            case Reason::none:
                reason = uiText("flatpak can't uninstall “%1”.", {name});
                break;
        }
    }
    // Each branch above sets a reason, and all of them end with this sentence: a failed or stopped
    // flatpak leaves the app's files untouched.
    return reason + afterReason + uiText("Velmora left the files it left behind where they are.");
}

// The summary when the app itself did not go to the Trash (flatpak took it away, or the user
// deleted it outright): only what it left behind can be there. `gone` says how the app went.
std::optional<QString> leftBehindSummary(const UninstallSheetSnapshot& s, const QString& name,
                                         const QString& gone) {
    // An erase that has run is settled first, and then `gone` is not used: the text is only about
    // the space that came back.
    if (s.didErase) {
        if (s.erasedBytes >= 1) {
            return uiText(
                "You got back %1 of what it left behind. The rest of your Trash stayed as it was.",
                {bytesText(s.erasedBytes)});
        }
        // Nothing came back, so there is no summary at all and the headline stands alone, rather
        // than a line about zero bytes.
        return std::nullopt;
    }
    // `gone` comes first because the amount that follows is only that of the files left behind;
    // without it the user could take the app to be in the Trash as well. The amount is all that
    // was moved, `freedBytes`, while the button offers `erasableBytes`.
    if (s.erasableBytes > 0) {
        return gone + " " +
               uiText(
                   "%1 it left behind went to the Trash. To free that space now, Velmora "
                   "deletes for good only what came from “%2”. The rest of your Trash stays "
                   "as it is.",
                   {bytesText(s.freedBytes), name});
    }
    // Something was moved but none of it can be erased from here, so the user is told to empty the
    // Trash. With `freedBytes` at 300 and `erasableBytes` at 0 the text lands here; with both at 0
    // only `gone` is left to say.
    if (s.freedBytes > 0) {
        return gone + " " +
               uiText(
                   "%1 it left behind went to the Trash. Empty the Trash to free that space "
                   "for good.",
                   {bytesText(s.freedBytes)});
    }
    return gone;
}

// `retry` comes from the caller because the same kinds of result arise for the app and for the
// protected items, and Try Again has to repeat the right one of the two. The button is left out
// where a second attempt would meet the same obstacle.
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
            // A failure that names a missing piece returns here without a button. One that names
            // none goes on to the general text below, which does offer Try Again.
            if (!problem.missing.empty()) {
                // Nothing to retry: the piece of the system is missing, not the permission.
                return {uiText("The administrator password prompt can't open: %1 is not "
                               "installed or not running. Do it by hand below.",
                               {displayLine(problem.missing)}),
                        std::nullopt};
            }
            break;
        // Not a failure, but named so that the switch covers it; it shares the general text below.
        case FinderTrash::Result::Kind::moved:
            break;
    }
    return {uiText("The system couldn't move it. Try again, or do it by hand below."), tryAgain};
}

SheetSummary summaryFor(const UninstallSheetSnapshot& s) {
    SheetSummary summary;
    const QString name = displayLine(s.appName);
    // An app that was gone beforehand must not be reported as uninstalled, so the headline changes
    // along with the summary.
    summary.headline = s.appAlreadyGone ? uiText("“%1” was already gone.", {name})
                                        : uiText("“%1” was uninstalled.", {name});
    // The order decides which account is given when several flags are set: already gone, then
    // flatpak, then deleted by the user. All three hand over to `leftBehindSummary` with their own
    // sentence on how the app went. Only when none of them holds may the branches below say that
    // what was moved went to the Trash without setting the app apart.
    if (s.appAlreadyGone) {
        summary.summary = leftBehindSummary(
            s, name, uiText("It was deleted before Velmora got to it, so it is not in the Trash."));
    } else if (s.flatpakUninstalled) {
        summary.summary = leftBehindSummary(
            s, name, uiText("flatpak uninstalled the app itself, so it is not in the Trash."));
    } else if (s.appDeleted) {
        summary.summary = leftBehindSummary(
            s, name, uiText("You deleted the app itself, so it is not in the Trash."));
    } else if (s.didErase) {
        // As in `leftBehindSummary`, an erase that gave back nothing leaves the summary unset.
        if (s.erasedBytes >= 1) {
            summary.summary = uiText("You got back %1. The rest of your Trash stayed as it was.",
                                     {bytesText(s.erasedBytes)});
        }
    } else if (s.erasableBytes > 0) {
        summary.summary = uiText(
            "%1 went to the Trash. To free the space now, Velmora deletes for good only what came "
            "from “%2”. The rest of your Trash stays as it is.",
            {bytesText(s.freedBytes), name});
    } else {
        summary.summary =
            uiText("%1 went to the Trash. Empty the Trash to free the space for good.",
                   {bytesText(s.freedBytes)});
    }
    // Removal by hand is checked first, because the note after it states that the items are in the
    // Trash. Both conditions share their second half, so items removed by hand can't fall through
    // to that claim. With no erase done and nothing erasable neither note is shown, as no text
    // then sets the app's own items apart.
    if (s.protectedRemovedByHand && (s.didErase || s.erasableBytes >= 1)) {
        // Moved to the Trash or deleted outright: nothing tells which, so neither is claimed.
        summary.protectedNote = uiText(
            "The protected items you removed by hand are not part of this. Any you put in the "
            "Trash stay there until you empty it.");
    } else if (s.leftProtectedInTrash && (s.didErase || s.erasableBytes >= 1)) {
        summary.protectedNote = uiText(
            "The protected items stay in the Trash. Emptying it may ask for the administrator "
            "password.");
    }
    // These items reached the Trash and stayed there; those in `failed` below never left their
    // place, so the two lists get separate notes and may both appear.
    if (!s.eraseFailed.empty()) {
        summary.eraseFailedNote = uiText(
            "Some items couldn't be deleted and stay in the Trash: %1.", {names(s.eraseFailed)});
    }
    if (!s.failed.empty()) {
        summary.failedNote = uiText("Some items couldn't be moved: %1.",
                                    {namesWithReasons(s.failed, s.failureReasons)});
        // Reading access mends only a read that was denied; nothing else a move meets.
        const bool deniedRead =
            std::find(s.failureReasons.begin(), s.failureReasons.end(),
                      AppCatalog::MoveFailure::deniedRead) != s.failureReasons.end();
        // Needs at least one denied read as well as access that isn't granted yet. If the only
        // failure was a read-only disk, the offer stays off whatever `diskAccess` says, since the
        // setup wouldn't help.
        summary.offersAccessSetup = deniedRead && s.diskAccess != Permissions::Status::granted;
    }
    return summary;
}

}  // namespace

// The text builders see nothing but these fields. A new fact for the sheet has to be filled in
// here too, or it keeps its default and the texts ignore it. `failed` and `failureReasons` must
// come from the same outcome, because they are matched by position.
UninstallSheetSnapshot UninstallSheetSnapshot::of(const UninstallSession& session) {
    UninstallSheetSnapshot snapshot;
    snapshot.step = session.step();
    snapshot.appName = session.app().name;
    snapshot.finderProblem = session.finderProblem();
    snapshot.leftProtectedInTrash = session.leftProtectedInTrash();
    snapshot.protectedRemovedByHand = session.protectedItemsRemovedByHand();
    snapshot.didErase = session.didErase();
    snapshot.erasableBytes = session.erasableBytes();
    snapshot.freedBytes = session.outcome().freed;
    snapshot.erasedBytes = session.outcome().erased;
    snapshot.eraseFailed = session.eraseFailed();
    snapshot.failed = session.outcome().failed;
    snapshot.failureReasons = session.outcome().failureReasons;
    snapshot.appDeleted = session.outcome().appDeleted;
    snapshot.appAlreadyGone = session.outcome().appAlreadyGone;
    snapshot.diskAccess = session.diskAccess();
    snapshot.isFlatpak = session.app().isFlatpak();
    // Decides both whether the password notice is shown while flatpak runs and which option the
    // suggested command carries.
    snapshot.systemWide = session.app().kind == InstalledApp::Kind::systemFlatpak;
    // An app without an ID gets an empty text. Only the command suggested after a failed flatpak
    // run uses it.
    snapshot.appID = session.app().bundleID.value_or("");
    snapshot.flatpakUninstalled = session.flatpakUninstalled();
    snapshot.flatpakProblem = session.flatpakProblem();
    snapshot.cancellingFlatpak = session.isCancellingFlatpak();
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
            // depends on the step, and the one for the items takes no name.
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
                {"lock.fill", uiText("The file manager can't delete it without an administrator.")},
                {"terminal.fill", uiText("Remove it as an administrator, or with the software "
                                         "centre that installed it.")},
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
                // The retry here is the one for the items, as the app itself is dealt with by the
                // time this step shows.
                content.problem = problemFor(*s.finderProblem, SheetAction::tryAgainForItems);
            }
            content.steps = {
                {"checkmark.circle.fill", uiText("Done with what Velmora could remove by itself.")},
                {"cursorarrow.click.2",
                 uiText("The file manager now shows what is left outside your user folder, like "
                        "helpers that start with the computer.")},
                {"lock.fill", uiText("The file manager can't delete them without an "
                                     "administrator: remove them as an administrator.")},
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
        case Step::flatpakRemoving:
            // Once stopping has been asked for, the case ends early: no button is left to ask a
            // second time, and the password notice is gone as well.
            if (s.cancellingFlatpak) {
                content.progress = uiText("Stopping flatpak…");
                break;
            }
            content.progress = uiText("Uninstalling with flatpak…");
            // Labelled like the other Cancel buttons but with an action of its own, because here a
            // running flatpak has to be stopped first. Escape does the same.
            content.trailingButtons = {{SheetAction::stopFlatpak, uiText("Cancel")}};
            // An app installed for one user needs no administrator, so announcing a password
            // prompt for it would be wrong.
            if (s.systemWide) {
                content.notice = SheetNotice{
                    "lock.shield.fill", NoticeTone::accent,
                    uiText("“%1” is installed for every user of this computer, so flatpak asks "
                           "for the administrator password. It goes straight to the system, and "
                           "Velmora never sees it.",
                           {name})};
            }
            break;
        case Step::flatpakFailed:
            // The notice and Cancel below don't depend on a recorded problem, so the step has
            // something to say and a way out even without one.
            if (s.flatpakProblem) {
                content.problem =
                    SheetProblem{flatpakFailure(*s.flatpakProblem, name),
                                 SheetButton{SheetAction::tryFlatpakAgain, uiText("Try Again")}};
            }
            // flatpak keeps the system's apps and each user's apart, so the command has to name
            // the right installation. A system-wide app with the ID "foo" gives “flatpak uninstall
            // --system foo”, and one of the user's own gives “--user” instead.
            content.notice = SheetNotice{
                "info.circle.fill", NoticeTone::accent,
                uiText("You can also uninstall it with the software centre, or in a terminal "
                       "with “flatpak uninstall %1 %2”.",
                       {s.systemWide ? QString("--system") : QString("--user"),
                        displayLine(s.appID)})};
            content.trailingButtons = {{SheetAction::cancel, uiText("Cancel")}};
            break;
        case Step::done: {
            content.summary = summaryFor(s);
            // The choice appears only while something can be erased and no erase has run. After an
            // erase the sheet offers just Done, even if some bytes still count as erasable because
            // items failed to delete.
            if (s.erasableBytes >= 1 && !s.didErase) {
                content.trailingButtons = {
                    // Return keeps: erasing for good is never one key away.
                    {SheetAction::keepInTrash, uiText("Keep in Trash"), SheetButtonLook::glass,
                     true},
                    {SheetAction::freeNow, uiText("Free %1 Now", {bytesText(s.erasableBytes)}),
                     SheetButtonLook::prominent, false},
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

}  // namespace velmora
