/*
 * Checks the sentences that report an uninstall and the choice of which app stays selected in the
 * list. The three message builders take the same pair of byte counts, and a positive erased count
 * picks the "got back" wording over the Trash one. Expected sentences are compared whole, so a
 * changed word or quotation mark fails a case.
 */
#include "model/uninstall_report.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(UninstallReport, TheMessageTellsWhatWasErasedElseWhatWentToTheTrash) {
    struct Case {
        std::int64_t freed;
        std::int64_t erased;
        const char* expected;
    };
    // Here -3 reads like 0 and gives the Trash wording, while a single erased byte switches to
    // "you got back", even with 1'500'000 in freed. Sizes are decimal.
    const Case cases[] = {
        {1'500'000, 0,
         "\u201cTool\u201d was uninstalled and 1.5 MB went to the Trash. Empty the Trash to free "
         "the space for good."},
        {1'500'000, -3,
         "\u201cTool\u201d was uninstalled and 1.5 MB went to the Trash. Empty the Trash to free "
         "the space for good."},
        {1'500'000, 1, "\u201cTool\u201d was uninstalled and you got back 1 byte."},
        {0, 2'000'000, "\u201cTool\u201d was uninstalled and you got back 2 MB."},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(uninstallMessage("Tool", test.freed, test.erased), test.expected);
    }
}

TEST(UninstallReport, AfterFlatpakTheAppsOwnBytesAreBackAtOnce) {
    struct Case {
        std::int64_t freed;
        std::int64_t erased;
        const char* expected;
    };
    // With erased leftovers the app's own 40'000'000 bytes are added to them: 40 MB + 1.5 MB gives
    // 41.5 MB. With leftovers in the Trash, the sentence names just their 1.5 MB.
    const Case cases[] = {
        {0, 0, "\u201cTool\u201d was uninstalled and you got back 40 MB."},
        {1'500'000, 0,
         "\u201cTool\u201d was uninstalled and 1.5 MB it left behind went to the Trash. Empty the "
         "Trash to free that space for good."},
        {1'500'000, 1'500'000, "\u201cTool\u201d was uninstalled and you got back 41.5 MB."},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(uninstalledOutrightMessage("Tool", 40'000'000, test.freed, test.erased),
                  test.expected);
    }
}

TEST(UninstallReport, AnAppGoneBeforehandClaimsOnlyWhatItLeftBehind) {
    struct Case {
        std::int64_t freed;
        std::int64_t erased;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, "\u201cTool\u201d was already gone."},
        {1'500'000, 0,
         "\u201cTool\u201d was already gone, and 1.5 MB it left behind went to the Trash. Empty "
         "the Trash to free that space for good."},
        {1'500'000, 1'500'000,
         "\u201cTool\u201d was already gone, and you got back 1.5 MB it left behind."},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(alreadyGoneMessage("Tool", test.freed, test.erased), test.expected);
    }
}

TEST(UninstallReport, TheSelectionStaysWhileItsApplicationIsListed) {
    std::vector<InstalledApp> apps(2);
    apps[0].url = "/Applications/Big.app";
    apps[1].url = "/Applications/Small.app";
    const std::optional<std::string> small = "/Applications/Small.app";
    EXPECT_EQ(keptSelection(apps, small), small);
    EXPECT_EQ(keptSelection(apps, "/Applications/Gone.app"), "/Applications/Big.app");
    EXPECT_EQ(keptSelection(apps, std::nullopt), "/Applications/Big.app");
    // An empty list has no first app to fall back on, so even a set selection becomes nullopt.
    EXPECT_EQ(keptSelection({}, small), std::nullopt);
}

}  // namespace
}  // namespace velmora
