#pragma once

#include <QCoreApplication>
#include <chrono>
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
#include "platform/notification_sender.hpp"
#include "platform/path_mapping.hpp"
#include "support/fake_application_lookup.hpp"
#include "support/temporary_folder.hpp"

namespace velmora::testing {

// Timers that tick only when a test says so.
class ManualTimers {
  public:
    struct Entry {
        std::chrono::milliseconds interval;
        std::function<void()> tick;
        bool alive = true;
    };

    ModelEnvironment::TimerFactory factory() {
        return [this](std::chrono::milliseconds interval, std::function<void()> tick) {
            entries_.push_back(std::make_shared<Entry>(Entry{interval, std::move(tick)}));
            return std::make_unique<Handle>(entries_.back());
        };
    }

    // Ticks every live timer of this interval once; false when there is none.
    bool tick(std::chrono::milliseconds interval) {
        bool ticked = false;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const auto entry = entries_[i];
            if (entry->alive && entry->interval == interval) {
                entry->tick();
                ticked = true;
            }
        }
        return ticked;
    }

    std::vector<std::chrono::milliseconds> startedIntervals() const {
        std::vector<std::chrono::milliseconds> intervals;
        for (const auto& entry : entries_) {
            intervals.push_back(entry->interval);
        }
        return intervals;
    }

  private:
    struct Handle final : RepeatingTimer {
        explicit Handle(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
        ~Handle() override { entry_->alive = false; }
        std::shared_ptr<Entry> entry_;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

// Holds background work until a test runs it, on the test's thread; the results then arrive
// through the event loop like real ones.
class ManualRunner {
  public:
    ModelEnvironment::BackgroundRunner runner() {
        return [this](std::function<void()> work) { jobs_.push_back(std::move(work)); };
    }
    std::size_t pending() const { return jobs_.size(); }
    // Runs the job at `index` and delivers what it posted.
    void run(std::size_t index = 0) {
        auto job = std::move(jobs_.at(index));
        jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(index));
        job();
        QCoreApplication::processEvents();
    }
    // Runs jobs, including those the results start, until none is left.
    void drain() {
        while (!jobs_.empty()) {
            run();
        }
    }

  private:
    std::deque<std::function<void()>> jobs_;
};

class FakePicker final : public FolderPicker {
  public:
    std::optional<std::string> chooseFolder(const Request& request) override {
        requests.push_back(request);
        return answer;
    }
    std::optional<std::string> answer;
    std::vector<Request> requests;
};

class RecordingSender final : public NotificationSender {
  public:
    void post(const UserNotification& notification) override { posted.push_back(notification); }
    std::vector<UserNotification> posted;
};

// A model environment on a temporary folder: fixed volumes and disk access, a clock the test
// sets, timers it ticks and background work it runs.
struct ModelFixture {
    TemporaryFolder folder;
    ManualTimers timers;
    ManualRunner runner;
    std::shared_ptr<FakePicker> picker = std::make_shared<FakePicker>();
    std::shared_ptr<RecordingSender> sender = std::make_shared<RecordingSender>();
    std::vector<VolumeInfo> volumes{{"/", "System", 1000, 400, true}};
    std::vector<VolumeUsage::Mounted> mounted;
    Permissions::Status access = Permissions::Status::missing;
    std::shared_ptr<Date> now =
        std::make_shared<Date>(std::chrono::sys_days{std::chrono::year{2026} / 3 / 1});
    std::vector<std::string> calls;  // services in the order the model asked them

    ModelEnvironment environment() {
        ModelEnvironment environment;
        environment.preferences = std::make_shared<Preferences>(folder / "preferences.json");
        environment.historyFile = folder / "data/history.json";
        environment.clock = [now = now] { return *now; };
        environment.home = "/home/ann";
        environment.mapping = std::make_shared<const PathMapping>(
            PathMapping::Places{.home = "/home/ann", .userName = "ann"});
        environment.appNames =
            std::make_shared<AppNameCache>(std::make_shared<FakeApplicationLookup>());
        environment.mountedVolumes = [this] {
            calls.push_back("volumes");
            return volumes;
        };
        environment.mountedFileSystems = [mounted = mounted] { return mounted; };
        environment.diskAccessStatus = [this](const std::optional<std::string>&) {
            calls.push_back("access");
            return access;
        };
        environment.scanner = [](std::string_view path, ScanProgress& progress) {
            return scanTree(path, progress);
        };
        environment.runInBackground = runner.runner();
        environment.startTimer = timers.factory();
        environment.notifications = sender;
        environment.folderPicker = picker;
        return environment;
    }
};

}  // namespace velmora::testing
