/*
 * Gives shell tests a ModelEnvironment they can drive by hand. environment() copies some settings
 * and reads others through the fixture later, so the fixture must outlive whatever uses its
 * environment. Background work waits in one queue until drain() runs it on the calling thread. The
 * folder picker is shared with the environment, so a test can script its answer and read its
 * requests afterwards.
 */
#pragma once

#include <QCoreApplication>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/classifier/app_name_cache.hpp"
#include "engine/tree/scanner.hpp"
#include "model/app_model.hpp"
#include "model/model_environment.hpp"
#include "platform/path_mapping.hpp"
#include "platform/preferences.hpp"
#include "support/fake_application_lookup.hpp"
#include "support/temporary_folder.hpp"

namespace velmora::testing {

// A folder dialog that answers what the test says.
class ScriptedPicker final : public FolderPicker {
  public:
    std::optional<std::string> chooseFolder(const Request& request) override {
        requests.push_back(request);
        return answer;
    }
    // Starts empty, so the dialog returns no folder until a test sets one.
    std::optional<std::string> answer;
    std::vector<Request> requests;
};

// An environment on a temporary folder: fixed volumes and disk access, timers that never fire
// by themselves and background work that waits until the test runs it.
struct ShellFixture {
    TemporaryFolder folder;
    std::shared_ptr<ScriptedPicker> picker = std::make_shared<ScriptedPicker>();
    std::vector<VolumeInfo> volumes{{"/", "System", 1'000'000'000'000, 400'000'000'000, true}};
    Permissions::Status access = Permissions::Status::granted;
    std::deque<std::function<void()>> jobs;
    std::function<std::shared_ptr<ScanTree>(std::string_view path, ScanProgress& progress)>
        scanner =
            [](std::string_view path, ScanProgress& progress) { return scanTree(path, progress); };

    struct IdleTimer final : RepeatingTimer {};

    ModelEnvironment environment() {
        ModelEnvironment environment;
        environment.preferences = std::make_shared<Preferences>(folder / "preferences.json");
        environment.historyFile = folder / "history.json";
        const Date now{std::chrono::seconds(1'773'480'600)};
        environment.clock = [now] { return now; };
        environment.home = "/home/ann";
        environment.mapping = std::make_shared<const PathMapping>(
            PathMapping::Places{.home = "/home/ann", .userName = "ann"});
        environment.appNames =
            std::make_shared<AppNameCache>(std::make_shared<FakeApplicationLookup>());
        // Read through `this` at each call, like `access` below, so a test may change them once
        // the model exists; `scanner` is copied and must be set before environment() is called.
        environment.mountedVolumes = [this] { return volumes; };
        environment.mountedFileSystems = [] { return std::vector<VolumeUsage::Mounted>{}; };
        environment.diskAccessStatus = [this](const std::optional<std::string>&) { return access; };
        environment.scanner = scanner;
        environment.runInBackground = [this](std::function<void()> work) {
            jobs.push_back(std::move(work));
        };
        // Drops both the interval and the callback, so the timer handed back has nothing to run.
        environment.startTimer = [](std::chrono::milliseconds, std::function<void()>) {
            return std::make_unique<IdleTimer>();
        };
        environment.folderPicker = picker;
        return environment;
    }

    // Runs every waiting background job, and those their results start, delivering results.
    void drain() {
        while (!jobs.empty()) {
            // Moved out and popped before it runs, so the loop's check counts only work still to
            // do. Events follow each job because a delivered result may queue another.
            auto job = std::move(jobs.front());
            jobs.pop_front();
            job();
            QCoreApplication::processEvents();
        }
        // Delivers posted events even when no job was waiting.
        QCoreApplication::processEvents();
    }
};

}  // namespace velmora::testing
