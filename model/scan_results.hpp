#pragma once

#include <QObject>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/analyses/category_usage.hpp"
#include "engine/analyses/suggestion.hpp"
#include "engine/history/change_entry.hpp"
#include "engine/history/scan_record.hpp"
#include "engine/system/volume_usage.hpp"
#include "engine/tree/file_node.hpp"
#include "model/model_environment.hpp"
#include "model/scan_analysis.hpp"
#include "platform/clock.hpp"

namespace velmora {

class RemovedNodes;

// What the application model shows of a finished scan's analysis: the largest files, the
// suggestions, the category overview, the bytes no folder holds, the system volumes, and the
// changes since the earlier scan with that scan's date and total. `AppModel` owns one and passes
// its signals on under the same names; the scan's publication fills it, a new scan empties it.
// Main thread only.
//
// The lists announce every write; the figures only a change.
class ScanResults : public QObject {
    Q_OBJECT

  public:
    using NodeList = std::vector<FileNode*>;
    using Suggestions = std::vector<Suggestion>;
    using Overview = std::vector<CategoryUsage>;
    using MountedList = std::vector<VolumeUsage::Mounted>;
    using Changes = std::vector<ChangeEntry>;
    using OptionalBytes = std::optional<std::int64_t>;
    using OptionalDate = std::optional<Date>;

    // `environment` (its clock, path mapping and application names) must outlive the results.
    explicit ScanResults(const ModelEnvironment& environment, QObject* parent = nullptr)
        : QObject(parent), env_(environment) {}

    const NodeList& largestFiles() const { return largestFiles_; }
    const Suggestions& suggestions() const { return suggestions_; }
    const Overview& overview() const { return overview_; }
    std::int64_t hiddenBytes() const { return hiddenBytes_; }
    const MountedList& systemVolumes() const { return systemVolumes_; }
    const Changes& changes() const { return changes_; }
    const OptionalDate& baselineDate() const { return baselineDate_; }
    const OptionalBytes& baselineTotal() const { return baselineTotal_; }

    // Shows a finished scan's analysis (its lists are moved out), the bytes no folder holds and
    // the earlier scan it was compared with, if any.
    void publish(ScanAnalysis& analysis, std::int64_t hiddenBytes,
                 const std::optional<ScanRecord>& baseline);
    // Before a new scan, besides `releaseTree`: no figures, no changes, no baseline.
    void clear();
    // Before the tree goes: the lists that point into it are emptied.
    void releaseTree();
    // After nodes left the tree: the largest files without them.
    void prune(const RemovedNodes& removed);

    // `rootBytes` + hiddenBytes + the used bytes of systemVolumes, added without overflow.
    std::int64_t accountedBytes(std::int64_t rootBytes) const;
    // The overview's rows of at least 50,000,000 bytes, in order.
    Overview visibleCategories() const;
    // After items left the tree under `root`: its suggestions (less what the tray would refuse)
    // and its overview, found again.
    void reanalyse(FileNode& root);

  signals:
    void largestFilesChanged();
    void suggestionsChanged();
    void overviewChanged();
    void hiddenBytesChanged();
    void systemVolumesChanged();
    void changesChanged();
    void baselineDateChanged();
    void baselineTotalChanged();

  private:
    // Tests put results in place without a scan.
    friend struct ModelStates;

    void setLargestFiles(NodeList value);
    void setSuggestions(Suggestions value);
    void setOverview(Overview value);
    void setHiddenBytes(std::int64_t value);
    void setSystemVolumes(MountedList value);
    void setChanges(Changes value);
    void setBaselineDate(OptionalDate value);
    void setBaselineTotal(OptionalBytes value);

    const ModelEnvironment& env_;
    NodeList largestFiles_;
    Suggestions suggestions_;
    Overview overview_;
    std::int64_t hiddenBytes_ = 0;
    MountedList systemVolumes_;
    Changes changes_;
    OptionalDate baselineDate_;
    OptionalBytes baselineTotal_;
};

}  // namespace velmora
