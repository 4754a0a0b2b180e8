/*
 * Runs the real model over files written to a temporary folder, with the Trash redirected there
 * too. The constructor does everything in order: write the files, redirect the data folder, build
 * the environment, scan, and drain the runner, so a test starts with a finished scan.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/app_model.hpp"
#include "model/home_environment.hpp"
#include "model/model_fixture.hpp"
#include "platform/trash/trash.hpp"
#include "support/environment_override.hpp"
#include "support/files.hpp"

namespace velmora::testing {

// A model that scanned a temporary folder, which is the account's home; its Trash is the
// folder's data/Trash, as XDG_DATA_HOME says, so a move never reaches the real one.
struct ToolModel {
    explicit ToolModel(const std::vector<std::pair<std::string, std::string>>& files) {
        for (const auto& [path, content] : files) {
            write(path, content);
        }
        // Comes before the environment and the Trash are made, so both are set up with the
        // redirected folder already in force.
        dataHome.emplace("XDG_DATA_HOME", fixture.folder / "data");
        ModelEnvironment environment = homeEnvironment(fixture);
        environment.trash = std::make_shared<const Trash>(TrashOwner::current());
        model = std::make_unique<AppModel>(environment);
        model->startScan(fixture.folder.path());
        fixture.runner.drain();
    }

    void write(const std::string& path, const std::string& content) const {
        writeFile(fixture.folder / path, content);
    }
    std::string path(const std::string& relative) const { return fixture.folder / relative; }
    FileNode* node(const std::string& relative) const { return model->nodeForURL(path(relative)); }
    bool inTrash(const std::string& name) const {
        return std::filesystem::exists(fixture.folder / ("data/Trash/files/" + name));
    }

    // Members are destroyed in reverse, so the model goes first, then the override, and the
    // fixture with its folder last.
    ModelFixture fixture;
    std::optional<EnvironmentOverride> dataHome;
    std::unique_ptr<AppModel> model;
};

// Copies the names into strings in the order of the nodes, so a test can compare them with a plain
// list.
inline std::vector<std::string> names(const std::vector<FileNode*>& nodes) {
    std::vector<std::string> result;
    for (const FileNode* node : nodes) {
        result.emplace_back(node->name());
    }
    return result;
}

}  // namespace velmora::testing
