// Settings' texts: the low-space choices and the login item's failure.
#include <gtest/gtest.h>
#include <unicode/locid.h>

#include "shell/presence/settings_presenter.hpp"

namespace velmora {
namespace {

// Checks the wording Settings takes from its presenter: the message for a failed login item change
// in both directions, and the low-space choices with their percent labels in two locales.
TEST(SettingsView, TheLoginItemFailureNamesTheEntryAndTheDesktopsSettings) {
    const QString on = loginItemFailureText(true, "/home/ann/.config/autostart/velmora.desktop");
    EXPECT_TRUE(on.contains("couldn't write /home/ann/.config/autostart/velmora.desktop"));
    EXPECT_TRUE(on.contains("startup applications"));
    const QString off = loginItemFailureText(false, "");
    EXPECT_TRUE(off.contains("couldn't remove its autostart entry"));
    EXPECT_TRUE(off.contains("startup applications"));
}

TEST(SettingsView, ThresholdLabelsUseTheLocalesPercent) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("de_DE"), status);
    const std::vector<ThresholdChoice> german = thresholdChoices();
    // The default locale belongs to the whole process, so it is switched back before the first
    // assertion can leave the test. The German labels were already made above; the call at the end
    // makes English ones.
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    ASSERT_EQ(german.size(), 5u);
    EXPECT_EQ(german.front().percent, 5);
    EXPECT_EQ(german.front().label, QStringLiteral("5\u00A0%"));
    EXPECT_EQ(german.back().percent, 25);
    EXPECT_EQ(thresholdChoices().back().label, QStringLiteral("25%"));
}

}  // namespace
}  // namespace velmora
