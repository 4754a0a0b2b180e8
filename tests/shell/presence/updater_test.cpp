// The updater without a key, and with a service that reports from its own thread.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QSignalSpy>
#include <thread>

#include "shell/presence/updater.hpp"

namespace velmora {
namespace {

struct ServiceLog {
    int made = 0;
    int checks = 0;
    UpdaterBackend::CanCheckReport report;
};

// Reports, like the real service may, from a thread of its own.
class ThreadedBackend final : public UpdaterBackend {
  public:
    explicit ThreadedBackend(ServiceLog& log, std::optional<bool> initial)
        : log_(log), initial_(initial) {}
    void start(CanCheckReport report) override {
        log_.report = report;
        std::thread([report, initial = initial_] { report(initial); }).join();
    }
    void checkForUpdates() override { ++log_.checks; }

  private:
    ServiceLog& log_;
    std::optional<bool> initial_;
};

Updater::BackendFactory factory(ServiceLog& log, std::optional<bool> initial = true) {
    return [&log, initial] {
        ++log.made;
        return std::make_unique<ThreadedBackend>(log, initial);
    };
}

TEST(Updater, WithoutAKeyNothingStartsAndTheCommandStaysOff) {
    ServiceLog log;
    Updater updater("", factory(log));
    updater.start();
    updater.checkForUpdates();
    QCoreApplication::processEvents();
    EXPECT_FALSE(updater.started());
    EXPECT_FALSE(updater.canCheck());
    EXPECT_EQ(log.made, 0);
    EXPECT_EQ(log.checks, 0);
    EXPECT_FALSE(Updater::hasPublicKey(builtUpdaterPublicKey()));  // the default build
}

TEST(Updater, FollowsTheServicesReportsOnTheMainThread) {
    ServiceLog log;
    Updater updater("key", factory(log));
    QSignalSpy changes(&updater, &Updater::canCheckChanged);
    updater.start();
    updater.start();  // a second start makes no second service
    EXPECT_EQ(log.made, 1);
    // The first report came from another thread and waits for the main thread.
    EXPECT_FALSE(updater.canCheck());
    QCoreApplication::processEvents();
    EXPECT_TRUE(updater.canCheck());

    struct Step {
        std::optional<bool> report;
        bool canCheck;
    };
    const Step steps[] = {{false, false}, {false, false}, {true, true}, {std::nullopt, false}};
    for (const Step& step : steps) {
        std::thread([&] { log.report(step.report); }).join();
        QCoreApplication::processEvents();
        EXPECT_EQ(updater.canCheck(), step.canCheck);
    }
    // Announced only on a change: on, off, on, off.
    EXPECT_EQ(changes.size(), 4);
    updater.checkForUpdates();
    EXPECT_EQ(log.checks, 1);
}

TEST(Updater, AReportAfterTheUpdaterIsGoneIsDropped) {
    ServiceLog log;
    auto updater = std::make_unique<Updater>("key", factory(log, false));
    updater->start();
    updater.reset();
    std::thread([&] { log.report(true); }).join();
    QCoreApplication::processEvents();  // must not touch the destroyed updater
    SUCCEED();
}

}  // namespace
}  // namespace velmora
