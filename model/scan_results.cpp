/*
 * Holds the analysis results on display and signals when they are written. `publish` moves a
 * finished analysis in, while `releaseTree` and `clear` together empty everything before the next
 * scan. After a removal, `prune` filters the largest files and `reanalyse` rebuilds the
 * suggestions and overview from the tree. All of these go through the private setters, so no write
 * misses its signal.
 */
#include "model/scan_results.hpp"

#include "model/overview_totals.hpp"
#include "model/removed_nodes.hpp"
#include "model/scan_analysis.hpp"
#include "model/store_on_change.hpp"

namespace velmora {

using detail::storeOnChange;

void ScanResults::setLargestFiles(NodeList value) {
    largestFiles_ = std::move(value);
    emit largestFilesChanged();
}
void ScanResults::setSuggestions(Suggestions value) {
    suggestions_ = std::move(value);
    emit suggestionsChanged();
}
void ScanResults::setOverview(Overview value) {
    overview_ = std::move(value);
    emit overviewChanged();
}
void ScanResults::setHiddenBytes(std::int64_t value) {
    if (storeOnChange(hiddenBytes_, value)) {
        emit hiddenBytesChanged();
    }
}
void ScanResults::setSystemVolumes(MountedList value) {
    systemVolumes_ = std::move(value);
    emit systemVolumesChanged();
}
void ScanResults::setChanges(Changes value) {
    changes_ = std::move(value);
    emit changesChanged();
}
void ScanResults::setBaselineDate(OptionalDate value) {
    if (storeOnChange(baselineDate_, value)) {
        emit baselineDateChanged();
    }
}
void ScanResults::setBaselineTotal(OptionalBytes value) {
    if (storeOnChange(baselineTotal_, value)) {
        emit baselineTotalChanged();
    }
}

// Each setter signals at once, so a directly connected slot on an early signal still reads the old
// values of the fields set further down. `hiddenBytes` comes separately because the analysis
// carries only the used bytes.
void ScanResults::publish(ScanAnalysis& analysis, std::int64_t hiddenBytes,
                          const std::optional<ScanRecord>& baseline) {
    setLargestFiles(std::move(analysis.largestFiles));
    setSuggestions(std::move(analysis.suggestions));
    setOverview(std::move(analysis.overview));
    setHiddenBytes(hiddenBytes);
    setSystemVolumes(std::move(analysis.systemVolumes));
    setChanges(std::move(analysis.changes));
    setBaselineDate(baseline ? OptionalDate(baseline->date) : std::nullopt);
    setBaselineTotal(baseline ? OptionalBytes(baseline->total) : std::nullopt);
}

void ScanResults::clear() {
    setHiddenBytes(0);
    setSystemVolumes({});
    setChanges({});
    setBaselineDate(std::nullopt);
    setBaselineTotal(std::nullopt);
}

void ScanResults::releaseTree() {
    setLargestFiles({});
    setSuggestions({});
    setOverview({});
}

// Suggestions and overview are not touched here; they keep their old contents until `reanalyse`
// replaces them.
void ScanResults::prune(const RemovedNodes& removed) {
    // The filtering works on a copy, so `largestFiles_` changes only in the setter that announces
    // it.
    NodeList largest = largestFiles_;
    pruneRemoved(largest, removed);
    setLargestFiles(std::move(largest));
}

std::int64_t ScanResults::accountedBytes(std::int64_t rootBytes) const {
    return velmora::accountedBytes(rootBytes, hiddenBytes_, systemVolumes_);
}

ScanResults::Overview ScanResults::visibleCategories() const {
    Overview visible;
    // The qualified name is needed because the member hides the free function. That function
    // yields pointers, so the rows are copied and the result does not depend on later writes to
    // `overview_`.
    for (const CategoryUsage* usage : velmora::visibleCategories(overview_)) {
        visible.push_back(*usage);
    }
    return visible;
}

void ScanResults::reanalyse(FileNode& root) {
    setSuggestions(offerableSuggestions(findSuggestions(root, env_.clock(), *env_.mapping),
                                        *env_.mapping, *env_.appNames));
    // Unlike `analyzeScan`, this passes no place for the protected contents, so they are not
    // handed back from here.
    setOverview(buildOverview(root, *env_.mapping, *env_.appNames));
}

}  // namespace velmora
