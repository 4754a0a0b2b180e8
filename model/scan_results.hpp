#pragma once

#include <QObject>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/analyses/category_usage.hpp"
#include "engine/analyses/suggestion.hpp"
#include "engine/history/change_entry.hpp"
#include "engine/system/volume_usage.hpp"
#include "engine/tree/file_node.hpp"
#include "model/model_environment.hpp"
#include "platform/clock.hpp"

namespace velmora {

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
    void setLargestFiles(NodeList value);
    const Suggestions& suggestions() const { return suggestions_; }
    void setSuggestions(Suggestions value);
    const Overview& overview() const { return overview_; }
    void setOverview(Overview value);
    std::int64_t hiddenBytes() const { return hiddenBytes_; }
    void setHiddenBytes(std::int64_t value);
    const MountedList& systemVolumes() const { return systemVolumes_; }
    void setSystemVolumes(MountedList value);
    const Changes& changes() const { return changes_; }
    void setChanges(Changes value);
    const OptionalDate& baselineDate() const { return baselineDate_; }
    void setBaselineDate(OptionalDate value);
    const OptionalBytes& baselineTotal() const { return baselineTotal_; }
    void setBaselineTotal(OptionalBytes value);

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
