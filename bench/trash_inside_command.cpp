#include <stdlib.h>

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "bench/commands.hpp"
#include "model/app_model.hpp"

namespace velmora::bench {

namespace {

struct MoveFigures {
    double seconds = 0;
    std::int64_t residentGrowth = 0;
    std::int64_t moved = 0;
    bool counted = false;  // the root kept its bytes: the items hang in its Trash
};

// A folder of `count` small files whose Trash lies inside it (its data folder is the scanned
// folder's .local/share), scanned through the model; then every file goes to the Trash in one move.
MoveFigures moveInto(const std::string& base, int count) {
    const std::string folder = base + "/" + std::to_string(count);
    std::filesystem::create_directories(folder + "/items");
    std::filesystem::create_directories(folder + "/.local/share");
    for (int i = 0; i < count; ++i) {
        std::ofstream(folder + "/items/item " + std::to_string(i)) << "x";
    }
    ::setenv("XDG_DATA_HOME", (folder + "/.local/share").c_str(), 1);
    ModelEnvironment environment = ModelEnvironment::system();
    environment.preferences = std::make_shared<Preferences>(base + "/preferences.json");
    environment.historyFile = base + "/history.json";
    environment.trash = std::make_shared<const Trash>(TrashOwner::current());
    AppModel model(std::move(environment));
    model.startScan(folder);
    while (model.phase() != AppModel::Phase::done) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const FileNode* items = model.nodeForURL(folder + "/items");
    if (items == nullptr) {
        return {};
    }
    for (FileNode* item :
         std::vector<FileNode*>(items->children().begin(), items->children().end())) {
        model.addToTray(*item, false);
    }
    const std::int64_t total = model.root()->size();
    const std::int64_t before = currentRssBytes();
    Stopwatch watch;
    model.moveTrayToTrash();
    while (model.isMovingToTrash()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    MoveFigures figures;
    figures.seconds = watch.seconds();
    figures.residentGrowth = currentRssBytes() - before;
    const FileNode* trashFiles = model.nodeForURL(folder + "/.local/share/Trash/files");
    figures.moved =
        trashFiles != nullptr ? static_cast<std::int64_t>(trashFiles->children().size()) : 0;
    figures.counted = model.root()->size() >= total;
    return figures;
}

}  // namespace

// Moves COUNT files (8,000 unless given; several counts show how the cost grows) at once into a
// Trash inside the scanned folder through the model, as the tray does, and prints the time of
// the move with the update that follows and what the process's memory grew by. Everything
// lives in a temporary folder in the home.
int trashInsideCommand(std::span<char* const> arguments) {
    std::vector<int> counts;
    for (const char* argument : arguments) {
        counts.push_back(std::atoi(argument));
        if (counts.back() <= 0) {
            std::fprintf(stderr, "usage: velmora-bench trash-inside [COUNT...]\n");
            return 2;
        }
    }
    if (counts.empty()) {
        counts.push_back(8'000);
    }
    int argc = 1;
    char name[] = "velmora-bench";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    // In the home: the classifier protects what lies in the system's temporary folder.
    const char* home = std::getenv("HOME");
    const std::optional<std::string> base = makeTemporaryFolder(home != nullptr ? home : "");
    if (!base) {
        return 1;
    }

    bool allCounted = true;
    for (const int count : counts) {
        const MoveFigures figures = moveInto(*base, count);
        const std::string prefix = "move_" + std::to_string(count);
        printFigure(prefix + "_in_trash", figures.moved);
        printFigure(prefix + "_seconds", figures.seconds);
        printFigure(prefix + "_resident_growth_bytes", figures.residentGrowth);
        allCounted = allCounted && figures.counted;
    }
    std::error_code ignored;
    std::filesystem::remove_all(*base, ignored);
    return allCounted ? 0 : 1;
}

}  // namespace velmora::bench
