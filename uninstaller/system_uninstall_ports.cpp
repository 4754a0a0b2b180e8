/*
 * Connects the uninstall session and the app detail to the real system, as structs of callbacks.
 * `makeAppsScreen` builds the detail's ports, whose `makeSession` builds a new set of uninstall
 * ports for each session. Work that may take long runs on another thread and returns its answer
 * through `onMainThread`; the other calls run on the caller's thread. The callbacks share
 * ownership of the catalogue and the workspace but hold the model only through a guarded pointer,
 * so they can outlive it.
 */
#include "uninstaller/system_uninstall_ports.hpp"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <thread>

#include "catalogue/app_trash.hpp"
#include "catalogue/finder_trash.hpp"
#include "catalogue/flatpak_removal.hpp"
#include "model/app_model.hpp"
#include "platform/desktop/workspace.hpp"
#include "platform/file_hold.hpp"
#include "platform/trash/exact_file_identity.hpp"
#include "uninstaller/apps_screen.hpp"
#include "uninstaller/model_apps_host.hpp"
#include "uninstaller/trash_lookup.hpp"

namespace velmora {
namespace {

// Runs `work` on the main thread's event loop; dropped when the application is gone.
template <typename Work>
void onMainThread(Work work) {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        // Queued, so `work` runs in a later turn of the event loop even when the caller is already
        // on the main thread, and an answer never arrives inside the call that asked for it.
        QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
    }
}

// A single delayed call whose handle controls it: destroying the object before the delay is over
// stops the timer and the call never comes. It has to be made on a thread that runs a Qt event
// loop, or the timer never fires.
class TimerCall final : public ScheduledCall {
  public:
    TimerCall(std::chrono::milliseconds delay, std::function<void()> call) : timer_(new QTimer) {
        timer_->setSingleShot(true);
        // The timer is also the context object, so the stored call is released together with it.
        QObject::connect(timer_, &QTimer::timeout, timer_, std::move(call));
        timer_->start(delay);
    }
    ~TimerCall() override {
        if (timer_) {
            // Stopped first, because the deletion waits for the event loop and the timer could
            // still fire before then.
            timer_->stop();
            // The handle may be dropped from inside the timer's own call.
            timer_->deleteLater();
        }
    }
    TimerCall(const TimerCall&) = delete;
    TimerCall& operator=(const TimerCall&) = delete;

  private:
    QPointer<QTimer> timer_;
};

// Describes the link itself rather than its target, so a dangling link still exists for `exists`
// and is recognised by `isSymbolicLink`. Any failure gives nothing, a folder that may not be
// searched as well as a missing file.
std::optional<struct stat> linkStatus(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return info;
}

// Holds the model without keeping it alive. The test of the pointer and the call after it are two
// steps, so both belong on the model's own thread; elsewhere the model could be destroyed between
// them.
class ModelLink final : public UninstallModelLink {
  public:
    explicit ModelLink(AppModel& model) : model_(&model) {}
    bool isAlive() const override { return !model_.isNull(); }
    void appUninstalled(const InstalledApp& app, const AppCatalog::Outcome& outcome) override {
        if (model_) {
            model_->appUninstalled(app, outcome);
        }
    }
    void showPermissionAssistant() override {
        if (model_) {
            model_->setShowPermissionAssistant(true);
        }
    }
    void refreshVolumes() override {
        if (model_) {
            model_->refreshVolumes();
        }
    }
    std::optional<Permissions::Status> diskAccess() const override {
        if (!model_) {
            // No answer at all, so that a model that is gone is not mistaken for one that reports
            // a status.
            return std::nullopt;
        }
        return model_->diskAccess();
    }

  private:
    QPointer<AppModel> model_;
};

}  // namespace

// `catalogue` is used without a test and must not be null; `workspace` may be null, and then
// `reveal` does nothing.
UninstallPorts systemUninstallPorts(const std::shared_ptr<const CatalogueEnvironment>& catalogue,
                                    const std::shared_ptr<Workspace>& workspace) {
    UninstallPorts ports;
    // The copied shared pointer keeps the environment alive as long as the port. The move itself
    // runs on the calling thread and returns its outcome directly.
    ports.moveToTrash = [catalogue](const InstalledApp& app, bool includeApp,
                                    const std::vector<Leftover>& leftovers) {
        return AppCatalog::moveToTrash(*catalogue, app, includeApp, leftovers);
    };
    ports.trashItem = [catalogue](const std::string& path, std::int64_t size,
                                  AppCatalog::Outcome& into) {
        return AppCatalog::trashItem(*catalogue, path, size, into);
    };
    ports.elevatedTrash = [](std::vector<std::string> paths,
                             UninstallPorts::ElevatedAnswer answer) {
        // The password prompt may wait for minutes: the request gets a thread of its own and
        // runs to its end even when nobody listens any more.
        std::thread([paths = std::move(paths), answer = std::move(answer)]() mutable {
            FinderTrash::Result result =
                FinderTrash::sendDeleteEvent(paths, FinderTrash::Elevation::standard());
            // The outer lambda is `mutable` so that `answer` can be moved out of it; in a const
            // lambda this move would silently become a copy.
            onMainThread(
                [answer = std::move(answer), result = std::move(result)] { answer(result); });
        }).detach();
    };
    ports.flatpakUninstall = [](const InstalledApp& app,
                                std::shared_ptr<CancellationFlag> cancellation,
                                UninstallPorts::FlatpakAnswer answer) {
        // flatpak may wait for the administrator password: like the elevated helper, it gets a
        // thread of its own, which ends with flatpak (cancelled, it ends within its grace).
        std::thread([app, cancellation = std::move(cancellation),
                     answer = std::move(answer)]() mutable {
            // The thread shares ownership of the flag, so the plain pointer lent here stays valid
            // for the whole call even if the caller lets go of its own share.
            FlatpakRemoval::Result result = FlatpakRemoval::uninstall(
                app, FlatpakRemoval::Runner::standard(), cancellation.get());
            onMainThread(
                [answer = std::move(answer), result = std::move(result)] { answer(result); });
        }).detach();
    };
    ports.holdForDeletion = [](const std::string& path) -> std::function<bool()> {
        // The hold is taken now and questioned later: the returned function shares it, so it lasts
        // as long as a copy of that function. It is shared because `std::function` needs something
        // it can copy.
        auto hold = std::make_shared<const FileHold>(path);
        return [hold] { return hold->isDeleted(); };
    };
    ports.reveal = [workspace](const std::vector<std::string>& paths) {
        if (workspace) {
            workspace->reveal(paths);
        }
    };
    ports.exists = [](const std::string& path) { return linkStatus(path).has_value(); };
    ports.isSymbolicLink = [](const std::string& path) {
        const std::optional<struct stat> info = linkStatus(path);
        return info && S_ISLNK(info->st_mode);
    };
    ports.identity = [](const std::string& path) -> std::optional<FileIdentity> {
        if (const std::optional<ExactFileIdentity> exact = ExactFileIdentity::ofPath(path)) {
            // Only device and inode are passed on, the part that `trashPlace` later compares with
            // the entries of a trash.
            return exact->file;
        }
        return std::nullopt;
    };
    ports.trashPlace = [catalogue](const FileIdentity& identity, const std::string& original) {
        return trashPlaceOf(catalogue->trash, identity, original);
    };
    // The caller must keep the returned handle: dropping it cancels the call.
    ports.schedule = [](std::chrono::milliseconds delay, std::function<void()> call) {
        return std::unique_ptr<ScheduledCall>(new TimerCall(delay, std::move(call)));
    };
    ports.erase = [catalogue](std::vector<AppCatalog::TrashedItem> items,
                              UninstallPorts::EraseAnswer answer) {
        // Runs on the shared pool, so an erase may wait its turn behind other work there, such as
        // that of the detail's `inBackground`. The items are moved into the task, which therefore
        // needs nothing from the caller.
        QThreadPool::globalInstance()->start(
            [catalogue, items = std::move(items), answer = std::move(answer)]() mutable {
                AppCatalog::EraseSummary summary = AppCatalog::eraseForGood(*catalogue, items);
                onMainThread([answer = std::move(answer), summary = std::move(summary)] {
                    answer(summary);
                });
            });
    };
    return ports;
}

// Sessions may share the link freely: it owns only the guard, never the model.
std::shared_ptr<UninstallModelLink> linkTo(AppModel& model) {
    return std::make_shared<ModelLink>(model);
}

AppDetailPorts systemDetailPorts(AppModel& model, const std::shared_ptr<Workspace>& workspace) {
    AppDetailPorts ports;
    std::shared_ptr<const CatalogueEnvironment> catalogue = model.environment().catalogue;
    // A model without a catalogue gets one for the current environment. It is chosen once, so the
    // instance list, the sessions and `home` all describe the same environment.
    if (!catalogue) {
        catalogue = std::make_shared<const CatalogueEnvironment>(CatalogueEnvironment::current());
    }
    ports.runningInstances = [catalogue](const InstalledApp& app) {
        return listRunningInstances(*catalogue, app);
    };
    ports.inBackground = [](std::function<void()> work) {
        // Unlike `erase`, nothing here brings a result back: work that has to touch widgets must
        // return to the main thread by itself.
        QThreadPool::globalInstance()->start(std::move(work));
    };
    ports.terminate = [](const RunningInstance& instance) { return instance.terminate(); };
    QPointer<AppModel> guarded(&model);
    ports.makeSession = [catalogue, guarded, workspace](const InstalledApp& app,
                                                        std::vector<Leftover> leftovers) {
        // Asked when a session is made, not when the ports are: if the model is gone by then, the
        // session gets a null link.
        std::shared_ptr<UninstallModelLink> link =
            guarded ? linkTo(*guarded) : std::shared_ptr<UninstallModelLink>();
        return UninstallSession::create(app, std::move(leftovers), std::move(link),
                                        systemUninstallPorts(catalogue, workspace));
    };
    ports.reveal = [workspace](const std::string& path) {
        if (workspace) {
            workspace->reveal({path});
        }
    };
    ports.now = model.environment().clock;
    ports.home = catalogue->home;
    return ports;
}

QWidget* makeAppsScreen(AppModel& model, const std::shared_ptr<Workspace>& workspace,
                        QWidget* parent) {
    // The screen takes its host by reference in the constructor, so the host is made first and
    // stays without a parent until the screen exists.
    auto* host = new ModelAppsHost(model);
    auto* screen = new AppsScreen(*host, systemDetailPorts(model, workspace), parent);
    // A child made after the screen's widgets goes after them, so none outlives its host.
    host->setParent(screen);
    return screen;
}

}  // namespace velmora
