/*
 * Checks how a snapshot of an uninstall becomes the text and buttons of its sheet. The tests fill
 * an UninstallSheetSnapshot by hand, pass it to uninstallSheetContent and compare fields of the
 * returned content, so the states are set directly and no uninstall has to run. Two helpers supply
 * starting snapshots, one for ordinary apps and one for flatpaks, and a third reduces buttons to
 * their actions for comparison. Larger cases are tables walked in a loop, with expected wording
 * spelled out in full, so a change of wording in the presenter needs the same change here.
 */
#include "uninstaller/uninstall_sheet_presenter.hpp"

#include <gtest/gtest.h>

#include "engine/system/byte_formatter.hpp"

namespace velmora {
namespace {

using Step = UninstallSession::Step;
using Result = FinderTrash::Result;

// Expected sizes go through byteFormatter() so that the tables state which count must appear, not
// how it is written. The comparisons hold as long as the sheet's text formats its sizes the same
// way.
QString bytes(std::int64_t count) {
    return QString::fromStdString(byteFormatter().string(count));
}

// Fields not set here keep the snapshot's defaults, and several tests rely on that: no Finder
// problem, no failed items, nothing erased. Disk access is set to missing, the state in which a
// denied read would bring up the access offer, so a test that expects no offer must get it from
// the other fields.
UninstallSheetSnapshot at(Step step) {
    UninstallSheetSnapshot snapshot;
    snapshot.step = step;
    snapshot.appName = "Foo";
    snapshot.diskAccess = Permissions::Status::missing;
    return snapshot;
}

// Keeps the order of the buttons, so comparing the result checks their position as well as which
// ones are there. No buttons gives an empty vector.
std::vector<SheetAction> actions(const std::vector<SheetButton>& buttons) {
    std::vector<SheetAction> result;
    for (const SheetButton& button : buttons) {
        result.push_back(button.action);
    }
    return result;
}

TEST(UninstallSheetContent, EachStepHasItsSubtitleAndWayOut) {
    using A = SheetAction;
    // The leading and trailing buttons are listed apart because they are separate groups in the
    // content: an action that moves to the other group fails the test even if the set of actions
    // stays the same.
    struct Case {
        Step step;
        QString subtitle;
        std::vector<A> leading;
        std::vector<A> trailing;
    };
    // While files are being moved or erased there are no buttons at all. While the system is
    // asking for the password the one way out is doItByHand, and the later steps each offer a
    // trailing button that ends or skips the step.
    const std::vector<Case> cases = {
        {Step::removing, "Almost there.", {}, {}},
        {Step::erasing, "Almost there.", {}, {}},
        {Step::finderRemovingApp,
         "The system asks for the administrator password.",
         {},
         {A::doItByHand}},
        {Step::finderRemovingItems,
         "The system asks for the administrator password.",
         {},
         {A::doItByHand}},
        {Step::waitingForApp,
         "Step 1 of 2: remove the app as administrator.",
         {A::showAppAgain},
         {A::cancel}},
        {Step::waitingForAdminItems,
         "Last step: a few protected items.",
         {A::showItemsAgain},
         {A::skip}},
        {Step::appMovedElsewhere, "Nothing else was removed.", {}, {A::done}},
        {Step::blocked,
         "The system asked for permission.",
         {A::removeAsAdministrator},
         {A::cancel}},
        {Step::done, "All set.", {}, {A::done}},
    };
    for (const Case& c : cases) {
        // Every row fails at the same source lines, so the trace adds the step's numeric value to
        // tell the rows apart.
        SCOPED_TRACE(static_cast<int>(c.step));
        const UninstallSheetContent content = uninstallSheetContent(at(c.step));
        EXPECT_EQ(content.title, "Uninstalling “Foo”");
        EXPECT_EQ(content.subtitle, c.subtitle);
        EXPECT_EQ(actions(content.leadingButtons), c.leading);
        EXPECT_EQ(actions(content.trailingButtons), c.trailing);
    }
    // These texts belong to particular steps, so they are checked outside the table instead of
    // adding mostly empty columns to it.
    EXPECT_EQ(uninstallSheetContent(at(Step::removing)).progress, "Moving files to the Trash…");
    EXPECT_EQ(uninstallSheetContent(at(Step::erasing)).progress, "Deleting for good…");
    EXPECT_EQ(uninstallSheetContent(at(Step::finderRemovingApp)).waiting,
              "Waiting for the administrator password…");
    EXPECT_EQ(uninstallSheetContent(at(Step::waitingForApp)).steps.size(), 3U);
}

TEST(UninstallSheetContent, ProblemOffersARetryOnlyWhereARetryCanHelp) {
    // An action of std::nullopt means the problem is still explained, but without a button beside
    // it.
    struct Case {
        Step step;
        Result problem;
        std::optional<SheetAction> action;
    };
    // The retry depends on both the step and the result: cancelled gives tryAgainForApp in one
    // step and tryAgainForItems in the other, while notAllowed gives no retry in either. The
    // failed("") row makes sure that a failure without any detail still produces a message and a
    // retry.
    const std::vector<Case> cases = {
        {Step::waitingForApp, Result::cancelled(), SheetAction::tryAgainForApp},
        {Step::waitingForApp, Result::failed("1"), SheetAction::tryAgainForApp},
        {Step::waitingForApp, Result::failed(""), SheetAction::tryAgainForApp},
        {Step::waitingForApp, Result::notAllowed(), std::nullopt},
        {Step::waitingForAdminItems, Result::cancelled(), SheetAction::tryAgainForItems},
        {Step::waitingForAdminItems, Result::notAllowed(), std::nullopt},
        // A missing polkit is said as missing, with nothing to retry.
        {Step::waitingForApp, Result::unavailable("polkit"), std::nullopt},
    };
    for (const Case& c : cases) {
        UninstallSheetSnapshot snapshot = at(c.step);
        snapshot.finderProblem = c.problem;
        const UninstallSheetContent content = uninstallSheetContent(snapshot);
        // An assertion that stops the test is needed here, because the next lines dereference the
        // problem.
        ASSERT_TRUE(content.problem);
        EXPECT_FALSE(content.problem->message.isEmpty());
        // The optional button is mapped to an optional action, so one comparison covers a missing
        // button, an unexpected one and a wrong one.
        EXPECT_EQ(
            content.problem->action ? std::optional(content.problem->action->action) : std::nullopt,
            c.action);
    }
    // By hand, nothing was asked: no problem at all.
    EXPECT_FALSE(uninstallSheetContent(at(Step::waitingForApp)).problem);
}

TEST(UninstallSheetContent, DoneSummaryAndEraseOffer) {
    // freed is the total that went to the Trash and erasable the part that can be deleted from the
    // sheet. The inner summary is optional because an erase that deleted nothing has no gain to
    // report.
    struct Case {
        const char* name;
        std::int64_t erasable;
        std::int64_t freed;
        bool didErase;
        std::int64_t erased;
        bool leftProtected;
        std::vector<std::string> eraseFailed;
        std::optional<QString> summary;
        bool protectedNote;
        bool offersErase;
    };
    // The counts differ on purpose, to show which one is used where. With 1110 freed and 110
    // erasable, the sentence names 1110 but the button offers to free 110. After an erase of 110
    // the sentence names 110, not 1110. With 1000 freed and nothing erasable or erased,
    // leftProtected alone brings no protected note. When didErase is set but 0 was erased, the
    // summary sentence is dropped instead of claiming that 0 came back.
    const std::vector<Case> cases = {
        {"OnlyALinkInTheTrash",
         0,
         0,
         false,
         0,
         false,
         {},
         bytes(0) + " went to the Trash. Empty the Trash to free the space for good.",
         false,
         false},
        {"OfferIsTheErasableTotalNotTheFreedOne",
         110,
         1110,
         false,
         0,
         true,
         {},
         bytes(1110) + " went to the Trash. To free the space now, Velmora deletes for good only "
                       "what came from “Foo”. The rest of your Trash stays as it is.",
         true,
         true},
        {"ProtectedAppAloneShowsNoProtectedNote",
         0,
         1000,
         false,
         0,
         true,
         {},
         bytes(1000) + " went to the Trash. Empty the Trash to free the space for good.",
         false,
         false},
        {"AfterAnErase",
         0,
         1110,
         true,
         110,
         true,
         {},
         "You got back " + bytes(110) + ". The rest of your Trash stayed as it was.",
         true,
         false},
        {"EveryDeletionFailed", 0, 1110, true, 0, false, {"a", "b"}, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UninstallSheetSnapshot snapshot = at(Step::done);
        snapshot.erasableBytes = c.erasable;
        snapshot.freedBytes = c.freed;
        snapshot.didErase = c.didErase;
        snapshot.erasedBytes = c.erased;
        snapshot.leftProtectedInTrash = c.leftProtected;
        snapshot.eraseFailed = c.eraseFailed;
        const UninstallSheetContent content = uninstallSheetContent(snapshot);
        // The outer summary is the whole block for the finished step and must exist in every row.
        // The sentence inside it, compared below, may be missing.
        ASSERT_TRUE(content.summary);
        EXPECT_EQ(content.summary->headline, "“Foo” was uninstalled.");
        EXPECT_EQ(content.summary->summary, c.summary);
        EXPECT_EQ(content.summary->protectedNote.has_value(), c.protectedNote);
        // The note about failed deletions must appear exactly when there are names to list.
        EXPECT_EQ(content.summary->eraseFailedNote.has_value(), !c.eraseFailed.empty());
        if (c.offersErase) {
            // The order matters: keepInTrash comes first, and the checks below read the two
            // buttons by index.
            EXPECT_EQ(actions(content.trailingButtons),
                      (std::vector{SheetAction::keepInTrash, SheetAction::freeNow}));
            EXPECT_EQ(content.trailingButtons[1].title, "Free " + bytes(c.erasable) + " Now");
            // Return keeps the items in the Trash: erasing is never the default.
            EXPECT_TRUE(content.trailingButtons[0].isDefault);
            EXPECT_FALSE(content.trailingButtons[1].isDefault);
        } else {
            EXPECT_EQ(actions(content.trailingButtons), std::vector{SheetAction::done});
        }
    }
    // Removed by the user's hand, the protected items may be in the Trash or deleted: the note
    // claims neither.
    UninstallSheetSnapshot byHand = at(Step::done);
    // The same totals as the row with the erase offer, 110 of 1110, so the changed wording comes
    // from protectedRemovedByHand alone.
    byHand.erasableBytes = 110;
    byHand.freedBytes = 1110;
    byHand.leftProtectedInTrash = true;
    byHand.protectedRemovedByHand = true;
    EXPECT_EQ(uninstallSheetContent(byHand).summary->protectedNote,
              "The protected items you removed by hand are not part of this. Any you put in the "
              "Trash stay there until you empty it.");
    // The names in the note are joined with a comma and a space, in the order in which they were
    // recorded.
    UninstallSheetSnapshot failed = at(Step::done);
    failed.eraseFailed = {"a", "b"};
    failed.didErase = true;
    EXPECT_EQ(uninstallSheetContent(failed).summary->eraseFailedNote,
              "Some items couldn't be deleted and stay in the Trash: a, b.");
}

TEST(UninstallSheetContent, AccessSetupOnlyForADeniedReadWithoutFullAccess) {
    using AppCatalog::MoveFailure;
    struct Case {
        // An empty optional stands for a status that is not known, which is treated like missing
        // and unknown: only granted withdraws the offer.
        std::optional<Permissions::Status> access;
        std::vector<MoveFailure> reasons;
        bool offers;
    };
    // The denied read is mixed with a read-only failure and comes second, so the offer must be
    // found by looking through all the reasons and not just the first.
    const std::vector<MoveFailure> deniedRead = {MoveFailure::readOnly, MoveFailure::deniedRead};
    for (const Case& c : std::vector<Case>{
             {Permissions::Status::granted, deniedRead, false},
             {Permissions::Status::missing, deniedRead, true},
             {Permissions::Status::unknown, deniedRead, true},
             {std::nullopt, deniedRead, true},
             // Reading access never mends these.
             {Permissions::Status::missing, {MoveFailure::denied, MoveFailure::gone}, false},
             {Permissions::Status::missing, {}, false}}) {
        UninstallSheetSnapshot snapshot = at(Step::done);
        snapshot.failed = {"Foo", "cache"};
        snapshot.failureReasons = c.reasons;
        snapshot.diskAccess = c.access;
        // The summary is copied out because the content it comes from is a temporary that is gone
        // after this statement. A plain reference into it through the dereferenced optional would
        // dangle.
        const SheetSummary summary = *uninstallSheetContent(snapshot).summary;
        EXPECT_EQ(summary.offersAccessSetup, c.offers);
    }
    // With nothing failed there is no offer, even though at() sets the access to missing.
    EXPECT_FALSE(uninstallSheetContent(at(Step::done)).summary->offersAccessSetup);
}

TEST(UninstallSheetContent, EachFailureSaysWhyItStayed) {
    using AppCatalog::MoveFailure;
    // Names and reasons are two lists matched by position, so both must be kept in the same order.
    // The fourth pair, plain with MoveFailure::other, shows that a reason without an explanation
    // of its own leaves the bare name with no brackets.
    UninstallSheetSnapshot snapshot = at(Step::done);
    snapshot.failed = {"Foo", "cache", "old", "plain"};
    snapshot.failureReasons = {MoveFailure::readOnly, MoveFailure::deniedRead, MoveFailure::gone,
                               MoveFailure::other};
    EXPECT_EQ(uninstallSheetContent(snapshot).summary->failedNote,
              "Some items couldn't be moved: Foo (its disk is read-only), cache (this account may "
              "not read it), old (it is no longer there), plain.");
    snapshot.failureReasons.clear();  // reasons not known: the names alone
    EXPECT_EQ(uninstallSheetContent(snapshot).summary->failedNote,
              "Some items couldn't be moved: Foo, cache, old, plain.");
}

TEST(UninstallSheetContent, NamesAreShownAsPlainLines) {
    UninstallSheetSnapshot snapshot = at(Step::done);
    // An app name is outside data and may hold a line break, which would split the title. The
    // check only requires that no newline is left and does not fix what takes its place.
    snapshot.appName = "Evil\nName";
    EXPECT_EQ(uninstallSheetContent(snapshot).title.count('\n'), 0);
    EXPECT_EQ(eraseConfirmation("Foo").title, "Delete what came from “Foo” for good?");
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Like at(), but with the fields that the flatpak steps read. systemWide decides whether the
// password notice appears, and appID ends up in the command shown after a failure.
UninstallSheetSnapshot flatpakAt(UninstallSession::Step step, bool systemWide) {
    UninstallSheetSnapshot snapshot;
    snapshot.step = step;
    snapshot.appName = "GIMP";
    snapshot.isFlatpak = true;
    snapshot.systemWide = systemWide;
    snapshot.appID = "org.gimp.GIMP";
    snapshot.diskAccess = Permissions::Status::missing;
    return snapshot;
}

TEST(UninstallSheetContent, AFlatpakIsUninstalledByFlatpakWhichMayAskForThePassword) {
    const UninstallSheetContent user =
        uninstallSheetContent(flatpakAt(UninstallSession::Step::flatpakRemoving, false));
    EXPECT_EQ(user.progress, QString("Uninstalling with flatpak…"));
    EXPECT_FALSE(user.notice.has_value());
    // A flatpak that hangs must not hold the sheet: Cancel stops it.
    EXPECT_TRUE(user.leadingButtons.empty());
    EXPECT_EQ(actions(user.trailingButtons), std::vector{SheetAction::stopFlatpak});
    UninstallSheetSnapshot stopping = flatpakAt(UninstallSession::Step::flatpakRemoving, false);
    // Once a stop has been asked for, the progress text changes and the button goes away, so the
    // same stop cannot be requested twice from the sheet.
    stopping.cancellingFlatpak = true;
    const UninstallSheetContent cancelling = uninstallSheetContent(stopping);
    EXPECT_EQ(cancelling.progress, QString("Stopping flatpak…"));
    EXPECT_TRUE(cancelling.trailingButtons.empty());

    // Only the system-wide removal announces a password. The per-user one above must have no
    // notice at all.
    const UninstallSheetContent system =
        uninstallSheetContent(flatpakAt(UninstallSession::Step::flatpakRemoving, true));
    ASSERT_TRUE(system.notice.has_value());
    EXPECT_TRUE(system.notice->text.contains("administrator password"));
}

TEST(UninstallSheetContent, AFailedFlatpakSaysWhyLeavesTheRestAndOffersATry) {
    using R = FlatpakRemoval::Result;
    struct Case {
        R result;
        // The expected start of the message, not all of it. The short rows pin just the opening
        // words, and the common ending is checked separately below.
        QString says;
    };
    // One line of output follows the colon directly. With three lines the message switches to an
    // "It said:" heading, and each line is closed by QChar::LineSeparator, the last one included,
    // so that the sentence after it starts on a line of its own.
    const std::vector<Case> cases = {
        {R::failed(R::Reason::flatpakError, "Flatpak system operation Uninstall not allowed"),
         "flatpak couldn't uninstall “GIMP”: Flatpak system operation Uninstall not allowed"},
        // Several lines stay lines, each whole, in the text layout's own line breaks.
        {R::failed(R::Reason::flatpakError,
                   "Warning: Could not unmount revokefs-fuse filesystem\nFailed to uninstall "
                   "org.gimp.GIMP: not allowed\nAsk an administrator"),
         QString("flatpak couldn't uninstall “GIMP”. It said:") + QChar::LineSeparator +
             "Warning: Could not unmount revokefs-fuse filesystem" + QChar::LineSeparator +
             "Failed to uninstall org.gimp.GIMP: not allowed" + QChar::LineSeparator +
             "Ask an administrator" + QChar::LineSeparator},
        {R::cancelled(), "flatpak was stopped before it uninstalled “GIMP”."},
        {R::failed(R::Reason::unavailable), "Velmora couldn't run flatpak"},
        {R::failed(R::Reason::timedOut), "flatpak didn't finish in time"},
        {R::failed(R::Reason::stillInstalled), "flatpak said it was done"},
    };
    for (const Case& c : cases) {
        // The snapshot is system-wide, which is why the command expected in the notice carries
        // --system along with the app's ID.
        UninstallSheetSnapshot snapshot = flatpakAt(UninstallSession::Step::flatpakFailed, true);
        snapshot.flatpakProblem = c.result;
        const UninstallSheetContent content = uninstallSheetContent(snapshot);
        EXPECT_EQ(content.subtitle, QString("Nothing was removed."));
        ASSERT_TRUE(content.problem.has_value()) << c.says.toStdString();
        EXPECT_TRUE(content.problem->message.startsWith(c.says))
            << content.problem->message.toStdString();
        EXPECT_TRUE(content.problem->message.endsWith(
            "Velmora left the files it left behind where they are."));
        ASSERT_TRUE(content.problem->action.has_value());
        EXPECT_EQ(content.problem->action->action, SheetAction::tryFlatpakAgain);
        ASSERT_TRUE(content.notice.has_value());
        EXPECT_TRUE(content.notice->text.contains("“flatpak uninstall --system org.gimp.GIMP”"));
        EXPECT_EQ(actions(content.trailingButtons), std::vector<SheetAction>{SheetAction::cancel});
    }
}

// flatpak took the app away, the user deleted it outright in the by-hand step, or it was gone
// before the uninstall began: none of its bytes are in the Trash, only what it left behind can
// be.
TEST(UninstallSheetContent, AfterFlatpakOnlyWhatItLeftBehindIsInTheTrash) {
    enum class Went { flatpak, byHand, before };
    for (const Went went : {Went::flatpak, Went::byHand, Went::before}) {
        SCOPED_TRACE(static_cast<int>(went));
        struct Case {
            std::int64_t freed;
            std::int64_t erasable;
            bool didErase;
            std::int64_t erased;
            std::optional<QString> summary;
            std::vector<SheetAction> trailing;
        };
        // Each way of losing the app has its own opening sentence, and the rows below build on it.
        // All of them deny that the app is in the Trash, since freed counts only the leftovers
        // here.
        const QString gone =
            went == Went::byHand ? "You deleted the app itself, so it is not in the Trash."
            : went == Went::before
                ? "It was deleted before Velmora got to it, so it is not in the Trash."
                : "flatpak uninstalled the app itself, so it is not in the Trash.";
        // With 0 freed, the opening sentence stands alone and no Trash advice follows. With 300
        // freed, an erasable 300 adds the offer to delete for good, while an erasable 0 only
        // suggests emptying the Trash. After an erase the opening is dropped: 300 erased is
        // reported as space gained, and 0 erased leaves no sentence.
        const std::vector<Case> cases = {
            {0, 0, false, 0, gone, {SheetAction::done}},
            {300,
             300,
             false,
             0,
             gone + " " + bytes(300) +
                 " it left behind went to the Trash. To free that space now, Velmora deletes for "
                 "good only what came from “GIMP”. The rest of your Trash stays as it is.",
             {SheetAction::keepInTrash, SheetAction::freeNow}},
            {300,
             0,
             false,
             0,
             gone + " " + bytes(300) +
                 " it left behind went to the Trash. Empty the Trash to free that space for good.",
             {SheetAction::done}},
            {300,
             0,
             true,
             300,
             "You got back " + bytes(300) +
                 " of what it left behind. The rest of your Trash stayed as it was.",
             {SheetAction::done}},
            {300, 0, true, 0, std::nullopt, {SheetAction::done}},
        };
        for (const Case& c : cases) {
            UninstallSheetSnapshot snapshot = flatpakAt(UninstallSession::Step::done, false);
            // flatpakAt() marks the snapshot as a flatpak, so this must be reset for the other two
            // routes. Exactly one of the three flags that follow is true in each pass.
            snapshot.isFlatpak = went == Went::flatpak;
            snapshot.flatpakUninstalled = went == Went::flatpak;
            snapshot.appDeleted = went == Went::byHand;
            snapshot.appAlreadyGone = went == Went::before;
            snapshot.freedBytes = c.freed;
            snapshot.erasableBytes = c.erasable;
            snapshot.didErase = c.didErase;
            snapshot.erasedBytes = c.erased;
            const UninstallSheetContent content = uninstallSheetContent(snapshot);
            ASSERT_TRUE(content.summary.has_value());
            // Only the app that was gone beforehand changes the headline, because nothing was
            // uninstalled in that case.
            EXPECT_EQ(content.summary->headline, went == Went::before
                                                     ? QString("“GIMP” was already gone.")
                                                     : QString("“GIMP” was uninstalled."));
            EXPECT_EQ(content.summary->summary, c.summary);
            EXPECT_EQ(actions(content.trailingButtons), c.trailing);
        }
    }
}

TEST(UninstallSheetContent, ByHandStepsNeverPromiseAPasswordPromptFromTheFileManager) {
    for (const auto step :
         {UninstallSession::Step::waitingForApp, UninstallSession::Step::waitingForAdminItems}) {
        UninstallSheetSnapshot snapshot;
        snapshot.step = step;
        snapshot.appName = "Foo";
        // steps is read directly as a data member, which keeps the returned content alive for the
        // whole loop. Reaching it through a function call on the temporary would not do so before
        // C++23.
        for (const auto& [symbol, text] : uninstallSheetContent(snapshot).steps) {
            // The match ignores case, so the phrase is caught at the start of a sentence as well
            // as in the middle of one.
            EXPECT_FALSE(text.contains("enter your administrator password", Qt::CaseInsensitive))
                << text.toStdString();
        }
    }
}

}  // namespace
}  // namespace velmora
