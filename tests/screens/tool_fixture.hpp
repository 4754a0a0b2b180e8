/*
 * Stands in for the model and desktop behind the tool screens, and supplies a small home folder
 * with suggestions over it. The recorder does no work: its overrides log a name, a node or a path,
 * so a test can check what a screen asked for and in which order. The fixture builds its tree top
 * down, keeps raw pointers to the nodes that matter, closes the tree and then makes suggestions
 * from those same pointers. A test can therefore compare nodes by address.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/analyses/suggestion.hpp"
#include "engine/tree/scan_tree.hpp"
#include "screens/tool_actions.hpp"
#include "support/tree_builder.hpp"

namespace velmora::testing {

// Records what the tool screens asked of the model and the desktop.
struct RecordingToolActions : ToolActions {
    // Runs in step with nodes: record() adds one entry to both, so calls[i] and nodes[i] describe
    // the same request. The node is null where the request names none.
    std::vector<std::string> calls;
    std::vector<FileNode*> nodes;
    // Not in step with calls: addPathsToTray() replaces the whole list, while openTrash() and
    // revealItem() append one path.
    std::vector<std::string> paths;

    void showInMap(FileNode& node) override { record("showInMap", &node); }
    bool addToTray(FileNode& node, bool reportProtected) override {
        // The flag is folded into the recorded name, so a test can tell the two ways of adding
        // apart without another list.
        record(reportProtected ? "addToTray reporting" : "addToTray", &node);
        // The screen is told that the add worked; a refusal cannot be played through this
        // recorder.
        return true;
    }
    void removeFromTray(FileNode& node) override { record("removeFromTray", &node); }
    void selectExtraCopies() override { record("selectExtraCopies"); }
    void clearTray() override { record("clearTray"); }
    void moveTrayToTrash() override { record("moveTrayToTrash"); }
    void addPathsToTray(const std::vector<std::string>& dropped) override {
        record("addPathsToTray");
        paths = dropped;
    }
    void startDuplicateSearch() override { record("startDuplicateSearch"); }
    void cancelDuplicates() override { record("cancelDuplicates"); }
    void openTrash(const std::string& path) override {
        record("openTrash");
        paths.push_back(path);
    }
    void revealItem(const std::string& path) override {
        record("revealItem");
        paths.push_back(path);
    }

    void record(std::string call, FileNode* node = nullptr) {
        calls.push_back(std::move(call));
        nodes.push_back(node);
    }
};

inline Suggestion suggestion(std::string_view id, Suggestion::Safety safety, bool actionable,
                             std::vector<FileNode*> nodes, std::string_view title = "Caches",
                             std::string_view symbol = "archivebox.fill") {
    Suggestion result;
    result.id = id;
    result.title = title;
    result.detail = "Files that apps make again when they need them.";
    result.symbol = symbol;
    result.safety = safety;
    result.actionable = actionable;
    result.nodes = std::move(nodes);
    return result;
}

// A home folder with the places the suggestions name: caches (safe), old downloads (review), a
// virtual machine (caution, the app manages it) and the Trash (safe, not movable by us).
struct SuggestionsFixture {
    static constexpr std::int64_t MB = 1'000'000;
    std::shared_ptr<ScanTree> tree;
    std::vector<FileNode*> cacheItems;     // 4
    std::vector<FileNode*> downloadItems;  // 10
    FileNode* caches = nullptr;
    FileNode* trashFolder = nullptr;
    FileNode* machine = nullptr;
    std::vector<Suggestion> suggestions;

    SuggestionsFixture() {
        TreeBuilder builder("/home/ann", "ann");
        FileNode* root = builder.root();
        caches = builder.folder(root, ".cache");
        const char* cacheNames[] = {"mozilla", "pip", "thumbnails",
                                    "a-very-long-cache-folder-name-that-needs-the-middle-cut"};
        // Halved after each folder, so the caches hold 900, 450, 225 and 112.5 MB, largest first.
        std::int64_t size = 900 * MB;
        for (const char* name : cacheNames) {
            FileNode* folder = builder.folder(caches, name);
            builder.file(folder, "data.bin", size);
            cacheItems.push_back(folder);
            size /= 2;
        }
        FileNode* downloads = builder.folder(root, "Downloads");
        // Sizes fall by 20 MB a step, from 300 MB for installer-0 to 120 MB for installer-9, 2,100
        // MB together.
        for (int i = 0; i < 10; ++i) {
            downloadItems.push_back(builder.file(
                downloads, "installer-" + std::to_string(i) + ".iso", (300 - 20 * i) * MB));
        }
        FileNode* machines = builder.folder(root, "VirtualBox VMs");
        machine = builder.file(machines, "ubuntu.vdi", 1'200 * MB);
        FileNode* share = builder.folder(builder.folder(root, ".local"), "share");
        trashFolder = builder.folder(builder.folder(share, "Trash"), "files");
        builder.file(trashFolder, "old-report.pdf", 400 * MB);
        tree = builder.finish();

        // The Trash stays last, because the screenshot scenes leave it out by dropping the final
        // entry.
        suggestions = {
            suggestion("downloads", Suggestion::Safety::review, true, downloadItems,
                       "Old downloads", "arrow.down.circle.fill"),
            suggestion("caches", Suggestion::Safety::safe, true, cacheItems, "App caches"),
            suggestion("virtualMachines", Suggestion::Safety::caution, false, {machine},
                       "Virtual machines", "shippingbox.fill"),
            suggestion("trash", Suggestion::Safety::safe, false, {trashFolder}, "Trash",
                       "trash.fill"),
        };
    }
};

}  // namespace velmora::testing
