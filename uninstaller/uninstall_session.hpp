#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/app_trash.hpp"
#include "catalogue/finder_trash.hpp"
#include "catalogue/flatpak_removal.hpp"
#include "catalogue/installed_app.hpp"
#include "engine/system/permissions.hpp"
#include "platform/file_identity.hpp"

namespace velmora {

// The session's weak reference to the application model: every call does nothing (or answers
// nothing) once the model is gone. The real one holds a guarded pointer to `AppModel`.
class UninstallModelLink {
  public:
    virtual ~UninstallModelLink() = default;
    virtual bool isAlive() const = 0;
    // The one report at the end of an uninstall.
    virtual void appUninstalled(const InstalledApp& app, const AppCatalog::Outcome& outcome) = 0;
    virtual void showPermissionAssistant() = 0;
    // Lists the volumes again, so the free space shown elsewhere follows an erase.
    virtual void refreshVolumes() = 0;
    // Nothing once the model is gone.
    virtual std::optional<Permissions::Status> diskAccess() const = 0;
};

// A delayed call that has not run yet; destroying the handle cancels it.
class ScheduledCall {
  public:
    virtual ~ScheduledCall() = default;
};

// Everything the session reaches outside itself. Each is called on the main thread; the two
// asynchronous ones (`elevatedTrash`, `inBackground`) deliver their answer later on the main
// thread, never from inside the call.
struct UninstallPorts {
    using ElevatedAnswer = std::function<void(FinderTrash::Result)>;
    using EraseAnswer = std::function<void(AppCatalog::EraseSummary)>;
    using FlatpakAnswer = std::function<void(FlatpakRemoval::Result)>;

    // The catalogue's moves.
    std::function<AppCatalog::Outcome(const InstalledApp& app, bool includeApp,
                                      const std::vector<Leftover>& leftovers)>
        moveToTrash;
    std::function<bool(const std::string& path, std::int64_t size, AppCatalog::Outcome& into)>
        trashItem;
    // The elevated helper: moves the paths to the user's Trash after the administrator's
    // password; the answer comes once, later.
    std::function<void(std::vector<std::string> paths, ElevatedAnswer answer)> elevatedTrash;
    // Has flatpak uninstall a Flatpak app (off the main thread); the answer comes once, later,
    // also when `cancellation` is set meanwhile (once flatpak has ended).
    std::function<void(const InstalledApp& app, std::shared_ptr<CancellationFlag> cancellation,
                       FlatpakAnswer answer)>
        flatpakUninstall;
    // Shows the items selected in the file manager.
    std::function<void(const std::vector<std::string>& paths)> reveal;
    // File checks; none follows a link in the last component.
    std::function<bool(const std::string& path)> exists;
    std::function<bool(const std::string& path)> isSymbolicLink;
    std::function<std::optional<FileIdentity>(const std::string& path)> identity;
    // Where an item with this identity lies, when it lies directly in the files/ folder of one of
    // the user's trashes; `originalPath` is where it was, so the trash of its volume can be
    // looked at.
    std::function<std::optional<TrashedFile>(const FileIdentity& identity,
                                             const std::string& originalPath)>
        trashPlace;
    // Holds the item and gives a check that answers later whether it was deleted outright (it
    // has no name left anywhere) rather than moved; may be empty, then nothing is held.
    std::function<std::function<bool()>(const std::string& path)> holdForDeletion;
    // Runs `call` once after `delay`, unless the handle is destroyed first.
    std::function<std::unique_ptr<ScheduledCall>(std::chrono::milliseconds delay,
                                                 std::function<void()> call)>
        schedule;
    // Deletes the items for good off the main thread and answers with what it did.
    std::function<void(std::vector<AppCatalog::TrashedItem> items, EraseAnswer answer)> erase;
};

// One uninstall, from the user's confirmation until its sheet closes. It moves the application
// and the chosen leftovers to the Trash, hands what the user may not move to the elevated helper
// (the administrator's password), otherwise guides the user to do it by hand while it watches the
// disk once a second, notices an application that left its folder without reaching a Trash,
// deletes for good on request exactly what this uninstall moved there, and reports to the model
// once, in `finish`.
//
// Main thread only. Held by a shared pointer (`create`); every delayed answer holds it weakly, so
// an answer that arrives after the sheet released the session does nothing, and after `finish`
// every operation does nothing.
class UninstallSession : public std::enable_shared_from_this<UninstallSession> {
  public:
    enum class Step {
        removing,
        finderRemovingApp,
        finderRemovingItems,
        waitingForApp,
        waitingForAdminItems,
        appMovedElsewhere,
        blocked,
        done,
        erasing,
        flatpakRemoving,  // flatpak is uninstalling the app; it may ask for the password itself
        flatpakFailed,    // flatpak did not uninstall it; nothing else was removed (final)
    };

    static constexpr std::chrono::milliseconds watchInterval{1000};

    // Starts nothing. The application's identity on disk is read now: it is what later finds the
    // application in a Trash.
    static std::shared_ptr<UninstallSession> create(InstalledApp app,
                                                    std::vector<Leftover> leftovers,
                                                    std::shared_ptr<UninstallModelLink> model,
                                                    UninstallPorts ports);

    UninstallSession(const UninstallSession&) = delete;
    UninstallSession& operator=(const UninstallSession&) = delete;
    ~UninstallSession();

    // Called after every change of what the session shows.
    void setObserver(std::function<void()> observer) { observer_ = std::move(observer); }

    const InstalledApp& app() const { return app_; }
    const std::vector<Leftover>& leftovers() const { return leftovers_; }
    Step step() const { return step_; }
    const AppCatalog::Outcome& outcome() const { return outcome_; }
    const std::vector<std::string>& pendingAdmin() const { return pendingAdmin_; }
    bool leftProtectedInTrash() const { return leftProtectedInTrash_; }
    // The protected items left their places by the user's hand (in the Trash, or deleted).
    bool protectedItemsRemovedByHand() const { return itemsRemovedByHand_; }
    bool didErase() const { return didErase_; }
    const std::vector<std::string>& eraseFailed() const { return eraseFailed_; }
    bool isWatching() const { return watcher_ != nullptr; }
    const std::optional<FinderTrash::Result>& finderProblem() const { return finderProblem_; }
    // Why flatpak did not uninstall the app, in the flatpakFailed step.
    const std::optional<FlatpakRemoval::Result>& flatpakProblem() const { return flatpakProblem_; }
    // flatpak uninstalled the app: it is gone, not in the Trash.
    bool flatpakUninstalled() const { return flatpakUninstalled_; }
    bool isFinished() const { return finished_; }
    // The model's disk-access status; nothing once the model is gone.
    std::optional<Permissions::Status> diskAccess() const;
    // What "free it now" would delete: the sizes of `outcome().inTrash`, saturating.
    std::int64_t erasableBytes() const;

    // The first call after creation: a Flatpak goes to flatpak, an application that needs an
    // administrator to the elevated helper, any other is moved by the session itself.
    void start();
    // Moves the application (when `includeApp`) and the leftovers, then decides the next step.
    void run(bool includeApp);
    // Has flatpak uninstall the app; once it is gone the leftovers follow (`run` without the
    // app). A failed or stopped run keeps its reason and touches nothing else.
    void uninstallFlatpak();
    // Stops flatpak in the flatpakRemoving step: the step ends with flatpak's answer, which the
    // disk decides (uninstalled after all, or not).
    void cancelFlatpak();
    bool isCancellingFlatpak() const;
    // Asks the elevated helper to move the application.
    void askFinderForApp();
    // Asks the elevated helper to move what is pending.
    void askFinderForItems();
    // Shows the application in the file manager and waits until it has left its place.
    void waitForApp();
    // Shows the pending items in the file manager and waits until none is left.
    void waitForItems();
    // Reveals again what the current waiting step shows; no state change.
    void revealApp();
    void revealPendingItems();
    // Deletes for good what this uninstall moved to the Trash; only when done with something
    // to delete.
    void eraseForGood();
    void openAccessAssistant();
    // Stops the watcher and reports to the model; the sheet's last call.
    void finish();

  private:
    UninstallSession(InstalledApp app, std::vector<Leftover> leftovers,
                     std::shared_ptr<UninstallModelLink> model, UninstallPorts ports);

    void setStep(Step step);
    void changed();
    void cancelWatcher();
    // Hands `paths` to the elevated helper. Its answer counts only while the step it was asked
    // in lasts: `moved` when it moved them, else the problem is kept and `otherwise` runs.
    void askFinder(std::vector<std::string> paths, void (UninstallSession::*moved)(),
                   void (UninstallSession::*otherwise)());
    void watch(bool (UninstallSession::*condition)() const, void (UninstallSession::*action)());
    void watchPass(std::uint64_t generation, bool (UninstallSession::*condition)() const,
                   void (UninstallSession::*action)());
    bool appIsGone() const;
    bool pendingItemsAreGone() const;
    // Where the application lies in a Trash, if it does.
    std::optional<TrashedFile> appInTrash() const;
    bool appWasDeleted() const;
    // Where `path` went in the Trash: where the helper said it put it, when it said so for the
    // file with `identity`; else where that file is found in one of the user's trashes.
    std::optional<TrashedFile> landingOf(const std::string& path,
                                         const std::optional<FileIdentity>& identity) const;
    void appLeft();
    void appTrashedByFinder(const std::optional<TrashedFile>& landing);
    void itemsTrashedByFinder();
    void itemsLeftByHand();

    InstalledApp app_;
    std::vector<Leftover> leftovers_;
    std::shared_ptr<UninstallModelLink> model_;
    UninstallPorts ports_;
    std::optional<FileIdentity> appIdentity_;
    // Taken while the user removes the application by hand: tells a deletion from a move.
    std::function<bool()> appDeleted_;

    Step step_ = Step::removing;
    AppCatalog::Outcome outcome_;
    std::vector<std::string> pendingAdmin_;
    // Each pending item's identity, read before it left: what finds it in a Trash later.
    std::vector<std::optional<FileIdentity>> pendingIdentities_;
    // Where the helper said the items of its last request went.
    std::vector<FinderTrash::Landing> reportedLandings_;
    bool leftProtectedInTrash_ = false;
    bool appDeletedOutright_ = false;
    bool itemsRemovedByHand_ = false;
    bool didErase_ = false;
    std::vector<std::string> eraseFailed_;
    std::unique_ptr<ScheduledCall> watcher_;
    std::uint64_t watchGeneration_ = 0;
    // Raised on every step change: an elevated answer applies only while it is unchanged, so an
    // answer to an earlier request never lands on a later one of the same step.
    std::uint64_t stepGeneration_ = 0;
    std::optional<FinderTrash::Result> finderProblem_;
    std::optional<FlatpakRemoval::Result> flatpakProblem_;
    std::shared_ptr<CancellationFlag> flatpakCancellation_;
    bool flatpakUninstalled_ = false;
    bool finished_ = false;
    std::function<void()> observer_;
};

}  // namespace velmora
