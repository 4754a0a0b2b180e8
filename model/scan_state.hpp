#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/history/history_store.hpp"
#include "engine/history/scan_record.hpp"
#include "engine/tree/file_node.hpp"
#include "engine/tree/scan_progress.hpp"
#include "engine/tree/scan_tree.hpp"
#include "model/app_model_types.hpp"
#include "model/model_environment.hpp"
#include "model/scan_analysis.hpp"
#include "model/task_handle.hpp"
#include "model/task_scheduler.hpp"

namespace velmora {

// What one scan's tasks capture; it belongs to that scan alone.
struct ScanJob {
    std::string target;  // standardized: the scanner's path and the history's key
    std::shared_ptr<ScanProgress> progress;
    std::optional<ScanRecord> baseline;
    Date start;
    TaskHandle task;
};

// The application model's scan: its phase, the tree it produced, its counters and duration, the
// running scan's shared progress and task, the folder scanned, the request parked behind the
// access gate, and the scan history. It runs a scan and its analysis in the background and
// hands the result over; what the publication changes (every list) the model does. `AppModel`
// owns one and passes its signals on under the same names. Main thread only.
//
// `progress`, `scanProgress` and `root` announce every write; the others only a change.
class ScanState : public QObject {
    Q_OBJECT

  public:
    using Phase = AppModelTypes::Phase;
    using ProgressState = ScanProgress::State;
    using SharedProgress = std::shared_ptr<ScanProgress>;
    using OptionalTask = std::optional<TaskHandle>;
    using OptionalPath = std::optional<std::string>;  // a path as raw bytes
    // Takes a finished scan's tree and analysis on the main thread.
    using Analysed = std::function<void(const std::shared_ptr<ScanJob>& job,
                                        std::shared_ptr<ScanTree> tree, ScanAnalysis analysis)>;

    // Makes the history store, which reads its file (an oversized one is cut in the background
    // through `scheduler`). `environment` and `scheduler` must outlive the scan.
    ScanState(const ModelEnvironment& environment, TaskScheduler& scheduler,
              QObject* parent = nullptr);
    // A scan still running stops early instead of holding up the quit; records that wait for
    // the history's cut are written once the cut is taken.
    ~ScanState() override;
    ScanState(const ScanState&) = delete;
    ScanState& operator=(const ScanState&) = delete;

    Phase phase() const { return phase_; }
    // The finished scan's root; null before the first scan and while a scan runs.
    FileNode* root() const { return tree_ ? tree_->root() : nullptr; }
    const std::shared_ptr<ScanTree>& tree() const { return tree_; }
    // Takes `tree` and announces `root` while the tree it replaces still lives; whoever calls it
    // has first cleared what points into that one.
    void setTree(std::shared_ptr<ScanTree> tree);
    const ProgressState& progress() const { return progress_; }
    double scanDuration() const { return scanDuration_; }
    std::int64_t deniedFolders() const { return deniedFolders_; }
    // How many of them the user owns, announced with them.
    std::int64_t deniedOwnFolders() const { return deniedOwnFolders_; }
    const SharedProgress& scanProgress() const { return scanProgress_; }
    const OptionalTask& scanTask() const { return scanTask_; }
    const OptionalPath& accessedURL() const { return accessedURL_; }
    const OptionalPath& pendingScan() const { return pendingScan_; }
    // Whether the permission assistant is asked for; the user's own request ("Set Up Access…")
    // sets it too.
    bool showPermissionAssistant() const { return showPermissionAssistant_; }
    void setShowPermissionAssistant(bool value);

    // The scan-history store, made with the scan and never replaced.
    HistoryStore& history() { return *history_; }

    // Takes the chosen place for the scan (Linux needs no access started on it: taking it
    // always succeeds), announced as `accessedURL` even when it is the same place again.
    void accessPlace(const std::string& target);
    // Starts the scan of the standardized `target`: empty counters and the scanning phase, then
    // a new progress and task (announced), its baseline taken from the history; its counters are
    // copied into `progress` on a timer while it runs. Once it ends, unless it was cancelled,
    // the tree is analysed in the background and `analysed` gets both on the main thread.
    void start(const std::string& target, Analysed analysed);
    // Publishes the finished `job`: records `record` in the history, copies the final counters
    // and the duration, then `showResults` puts the tree and everything found in place, and
    // only then is the phase done, so whoever follows the phase finds every result there.
    void publish(const ScanJob& job, const ScanRecord& record,
                 const std::function<void()>& showResults);
    // After items left the tree: the files counted change by `files` (never below 0).
    void addFiles(std::int64_t files);
    // Stops the running scan, whose result is then dropped; a scanning phase goes back to done
    // with a tree, else idle.
    void cancel();
    // Whether `job` is the current scan and neither it nor its task was cancelled.
    bool isCurrent(const ScanJob& job) const;
    // Parks the request for `target` behind the access gate and asks for the assistant.
    void park(const std::string& target);
    // The parked request, cleared; nothing when none is parked.
    OptionalPath takePendingScan();
    // The assistant went away, however: a parked request goes with it.
    void closePermissionAssistant();

  signals:
    void phaseChanged();
    void rootChanged();
    void progressChanged();
    void scanDurationChanged();
    void deniedFoldersChanged();
    void scanProgressChanged();
    void scanTaskChanged();
    void accessedURLChanged();
    void pendingScanChanged();
    void showPermissionAssistantChanged();

  private:
    // Tests put a scan's state in place without running one.
    friend struct ModelStates;

    void setPhase(Phase value);
    void setProgress(ProgressState value);
    // A NaN on either side counts as a change.
    void setScanDuration(double seconds);
    void setDeniedFolders(std::int64_t value, std::int64_t own = 0);
    void setScanProgress(SharedProgress value);
    void setScanTask(OptionalTask value);
    void setAccessedURL(OptionalPath value);
    void setPendingScan(OptionalPath value);
    void copyProgress(const SharedProgress& progress);
    void scanEnded(const std::shared_ptr<ScanJob>& job, const std::shared_ptr<ScanTree>& tree,
                   Analysed analysed);
    // Runs `work` in the background and `then` with its result on the main thread, unless the
    // scan is gone by then.
    template <class Work, class Then>
    void inBackground(Work work, Then then);

    const ModelEnvironment& env_;
    Phase phase_ = Phase::idle;
    std::shared_ptr<ScanTree> tree_;
    ProgressState progress_;
    double scanDuration_ = 0;
    std::int64_t deniedFolders_ = 0;
    std::int64_t deniedOwnFolders_ = 0;
    SharedProgress scanProgress_;
    OptionalTask scanTask_;
    OptionalPath accessedURL_;
    OptionalPath pendingScan_;
    bool showPermissionAssistant_ = false;
    std::unique_ptr<HistoryStore> history_;
    struct HistoryCut;
    std::shared_ptr<HistoryCut> historyCut_;  // while an oversized history waits for its cut

    // The progress poll of the running scan; destroying the timer stops it.
    std::unique_ptr<RepeatingTimer> pollTimer_;
    SharedProgress polledProgress_;
};

}  // namespace velmora
