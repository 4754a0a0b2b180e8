#include "uninstaller/uninstall_session.hpp"

#include <algorithm>

#include "platform/saturating_math.hpp"

namespace velmora {
namespace {

bool contains(const std::vector<std::string>& paths, const std::string& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

}  // namespace

std::shared_ptr<UninstallSession> UninstallSession::create(
    InstalledApp app, std::vector<Leftover> leftovers, std::shared_ptr<UninstallModelLink> model,
    UninstallPorts ports) {
    // The constructor is private so that every session lives in a shared pointer, which the
    // delayed answers lock weakly.
    return std::shared_ptr<UninstallSession>(new UninstallSession(
        std::move(app), std::move(leftovers), std::move(model), std::move(ports)));
}

UninstallSession::UninstallSession(InstalledApp app, std::vector<Leftover> leftovers,
                                   std::shared_ptr<UninstallModelLink> model, UninstallPorts ports)
    : app_(std::move(app)),
      leftovers_(std::move(leftovers)),
      model_(std::move(model)),
      ports_(std::move(ports)) {
    appIdentity_ = ports_.identity(app_.url);
}

UninstallSession::~UninstallSession() = default;

std::optional<Permissions::Status> UninstallSession::diskAccess() const {
    if (!model_ || !model_->isAlive()) {
        return std::nullopt;
    }
    return model_->diskAccess();
}

std::int64_t UninstallSession::erasableBytes() const {
    std::int64_t total = 0;
    for (const AppCatalog::TrashedItem& item : outcome_.inTrash) {
        total = saturatingAdd(total, item.size);
    }
    return total;
}

void UninstallSession::setStep(Step step) {
    step_ = step;
    ++stepGeneration_;
}

void UninstallSession::changed() {
    if (observer_) {
        observer_();
    }
}

void UninstallSession::cancelWatcher() {
    ++watchGeneration_;
    watcher_.reset();
}

void UninstallSession::start() {
    if (app_.isFlatpak()) {
        uninstallFlatpak();
    } else if (app_.needsAdmin) {
        askFinderForApp();
    } else {
        run(true);
    }
}

void UninstallSession::uninstallFlatpak() {
    if (finished_ || !app_.isFlatpak() || flatpakUninstalled_) {
        return;
    }
    cancelWatcher();
    flatpakProblem_.reset();
    setStep(Step::flatpakRemoving);
    changed();
    const std::uint64_t generation = stepGeneration_;
    flatpakCancellation_ = std::make_shared<CancellationFlag>();
    ports_.flatpakUninstall(
        app_, flatpakCancellation_,
        [weak = weak_from_this(), generation](FlatpakRemoval::Result r) {
            const std::shared_ptr<UninstallSession> self = weak.lock();
            if (!self || self->finished_ || self->stepGeneration_ != generation) {
                return;
            }
            if (r.kind == FlatpakRemoval::Result::Kind::uninstalled) {
                self->flatpakUninstalled_ = true;
                self->run(false);
                return;
            }
            // The leftovers stay: an app that is still installed would only make them again.
            self->flatpakProblem_ = std::move(r);
            self->setStep(Step::flatpakFailed);
            self->changed();
        });
}

void UninstallSession::cancelFlatpak() {
    if (finished_ || step_ != Step::flatpakRemoving || !flatpakCancellation_ ||
        flatpakCancellation_->isCancelled()) {
        return;
    }
    flatpakCancellation_->cancel();
    changed();
}

bool UninstallSession::isCancellingFlatpak() const {
    return step_ == Step::flatpakRemoving && flatpakCancellation_ &&
           flatpakCancellation_->isCancelled();
}

void UninstallSession::run(bool includeApp) {
    if (finished_) {
        return;
    }
    // flatpak alone removes a Flatpak: it never goes to the Trash.
    includeApp = includeApp && !app_.isFlatpak();
    if (step_ != Step::removing) {
        setStep(Step::removing);
    }
    AppCatalog::Outcome result = ports_.moveToTrash(app_, includeApp, leftovers_);
    std::vector<std::string> needsFinder = std::move(result.needsFinder);
    result.needsFinder.clear();
    result.erased = 0;
    outcome_.add(result);

    // Only the application's own absence from what moved means the system refused it: a leftover
    // that failed under the application's name is an ordinary failed item.
    if (includeApp && !contains(result.moved, app_.url)) {
        setStep(Step::blocked);
        changed();
        return;
    }
    pendingAdmin_.clear();
    pendingIdentities_.clear();
    for (std::string& path : needsFinder) {
        if (path != app_.url && path != app_.link) {
            pendingIdentities_.push_back(ports_.identity(path));
            pendingAdmin_.push_back(std::move(path));
        }
    }
    if (!pendingAdmin_.empty()) {
        askFinderForItems();
        return;
    }
    setStep(Step::done);
    changed();
}

void UninstallSession::askFinderForApp() {
    if (finished_) {
        return;
    }
    cancelWatcher();
    finderProblem_.reset();
    setStep(Step::finderRemovingApp);
    changed();
    askFinder({app_.url}, &UninstallSession::appLeft, &UninstallSession::waitForApp);
}

void UninstallSession::askFinderForItems() {
    if (finished_) {
        return;
    }
    cancelWatcher();
    finderProblem_.reset();
    setStep(Step::finderRemovingItems);
    std::vector<std::string> remaining;
    for (const std::string& path : pendingAdmin_) {
        if (ports_.exists(path)) {
            remaining.push_back(path);
        }
    }
    if (remaining.empty()) {
        // Nothing is left for the administrator: the items went meanwhile.
        itemsTrashedByFinder();
        return;
    }
    changed();
    askFinder(std::move(remaining), &UninstallSession::itemsTrashedByFinder,
              &UninstallSession::waitForItems);
}

void UninstallSession::askFinder(std::vector<std::string> paths, void (UninstallSession::*moved)(),
                                 void (UninstallSession::*otherwise)()) {
    const std::uint64_t generation = stepGeneration_;
    reportedLandings_.clear();
    ports_.elevatedTrash(std::move(paths), [weak = weak_from_this(), generation, moved,
                                            otherwise](FinderTrash::Result r) {
        const std::shared_ptr<UninstallSession> self = weak.lock();
        if (!self || self->finished_ || self->stepGeneration_ != generation) {
            return;
        }
        if (r.kind == FinderTrash::Result::Kind::moved) {
            self->reportedLandings_ = std::move(r.landed);
            (self.get()->*moved)();
            return;
        }
        self->finderProblem_ = std::move(r);
        (self.get()->*otherwise)();
    });
}

void UninstallSession::waitForApp() {
    if (finished_) {
        return;
    }
    if (step_ != Step::waitingForApp) {
        setStep(Step::waitingForApp);
    }
    if (!appDeleted_ && ports_.holdForDeletion) {
        appDeleted_ = ports_.holdForDeletion(app_.url);
    }
    changed();
    revealApp();
    watch(&UninstallSession::appIsGone, &UninstallSession::appLeft);
}

void UninstallSession::waitForItems() {
    if (finished_) {
        return;
    }
    setStep(Step::waitingForAdminItems);
    changed();
    revealPendingItems();
    watch(&UninstallSession::pendingItemsAreGone, &UninstallSession::itemsLeftByHand);
}

// The user may have put the items in the Trash or deleted them outright: which, nothing says.
void UninstallSession::itemsLeftByHand() {
    itemsRemovedByHand_ = true;
    itemsTrashedByFinder();
}

void UninstallSession::revealApp() {
    ports_.reveal({app_.link.value_or(app_.url)});
}

void UninstallSession::revealPendingItems() {
    ports_.reveal(pendingAdmin_);
}

void UninstallSession::watch(bool (UninstallSession::*condition)() const,
                             void (UninstallSession::*action)()) {
    cancelWatcher();
    watchPass(watchGeneration_, condition, action);
}

void UninstallSession::watchPass(std::uint64_t generation,
                                 bool (UninstallSession::*condition)() const,
                                 void (UninstallSession::*action)()) {
    if (finished_ || generation != watchGeneration_) {
        return;
    }
    if ((this->*condition)()) {
        cancelWatcher();
        (this->*action)();
        return;
    }
    watcher_ =
        ports_.schedule(watchInterval, [weak = weak_from_this(), generation, condition, action] {
            if (const std::shared_ptr<UninstallSession> self = weak.lock()) {
                self->watchPass(generation, condition, action);
            }
        });
    changed();
}

bool UninstallSession::appIsGone() const {
    return !ports_.exists(app_.url);
}

bool UninstallSession::pendingItemsAreGone() const {
    return std::none_of(pendingAdmin_.begin(), pendingAdmin_.end(),
                        [this](const std::string& path) { return ports_.exists(path); });
}

// The application counts as trashed only when the very file (its device and inode, taken when the
// session began) sits in one of the user's trashes. A path test would take a folder named like a
// trash for one, and "its folder still exists" would take an application the user moved
// elsewhere for trashed and then trash its leftovers.
std::optional<TrashedFile> UninstallSession::appInTrash() const {
    return appIdentity_ ? landingOf(app_.url, appIdentity_) : std::nullopt;
}

std::optional<TrashedFile> UninstallSession::landingOf(
    const std::string& path, const std::optional<FileIdentity>& identity) const {
    if (!identity) {
        return std::nullopt;
    }
    for (const FinderTrash::Landing& landing : reportedLandings_) {
        if (landing.original == path && landing.trashed.identity &&
            landing.trashed.identity->file == *identity) {
            return landing.trashed;
        }
    }
    return ports_.trashPlace(*identity, path);
}

// Deleted outright (or the Trash emptied meanwhile), the application has no name left anywhere:
// it is gone as surely as in the Trash, so its leftovers follow. Moved elsewhere it still has one.
bool UninstallSession::appWasDeleted() const {
    return appDeleted_ && appDeleted_();
}

void UninstallSession::appLeft() {
    const std::optional<TrashedFile> landing = appInTrash();
    const bool gone = landing || appWasDeleted();
    appDeleted_ = nullptr;
    if (gone) {
        appDeletedOutright_ = !landing;
        appTrashedByFinder(landing);
        return;
    }
    cancelWatcher();
    setStep(Step::appMovedElsewhere);
    changed();
}

void UninstallSession::appTrashedByFinder(const std::optional<TrashedFile>& landing) {
    // Deleted outright, the application gave its bytes back at once: none went to the Trash.
    if (appDeletedOutright_) {
        outcome_.appDeleted = true;
    } else {
        outcome_.freed = saturatingAdd(outcome_.freed, app_.size);
    }
    outcome_.landed.resize(outcome_.moved.size());
    outcome_.moved.push_back(app_.url);
    outcome_.landed.push_back(landing.value_or(TrashedFile{}));
    leftProtectedInTrash_ = !appDeletedOutright_;
    if (app_.link && ports_.isSymbolicLink(*app_.link)) {
        // A link that cannot be moved stays; it no longer leads anywhere.
        ports_.trashItem(*app_.link, 0, outcome_);
    }
    run(false);
}

void UninstallSession::itemsTrashedByFinder() {
    outcome_.landed.resize(outcome_.moved.size());
    for (std::size_t i = 0; i < pendingAdmin_.size(); ++i) {
        // Deleted outright by hand, an item is found in no Trash: its place stays unknown.
        const std::optional<TrashedFile> landing = landingOf(
            pendingAdmin_[i], i < pendingIdentities_.size() ? pendingIdentities_[i] : std::nullopt);
        outcome_.moved.push_back(pendingAdmin_[i]);
        outcome_.landed.push_back(landing.value_or(TrashedFile{}));
    }
    leftProtectedInTrash_ = true;
    setStep(Step::done);
    changed();
}

void UninstallSession::eraseForGood() {
    if (finished_ || step_ != Step::done || outcome_.inTrash.empty()) {
        return;
    }
    setStep(Step::erasing);
    changed();
    ports_.erase(outcome_.inTrash, [weak = weak_from_this()](AppCatalog::EraseSummary summary) {
        const std::shared_ptr<UninstallSession> self = weak.lock();
        if (!self || self->finished_) {
            return;
        }
        self->outcome_.erased = summary.erased;
        self->outcome_.inTrash.clear();
        self->eraseFailed_ = std::move(summary.failed);
        self->didErase_ = true;
        self->setStep(Step::done);
        if (self->model_ && self->model_->isAlive()) {
            self->model_->refreshVolumes();
        }
        self->changed();
    });
}

void UninstallSession::openAccessAssistant() {
    if (model_ && model_->isAlive()) {
        model_->showPermissionAssistant();
    }
}

void UninstallSession::finish() {
    cancelWatcher();
    appDeleted_ = nullptr;
    if (finished_) {
        return;
    }
    finished_ = true;
    if (model_ && model_->isAlive()) {
        model_->appUninstalled(app_, outcome_);
    }
    changed();
}

}  // namespace velmora
