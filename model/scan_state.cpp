/*
 * Carries a scan from request to published result, alternating between the main thread and the
 * background. `start` runs the scanner in the background and polls its counters; `scanEnded`
 * returns to the main thread and sends the tree to `analyzeScan`; the `analysed` callback then
 * receives both, and `publish` records and shows them. A `ScanJob` travels along the whole path,
 * and its `progress` pointer identifies the scan, so late results and ticks of an earlier one can
 * be told apart.
 */
#include "model/scan_state.hpp"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <utility>

#include "model/store_on_change.hpp"
#include "platform/saturating_math.hpp"

namespace velmora {

using detail::storeOnChange;

// The cut of an oversized history, taken once by whichever asks first: the background task, or
// the quit, which then waits for a cut already under way rather than taking it again.
struct ScanState::HistoryCut {
    std::string file;
    std::once_flag once;
    std::optional<HistoryStore::Records> records;

    void take() {
        // `call_once` makes a second caller wait for the first, so `records` is readable by both
        // once `take` returns.
        std::call_once(once, [this] { records = HistoryStore::trimFile(file); });
    }
};

ScanState::ScanState(const ModelEnvironment& environment, TaskScheduler& scheduler, QObject* parent)
    : QObject(parent),
      env_(environment),
      history_(std::make_unique<HistoryStore>(environment.historyFile)) {
    if (history_->awaitsTrim()) {
        // An earlier version's oversized history takes seconds to parse: it is cut once, off the
        // main thread, and the start does not wait for it.
        historyCut_ = std::make_shared<HistoryCut>();
        historyCut_->file = env_.historyFile;
        // The background part touches only the shared cut, which its capture keeps alive;
        // `history_` is used only in the posted call.
        scheduler.inBackground([post = scheduler.poster(), cut = historyCut_, this] {
            cut->take();
            post([this, cut] { history_->adoptTrimmed(std::move(cut->records)); });
        });
    }
}

ScanState::~ScanState() {
    if (scanProgress_) {
        scanProgress_->cancel();
    }
    // A scan's record that waits for the cut would go with the model: the quit waits for the cut
    // (or takes it, when it has not begun) and writes the record.
    if (history_->awaitsTrim() && history_->holdsUnwritten()) {
        historyCut_->take();
        history_->adoptTrimmed(std::move(historyCut_->records));
    }
}

void ScanState::setPhase(Phase value) {
    if (storeOnChange(phase_, value)) {
        emit phaseChanged();
    }
}
void ScanState::setTree(std::shared_ptr<ScanTree> tree) {
    // The old tree lives until the new root is announced: no view may be left holding its nodes.
    const std::shared_ptr<ScanTree> old = std::exchange(tree_, std::move(tree));
    emit rootChanged();
}
void ScanState::setProgress(ProgressState value) {
    progress_ = std::move(value);
    emit progressChanged();
}
void ScanState::setScanDuration(double seconds) {
    const bool changed = !(scanDuration_ == seconds);
    scanDuration_ = seconds;
    if (changed) {
        emit scanDurationChanged();
    }
}
void ScanState::setDeniedFolders(std::int64_t value, std::int64_t own) {
    // Both counts are stored before the signal. The own count has its own statement because a true
    // `ownChanged` on the left of the `||` would skip storing `value`.
    const bool ownChanged = storeOnChange(deniedOwnFolders_, own);
    if (storeOnChange(deniedFolders_, value) || ownChanged) {
        emit deniedFoldersChanged();
    }
}
void ScanState::setScanProgress(SharedProgress value) {
    scanProgress_ = std::move(value);
    emit scanProgressChanged();
}
void ScanState::setScanTask(OptionalTask value) {
    if (storeOnChange(scanTask_, std::move(value))) {
        emit scanTaskChanged();
    }
}
void ScanState::setAccessedURL(OptionalPath value) {
    if (storeOnChange(accessedURL_, std::move(value))) {
        emit accessedURLChanged();
    }
}
void ScanState::setPendingScan(OptionalPath value) {
    if (storeOnChange(pendingScan_, std::move(value))) {
        emit pendingScanChanged();
    }
}
void ScanState::setShowPermissionAssistant(bool value) {
    if (storeOnChange(showPermissionAssistant_, value)) {
        emit showPermissionAssistantChanged();
    }
}

// `work` may still be running after this object is gone, so callers capture shared pointers and
// copies in it rather than `this`. `then` may use `this`, because `self` is checked on the main
// thread just before the call.
template <class Work, class Then>
void ScanState::inBackground(Work work, Then then) {
    QPointer<ScanState> self(this);
    env_.runInBackground([self = std::move(self), work = std::move(work),
                          then = std::move(then)]() mutable {
        auto result = work();
        // Only moved, never copied, off the main thread: the guard is read on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self = std::move(self), then = std::move(then), result = std::move(result)]() mutable {
                if (self) {
                    then(std::move(result));
                }
            },
            Qt::QueuedConnection);
    });
}

void ScanState::accessPlace(const std::string& target) {
    // Clearing first makes the second write a change even for the same path. Listeners therefore
    // see an empty value in between if a place was already set.
    setAccessedURL(std::nullopt);
    setAccessedURL(target);
}

void ScanState::start(const std::string& target, Analysed analysed) {
    setProgress({});
    setPhase(Phase::scanning);
    auto job = std::make_shared<ScanJob>();
    job->target = target;
    job->progress = std::make_shared<ScanProgress>();
    setScanProgress(job->progress);
    job->start = env_.clock();
    // The baseline is read now, before `publish` adds this scan's own record to the history.
    job->baseline = history_->baseline(target, job->start);
    setScanTask(job->task);

    // Remembers which scan the timer belongs to, for the check in `scanEnded`.
    polledProgress_ = job->progress;
    pollTimer_ = env_.startTimer(env_.progressInterval,
                                 [this, progress = job->progress] { copyProgress(progress); });
    inBackground([scanner = env_.scanner, target = job->target,
                  progress = job->progress] { return scanner(target, *progress); },
                 [this, job, analysed = std::move(analysed)](
                     const std::shared_ptr<ScanTree>& tree) { scanEnded(job, tree, analysed); });
}

void ScanState::copyProgress(const SharedProgress& progress) {
    // A tick of an earlier scan's poll never overwrites the current scan's counters.
    if (progress != scanProgress_) {
        return;
    }
    setProgress(progress->state());
}

void ScanState::scanEnded(const std::shared_ptr<ScanJob>& job,
                          const std::shared_ptr<ScanTree>& tree, Analysed analysed) {
    // A cancelled scan can end after a newer one has started; without this test it would stop the
    // newer scan's timer.
    if (polledProgress_ == job->progress) {
        pollTimer_.reset();
        polledProgress_.reset();
    }
    if (job->progress->isCancelled() || job->task.isCancelled()) {
        job->task.finish();
        return;
    }
    // The captured `tree` keeps the nodes alive while the analysis reads them and its results
    // point to them. A cancel during the analysis does not keep `analysed` from being called;
    // `isCurrent` tells whether the job still counts.
    inBackground(
        [tree, target = job->target, baseline = job->baseline, clock = env_.clock,
         mountedFileSystems = env_.mountedFileSystems, mapping = env_.mapping,
         appNames = env_.appNames, home = env_.home] {
            ScanAnalysisContext context{clock(), *mapping, *appNames, mountedFileSystems(), home};
            return analyzeScan(*tree->root(), target, baseline, context);
        },
        [job, tree, analysed = std::move(analysed)](ScanAnalysis analysis) {
            analysed(job, tree, std::move(analysis));
        });
}

void ScanState::publish(const ScanJob& job, const ScanRecord& record,
                        const std::function<void()>& showResults) {
    history_->add(record, job.target);
    // The last poll tick may predate the end of the scan, so the counters are read once more. The
    // denied folders are set only here, not during polling.
    const ProgressState final = job.progress->state();
    setProgress(final);
    setDeniedFolders(final.denied, final.deniedOwn);
    setScanDuration(std::chrono::duration<double>(env_.clock() - job.start).count());
    showResults();
    setPhase(Phase::done);
}

void ScanState::addFiles(std::int64_t files) {
    ProgressState counted = progress_;
    // `files` is negative for removals: 3 counted files and a change of -5 give 0, not -2.
    counted.files = std::max<std::int64_t>(saturatingAdd(counted.files, files), 0);
    setProgress(counted);
}

void ScanState::cancel() {
    if (scanProgress_) {
        scanProgress_->cancel();
    }
    if (scanTask_) {
        scanTask_->cancel();
        setScanTask(std::nullopt);
    }
    if (phase_ == Phase::scanning) {
        // A root still in place means an earlier result can be shown again.
        setPhase(root() != nullptr ? Phase::done : Phase::idle);
    }
}

bool ScanState::isCurrent(const ScanJob& job) const {
    // The last test rejects a job that was never cancelled but whose progress a later `start` has
    // replaced.
    return !job.progress->isCancelled() && !job.task.isCancelled() && scanProgress_ == job.progress;
}

void ScanState::park(const std::string& target) {
    // The target is stored first, so whoever reacts to the assistant's signal already finds it.
    setPendingScan(target);
    setShowPermissionAssistant(true);
}

void ScanState::closePermissionAssistant() {
    setShowPermissionAssistant(false);
    setPendingScan(std::nullopt);
}

ScanState::OptionalPath ScanState::takePendingScan() {
    // Copied before the setter empties the member; the assistant's flag stays as it is.
    OptionalPath target = pendingScan_;
    if (target) {
        setPendingScan(std::nullopt);
    }
    return target;
}

}  // namespace velmora
