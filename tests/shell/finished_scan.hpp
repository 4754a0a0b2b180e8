#pragma once

#include <chrono>
#include <memory>

#include "engine/classifier/app_name_cache.hpp"
#include "engine/tree/scan_progress.hpp"
#include "model/app_model.hpp"
#include "model/scan_analysis.hpp"
#include "platform/path_mapping.hpp"
#include "support/fake_application_lookup.hpp"
#include "support/map_test_access.hpp"
#include "support/model_states.hpp"
#include "support/tree_builder.hpp"

namespace velmora::testing {

// A finished scan of a home (/home/ann) with something for every screen: caches, downloads,
// developer folders and a Trash for the overview's cards and the suggestions, two copies of one
// file for the duplicates, a baseline a week older for the changes, and names long enough to
// need cutting. The analysis is the program's own; the model then holds it as after a real scan.
// The returned tree must outlive the model's use of it.
inline std::shared_ptr<ScanTree> installFinishedScan(AppModel& model) {
    TreeBuilder builder("/home/ann", "ann");
    FileNode* root = builder.root();
    FileNode* videos = builder.folder(root, "Videos");
    FileNode* film = builder.file(
        videos, "holiday in the mountains with the whole family, all of it.mp4", 4'200'000'000);
    FileNode* downloads = builder.folder(root, "Downloads");
    builder.file(downloads, "debian-12.5.0-amd64-netinst.iso", 650'000'000);
    FileNode* copy = builder.file(downloads, "holiday.mp4", 4'200'000'000);
    builder.file(downloads, "installer.AppImage", 120'000'000);
    FileNode* cache = builder.folder(root, ".cache");
    FileNode* browser = builder.folder(cache, "mozilla");
    builder.file(browser, "cache2.db", 800'000'000);
    builder.file(builder.folder(cache, "pip"), "wheels.bin", 300'000'000);
    FileNode* share = builder.folder(builder.folder(root, ".local"), "share");
    builder.file(builder.folder(builder.folder(share, "Trash"), "files"), "old.tar", 500'000'000);
    FileNode* projects = builder.folder(root, "Projects");
    FileNode* site = builder.folder(projects, "web-site-with-a-rather-long-name");
    builder.file(builder.folder(site, "node_modules"), "bundle.js", 410'000'000);
    builder.file(builder.folder(site, ".venv"), "lib.so", 90'000'000);
    builder.file(root, "archive.zip", 900'000'000);
    std::shared_ptr<ScanTree> tree = builder.finish();

    const Date now{std::chrono::seconds(1'773'480'600)};
    const PathMapping mapping(PathMapping::Places{.home = "/home/ann", .userName = "ann"});
    AppNameCache names(std::make_shared<FakeApplicationLookup>());
    ScanRecord baseline;
    baseline.date = now - std::chrono::hours(24 * 7);
    baseline.total = tree->root()->size() - 5'000'000'000;
    baseline.sizes = {{"Videos", 1'000'000'000}, {"Downloads", 900'000'000}};
    ScanAnalysis analysis = analyzeScan(*tree->root(), "/home/ann", baseline,
                                        ScanAnalysisContext{now, mapping, names, {}, "/home/ann"});

    ScanProgress::State progress;
    progress.files = 1'204'551;
    progress.folders = 98'765;
    progress.bytes = tree->root()->size();
    ModelStates(model).setProgress(progress);
    ModelStates(model).setScanDuration(38.24);
    model.setTree(tree);
    MapTestAccess::focusOn(model.mapState(), tree->root());
    ModelStates(model).setLargestFiles(std::move(analysis.largestFiles));
    ModelStates(model).setSuggestions(std::move(analysis.suggestions));
    ModelStates(model).setOverview(std::move(analysis.overview));
    ModelStates(model).setHiddenBytes(
        hiddenBytes(std::int64_t{60'000'000'000}, tree->root()->size()));
    ModelStates(model).setChanges(std::move(analysis.changes));
    ModelStates(model).setBaselineDate(baseline.date);
    ModelStates(model).setBaselineTotal(baseline.total);
    ModelStates(model).setDuplicateGroups({DuplicateGroup{"a-4200000000", {film, copy}}});
    ModelStates(model).setDuplicateState(AppModel::DuplicateState::finished());
    ModelStates(model).setPhase(AppModel::Phase::done);
    return tree;
}

}  // namespace velmora::testing
