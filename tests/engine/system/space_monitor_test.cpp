/*
 * Checks when a low-space notification goes out, what it says and how often it may repeat. The
 * fixture keeps a volume, a clock, a preferences file and a recording sender. SpaceMonitor::check
 * receives the volume and the clock as callables, so a test changes volume_ or now_ and calls
 * check() again to move the world on. The time of the last notification lives in the preferences,
 * which is how one check affects the next. Tests that need a clean history build their own
 * preferences in a new temporary folder.
 */
#include "engine/system/space_monitor.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "engine/system/byte_formatter.hpp"
#include "engine/system/preference_keys.hpp"
#include "support/temporary_folder.hpp"

namespace velmora {
namespace {

using testing::TemporaryFolder;

// Keeps a copy of each notification in posting order instead of showing it, so a test can count
// notifications and read their text afterwards.
class RecordingSender : public NotificationSender {
  public:
    void post(const UserNotification& notification) override { posted.push_back(notification); }
    std::vector<UserNotification> posted;
};

class SpaceMonitorTest : public ::testing::Test {
  protected:
    // Alerts are off by default, so they are switched on here; otherwise check() would return
    // false for a reason most tests are not about.
    SpaceMonitorTest() : preferences_(folder_ / "preferences.json") {
        SpaceMonitor::registerDefaults(preferences_);
        preferences_.setBoolean(PreferenceKeys::lowSpaceAlerts, true);
    }

    // Both lambdas read the members when they are called, not when they are made, so a change to
    // volume_ or now_ takes effect at the next check().
    bool check() {
        return SpaceMonitor::check(
            preferences_, [this] { return volume_; }, sender_, [this] { return now_; });
    }
    void freeShare(std::int64_t available, std::int64_t total) {
        volume_ = VolumeInfo{"/", "Root", total, available, true};
    }
    double lastAlert() const {
        return preferences_.floatingPoint(PreferenceKeys::lastLowSpaceAlert);
    }

    // Must stay declared before preferences_: members are built in declaration order, and the
    // preferences path is made from this folder.
    TemporaryFolder folder_;
    Preferences preferences_;
    RecordingSender sender_;
    // 50 of 1000 bytes is 5 % free, below the default threshold of 10 %, so an unchanged fixture
    // qualifies for a notification.
    std::optional<VolumeInfo> volume_ = VolumeInfo{"/", "Root", 1000, 50, true};
    Date now_ = Date(std::chrono::seconds(1'700'000'000));
};

TEST_F(SpaceMonitorTest, RegistersTheDefaults) {
    TemporaryFolder folder;
    Preferences fresh(folder / "preferences.json");
    SpaceMonitor::registerDefaults(fresh);
    EXPECT_TRUE(fresh.boolean(PreferenceKeys::showMenuBar));
    EXPECT_FALSE(fresh.boolean(PreferenceKeys::lowSpaceAlerts));
    EXPECT_EQ(fresh.integer(PreferenceKeys::lowSpaceThreshold), 10);
    // The time has no default, so "never notified" is a missing value and not a zero.
    EXPECT_EQ(fresh.value(PreferenceKeys::lastLowSpaceAlert), std::nullopt);
}

TEST_F(SpaceMonitorTest, NotifiesOnlyStrictlyBelowTheThreshold) {
    struct Case {
        std::int64_t available;
        std::int64_t total;
        std::int64_t threshold;
        bool notifies;
    };
    const Case cases[] = {
        {100, 1000, 10, false},   // exactly 10 %
        {999, 10'000, 10, true},  // 9.99 %
        {0, 1000, 0, false},      // 0 means never, even with no space left
        {0, 1000, -3, false},     // and so does less
        {300, 1000, 90, false},   // a hand-edited 90 reads as 25 %
        {249, 1000, 25, true},   {50, 1000, 5, false},
    };
    // Fresh preferences for each case matter: a notification posted by one case stores its time,
    // and that would silence the cases after it for a day.
    for (const auto& c : cases) {
        TemporaryFolder folder;
        Preferences preferences(folder / "preferences.json");
        SpaceMonitor::registerDefaults(preferences);
        preferences.setBoolean(PreferenceKeys::lowSpaceAlerts, true);
        // The threshold is stored raw, as a hand edit would leave it. With 90 stored, 300 of 1000
        // is 30 % free: below 90 but not below the 25 that is read, so nothing is posted.
        preferences.setInteger(PreferenceKeys::lowSpaceThreshold, c.threshold);
        RecordingSender sender;
        const VolumeInfo volume{"/", "Root", c.total, c.available, true};
        const bool posted = SpaceMonitor::check(
            preferences, [&] { return volume; }, sender, [this] { return now_; });
        EXPECT_EQ(posted, c.notifies) << c.available << "/" << c.total << " at " << c.threshold;
        EXPECT_EQ(sender.posted.size(), c.notifies ? 1u : 0u);
    }
}

TEST_F(SpaceMonitorTest, AHandEditedThresholdReadsAsTheNearestChoice) {
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    constexpr auto highest = std::numeric_limits<std::int64_t>::max();
    // Values between two choices go to the closer one: 12 is 2 away from 10 and 3 away from 15,
    // while 13 is closer to 15. The exception is 1, which reads as 5 although 0 is closer, because
    // 0 would turn notifications off. The two extremes show that the distance is found without
    // overflowing.
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {10, 10}, {5, 5},   {25, 25}, {0, 0},   {-40, 0},      {1, 5},
        {26, 25}, {90, 25}, {12, 10}, {13, 15}, {highest, 25}, {lowest, 0}};
    for (const auto& [stored, read] : cases) {
        preferences_.setInteger(PreferenceKeys::lowSpaceThreshold, stored);
        EXPECT_EQ(SpaceMonitor::threshold(preferences_), read) << stored;
    }
}

TEST_F(SpaceMonitorTest, NothingHappensWhileAlertsAreOff) {
    preferences_.setBoolean(PreferenceKeys::lowSpaceAlerts, false);
    EXPECT_FALSE(check());
    EXPECT_TRUE(sender_.posted.empty());
    // A check that posts nothing must not store a time either, or turning alerts on later would
    // start with a day of silence.
    EXPECT_EQ(preferences_.value(PreferenceKeys::lastLowSpaceAlert), std::nullopt);
}

TEST_F(SpaceMonitorTest, NoStartupVolumeOrNoCapacityMeansNoCheck) {
    volume_ = std::nullopt;
    EXPECT_FALSE(check());
    // With a total of 0 there is no percentage to compare, so the volume is treated like a missing
    // one.
    volume_ = VolumeInfo{"/", "Root", 0, 0, true};
    EXPECT_FALSE(check());
    EXPECT_TRUE(sender_.posted.empty());
}

TEST_F(SpaceMonitorTest, FirstQualifyingCheckNotifiesAndStoresTheTime) {
    ASSERT_TRUE(check());
    ASSERT_EQ(sender_.posted.size(), 1u);
    // The time is stored as seconds since 1970 in a double, the same number now_ was built from.
    EXPECT_EQ(lastAlert(), 1'700'000'000.0);
    const UserNotification& notification = sender_.posted[0];
    EXPECT_EQ(notification.identifier, "lowSpace");
    EXPECT_EQ(notification.title, "Your disk is almost full");
    // The expected size comes from the same formatter, so the test does not depend on how 50 bytes
    // is written.
    EXPECT_EQ(notification.body, "Only " + byteFormatter().string(50) +
                                     " left on Root. Open Velmora to see what is using the space.");
    EXPECT_TRUE(notification.playsDefaultSound);
}

TEST_F(SpaceMonitorTest, AtMostOneNotificationADay) {
    ASSERT_TRUE(check());
    const Date first = now_;
    // Starts at 1 for the notification already posted above; the loop adds any that follow.
    int posted = 1;
    // Checks every 900 s for a day: none until more than 86,400 s have passed.
    for (now_ = first + SpaceMonitor::checkInterval; now_ <= first + std::chrono::seconds(86'400);
         now_ += SpaceMonitor::checkInterval) {
        posted += check() ? 1 : 0;
    }
    EXPECT_EQ(posted, 1);
    // The loop leaves now_ at 97 × 900 = 87,300 s after the first notification, so the clock is
    // set back to test the limit itself: 86,400 s is still too early, 86,401 s is enough.
    now_ = first + std::chrono::seconds(86'400);
    EXPECT_FALSE(check());
    now_ = first + std::chrono::seconds(86'401);
    EXPECT_TRUE(check());
    EXPECT_EQ(sender_.posted.size(), 2u);
}

TEST_F(SpaceMonitorTest, StoredTimeInTheFutureHoldsNotificationsBack) {
    // Ten days ahead of now_, as after a clock was set back. The elapsed time is then negative,
    // which is not more than a day.
    const double stored = 1'700'000'000.0 + 10 * 86'400;
    preferences_.setFloatingPoint(PreferenceKeys::lastLowSpaceAlert, stored);
    EXPECT_FALSE(check());
    now_ = Date(std::chrono::seconds(1'700'000'000 + 11 * 86'400));
    EXPECT_FALSE(check());  // exactly a day after the stored time
    now_ += std::chrono::seconds(1);
    EXPECT_TRUE(check());
}

TEST_F(SpaceMonitorTest, VolumeLabelCannotInjectMarkup) {
    // The label holds the characters that are special in markup, plus the byte FF, which never
    // occurs in valid UTF-8.
    volume_ = VolumeInfo{"/", "<a href='x'>Tom & \"Jerry\"</a>\xff", 1000, 50, true};
    ASSERT_TRUE(check());
    const std::string& body = sender_.posted.at(0).body;
    // The invalid byte is expected as EF BF BD, the UTF-8 form of the replacement character
    // U+FFFD, and the rest as entities.
    EXPECT_NE(body.find("left on &lt;a href=&apos;x&apos;&gt;Tom &amp; &quot;Jerry&quot;&lt;/a&gt;"
                        "\xEF\xBF\xBD."),
              std::string::npos)
        << body;
    EXPECT_EQ(body.find('<'), std::string::npos);
}

}  // namespace
}  // namespace velmora
