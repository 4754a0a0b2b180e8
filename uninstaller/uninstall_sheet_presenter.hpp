#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/finder_trash.hpp"
#include "catalogue/flatpak_removal.hpp"
#include "uninstaller/uninstall_session.hpp"

namespace velmora {

// What the uninstall sheet shows of a session at one moment: plain values, so the content is a
// pure function a test calls without a window.
struct UninstallSheetSnapshot {
    UninstallSession::Step step = UninstallSession::Step::removing;
    std::string appName;
    std::optional<FinderTrash::Result> finderProblem;
    bool leftProtectedInTrash = false;
    bool protectedRemovedByHand = false;  // the user removed them: Trash or deleted, unknown
    bool appDeleted = false;              // the user deleted the app outright: not in the Trash
    bool appAlreadyGone = false;          // it was gone before the uninstall began
    bool didErase = false;
    std::int64_t erasableBytes = 0;
    std::int64_t freedBytes = 0;
    std::int64_t erasedBytes = 0;
    std::vector<std::string> eraseFailed;
    std::vector<std::string> failed;
    // Why each of `failed` stayed, in its order; a name without one is shown without a reason.
    std::vector<AppCatalog::MoveFailure> failureReasons;
    // Nothing once the model is gone.
    std::optional<Permissions::Status> diskAccess;
    // A Flatpak: its id and installation, whether flatpak uninstalled it, and why not.
    bool isFlatpak = false;
    bool systemWide = false;
    std::string appID;
    bool flatpakUninstalled = false;
    std::optional<FlatpakRemoval::Result> flatpakProblem;
    bool cancellingFlatpak = false;  // Cancel was pressed; flatpak is being stopped

    static UninstallSheetSnapshot of(const UninstallSession& session);
};

// What a button of the sheet does.
enum class SheetAction {
    doItByHand,
    showAppAgain,
    showItemsAgain,
    cancel,
    skip,
    tryAgainForApp,
    tryAgainForItems,
    removeAsAdministrator,
    done,
    keepInTrash,
    freeNow,  // asks for the erase confirmation
    setUpAccess,
    tryFlatpakAgain,
    stopFlatpak,  // ends flatpak's run; the sheet then says what it left
};

// The two button looks of the kit, or the platform's plain push button.
enum class SheetButtonLook { plain, glass, prominent };

struct SheetButton {
    SheetAction action;
    QString title;
    SheetButtonLook look = SheetButtonLook::plain;
    bool isDefault = false;  // takes Return
    bool operator==(const SheetButton&) const = default;
};

// The tint of a notice's symbol: the palette's accent or one of the two fixed colours.
enum class NoticeTone { accent, warning, success };

// A text with a leading symbol in a tint.
struct SheetNotice {
    std::string symbol;
    NoticeTone tone = NoticeTone::accent;
    QString text;
    bool operator==(const SheetNotice&) const = default;
};

// The elevated helper's problem with its remedy.
struct SheetProblem {
    QString message;
    std::optional<SheetButton> action;
};

// The final summary of the done step.
struct SheetSummary {
    QString headline;                        // "“Foo” was uninstalled."
    std::optional<QString> summary;          // what went to the Trash or what came back
    std::optional<QString> protectedNote;    // protected items stay in the Trash
    std::optional<QString> eraseFailedNote;  // names that could not be deleted
    std::optional<QString> failedNote;       // names that could not be moved
    bool offersAccessSetup = false;          // "Set Up Full Disk Access…" under the failed names
};

struct UninstallSheetContent {
    QString title;
    QString subtitle;
    // The removing and erasing steps: a spinner with this text.
    std::optional<QString> progress;
    std::optional<SheetProblem> problem;
    std::optional<SheetNotice> notice;
    std::vector<std::pair<std::string, QString>> steps;  // numbered instructions
    std::optional<QString> waiting;
    std::optional<SheetSummary> summary;
    std::vector<SheetButton> leadingButtons;   // before the row's spacer
    std::vector<SheetButton> trailingButtons;  // after it
};

// The sheet's content for a snapshot. Every way out is a button: a step without one (working,
// asking for the password) has none but "Do It by Hand".
UninstallSheetContent uninstallSheetContent(const UninstallSheetSnapshot& snapshot);

// The erase confirmation.
struct EraseConfirmation {
    QString title;
    QString message;
    QString action;  // destructive
};
EraseConfirmation eraseConfirmation(const std::string& appName);

}  // namespace velmora
