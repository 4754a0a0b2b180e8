/*
 * Tests the search for files an app leaves outside its bundle, from the single name rules up to
 * whole searches. The search tests build a library below a fixture root from a table of paths,
 * read the app's bundle, run the search and compare the result with the same table, where an entry
 * without a kind must stay unfound. Files with meaningful contents have to be written before the
 * table is laid out, because existing items are kept. Later tests cover sharing between apps,
 * sizes, admin rights and the order of results.
 */
#include "catalogue/leftover_search.hpp"

#include <gtest/gtest.h>

#include <map>

#include "support/catalogue_fixture.hpp"

namespace velmora {
namespace {

using testing::CatalogueFixture;
using testing::encodePlist;
using testing::makeFolder;
using testing::PlistDictionary;
using testing::PlistFormat;
using testing::writeFile;
using Kind = Leftover::Kind;

// The identifier used by the rule tests. It is an optional because the rules also accept an app
// that has none.
const std::optional<std::string> toolID = "com.maker.tool";

// Uses EXPECT, since ASSERT works only in functions returning void. If the bundle can't be read,
// the test is marked as failed and goes on with an empty app instead of dereferencing an absent
// one.
InstalledApp readApp(const CatalogueFixture& fixture, const std::string& url) {
    auto app = AppCatalog::readBundle(fixture.environment(), url, std::nullopt, {});
    EXPECT_TRUE(app.has_value()) << url;
    return app.value_or(InstalledApp{});
}

// A path listed twice collapses into one entry holding the later kind, so duplicates can't be seen
// in this map; a test that cares about them has to compare the size of the original list.
std::map<std::string, Kind> kindsByPath(const std::vector<Leftover>& leftovers) {
    std::map<std::string, Kind> result;
    for (const Leftover& leftover : leftovers) {
        result[leftover.url] = leftover.kind;
    }
    return result;
}

// The pointer refers into the vector passed in, so it is valid only while that vector lives, and
// it is null when the path is absent. Called on a temporary result, it may be used only within the
// same full expression.
const Leftover* find(const std::vector<Leftover>& leftovers, const std::string& url) {
    for (const Leftover& leftover : leftovers) {
        if (leftover.url == url) {
            return &leftover;
        }
    }
    return nullptr;
}

// An entry of the fixture library: a path below the fixture root and the kind the search must
// give it, or nothing when it must not be found. Paths ending in ".plist" or ".binarycookies"
// are files, the rest folders.
struct Expected {
    std::string path;
    std::optional<Kind> kind;
};

// Makes every entry of the table that the test has not written itself.
void makeEntries(const CatalogueFixture& fixture, const std::vector<Expected>& table) {
    for (const Expected& entry : table) {
        const std::string path = fixture.path(entry.path);
        // Keeps a job file that the test wrote with real contents; overwriting it with the
        // placeholder would remove the program path the search is meant to read.
        if (testing::itemExistsForTest(path)) {
            continue;
        }
        if (path.ends_with(".plist") || path.ends_with(".binarycookies")) {
            // The single letter is no property list, so a launch job made here can be found by its
            // file name only, not by its program.
            writeFile(path, "x");
        } else {
            makeFolder(path);
        }
    }
}

// Looks only at the paths in the table, so an unexpected extra leftover goes unnoticed here. The
// ASSERT guards the dereference of `hit`; when it fails it leaves this helper, not the calling
// test, and the remaining entries go unchecked.
void expectFound(const CatalogueFixture& fixture, const std::vector<Expected>& table,
                 const std::vector<Leftover>& leftovers) {
    const auto found = kindsByPath(leftovers);
    for (const Expected& entry : table) {
        const auto hit = found.find(fixture.path(entry.path));
        if (entry.kind) {
            ASSERT_NE(hit, found.end()) << entry.path;
            EXPECT_EQ(hit->second, *entry.kind) << entry.path;
        } else {
            EXPECT_EQ(hit, found.end()) << entry.path;
        }
    }
}

// After the identifier, compared without case, the name must end or go on with a dot, an
// underscore or a hyphen. That is what keeps `com.maker.toolkit` apart from `com.maker.tool`, of
// which it is a mere textual extension.
TEST(MatchRules, BundleIdentifierNeedsASeparatorAfterIt) {
    const std::pair<std::string, bool> cases[] = {
        {"com.maker.tool", true},   {"COM.Maker.Tool", true},   {"com.maker.tool.helper", true},
        {"com.maker.tool_x", true}, {"com.maker.tool-2", true}, {"com.maker.toolkit", false},
        {"com.maker.too", false},   {"xcom.maker.tool", false},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(AppCatalog::matchesBundleID(name, toolID), expected) << name;
    }
    EXPECT_FALSE(AppCatalog::matchesBundleID("com.maker.tool", std::nullopt));
}

TEST(MatchRules, FileNameRulesCheckTheirEndingExactly) {
    struct Case {
        std::string name;
        bool preferences;
        bool byHost;
        bool savedState;
        bool webStorage;
    };
    // The identifier ignores case, but the ending doesn't: `.PLIST` and `.savedstate` fail their
    // rules. A by-host file also needs a part between identifier and ending, so plain
    // `com.maker.tool.plist` is refused there. The web storage rule checks no ending at all, which
    // is why it accepts each name here that passes the identifier rule.
    const Case cases[] = {
        {"com.maker.tool.plist", true, false, false, true},
        {"com.maker.tool.helper.plist", true, true, false, true},
        {"com.maker.toolkit.plist", false, false, false, false},
        {"com.maker.tool.0A1B-2C3D.plist", true, true, false, true},
        {"com.maker.tool.PLIST", false, false, false, true},
        {"com.maker.tool.savedState", false, false, true, true},
        {"com.maker.tool.savedstate", false, false, false, true},
        {"com.maker.tool.binarycookies", false, false, false, true},
        {"Tool.binarycookies", false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppCatalog::matchesPreferences(c.name, toolID), c.preferences) << c.name;
        EXPECT_EQ(AppCatalog::matchesByHostPreferences(c.name, toolID), c.byHost) << c.name;
        EXPECT_EQ(AppCatalog::matchesWithExtension(c.name, toolID, ".savedState"), c.savedState)
            << c.name;
        EXPECT_EQ(AppCatalog::matchesWebStorage(c.name, toolID), c.webStorage) << c.name;
    }
}

TEST(MatchRules, GroupContainersMatchByGroupIdentifierOrTeam) {
    InstalledApp app;
    app.teamID = "ABCDE12345";
    app.groups = {"group.shared.by.maker"};
    // There are three ways to match: a group the app declares, `group.` followed by the
    // identifier, or the app's own team followed by either form of the identifier. The team alone
    // is not enough, as `ABCDE12345.com.other` shows, and neither is the right identifier under
    // the foreign team `ZZZZZ12345`.
    const std::pair<std::string, bool> cases[] = {
        {"group.shared.by.maker", true},
        {"Group.Shared.By.Maker", true},
        {"group.com.maker.tool", true},
        {"group.com.maker.tool.shared", true},
        {"group.com.maker.toolkit", false},
        {"ABCDE12345.com.maker.tool", true},
        {"abcde12345.com.maker.tool.x", true},
        {"ABCDE12345.group.com.maker.tool", true},
        {"ABCDE12345.group.com.maker.tool.x", true},
        {"ABCDE12345.com.other", false},
        {"ZZZZZ12345.com.maker.tool", false},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(AppCatalog::matchesGroupContainer(name, toolID, app), expected) << name;
    }
    EXPECT_TRUE(AppCatalog::matchesScripts("com.maker.tool.FinderSync", toolID, app));
    // With no identifier, a declared group is still enough to claim a scripts folder.
    EXPECT_TRUE(AppCatalog::matchesScripts("group.shared.by.maker", std::nullopt, app));
}

// Names are weaker evidence than identifiers, so short and generic ones are dropped: two
// characters are too few, three are enough, and the listed generic words are refused whatever
// their length.
TEST(MatchRules, NamesMatchOnlyWhenDistinctive) {
    EXPECT_FALSE(AppCatalog::isDistinctiveName("tm"));
    EXPECT_TRUE(AppCatalog::isDistinctiveName("ink"));
    EXPECT_EQ(AppCatalog::genericNames().size(), 24u);
    for (const std::string& word : AppCatalog::genericNames()) {
        EXPECT_FALSE(AppCatalog::isDistinctiveName(word)) << word;
    }
    // The set holds lowercase names and the tested name is lowercased before the lookup. The
    // `.prefPane` ending is still compared exactly, so `.prefpane` fails.
    const LowercaseNames names = {"painter pro"};
    EXPECT_TRUE(AppCatalog::matchesNameOrBundleID("Painter Pro", std::nullopt, names));
    EXPECT_TRUE(AppCatalog::matchesPrefPane("Painter Pro.prefPane", names));
    EXPECT_FALSE(AppCatalog::matchesPrefPane("Painter Pro.prefpane", names));
}

TEST(AppNames, TakesTheNameAndInformationKeysThatAreDistinctive) {
    CatalogueFixture fixture;
    const std::string url = fixture.makeApp("Tool Maker.app", "com.maker.tool",
                                            {{"CFBundleName", std::string("ToolMaker")},
                                             {"CFBundleExecutable", std::string("Helper")},
                                             {"CFBundleDisplayName", std::string("TM")}});
    // Of the four candidates two remain: `Helper` is refused as generic and `TM` as too short. The
    // others are stored in lower case, with the space in `tool maker` kept.
    EXPECT_EQ(AppCatalog::appNames(readApp(fixture, url)),
              (LowercaseNames{"tool maker", "toolmaker"}));
    // No bundle is made for this app, so there are no information keys to read. The name comes
    // from the record, not from the path, which would give `gone`.
    InstalledApp gone;
    gone.url = fixture.path("Gone.app");
    gone.name = "Gone Away";
    EXPECT_EQ(AppCatalog::appNames(gone), LowercaseNames{"gone away"});
}

// Provides one signed app with two usable names, an identifier, a team and a group. SetUp runs
// before each test and gives it a fresh library, so entries made by one test can't turn up in
// another.
class ToolLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        url = fixture.makeApp("Tool Maker.app", "com.maker.tool",
                              {{"CFBundleName", std::string("ToolMaker")},
                               {"CFBundleExecutable", std::string("Helper")},
                               {"CFBundleDisplayName", std::string("TM")}});
        // Team and groups are keyed by the bundle path, so they belong to this app alone; other
        // apps made by a test have none unless it adds them.
        fixture.signature->teams[url] = "TEAM123456";
        fixture.signature->groups[url] = {"TEAM123456.group.shared"};
    }

    // Reads the app anew at each call and puts it first in the list. The search receives the app
    // both as its subject and as a member of the list, so it must not count the app as another
    // owner of its own items.
    std::vector<Leftover> search(const std::vector<InstalledApp>& others = {}) {
        std::vector<InstalledApp> apps{readApp(fixture, url)};
        apps.insert(apps.end(), others.begin(), others.end());
        return AppCatalog::leftovers(fixture.environment(), apps.front(), apps, {});
    }

    CatalogueFixture fixture;
    std::string url;
};

TEST_F(ToolLibrary, FindsEveryKindInItsPlace) {
    // The file name has nothing to do with the app; only the program path inside the bundle makes
    // this job a leftover. The daemon below is the opposite case, with neither a matching name nor
    // a matching program.
    const std::string job = fixture.path("home/Library/LaunchAgents/org.other.updater.plist");
    writeFile(job, encodePlist({{"Program", url + "/Contents/MacOS/updater"}}, PlistFormat::xml));
    writeFile(fixture.path("Library/LaunchDaemons/com.other.daemon.plist"),
              encodePlist({{"Program", std::string("/usr/bin/other")}}, PlistFormat::binary));
    // Which rule applies depends on the folder. Containers go by identifier only, preference panes
    // by name only, and the caches in the home library by both, while `Library/Caches` ignores
    // names. `Maker` is a vendor folder, taken from the middle part of `com.maker.tool`: it is not
    // listed itself, but entries inside it match by `tool` or by an app name, which may end in a
    // digit as in `ToolMaker2`.
    const std::vector<Expected> table = {
        {"home/Library/Application Support/com.maker.tool", Kind::support},
        {"home/Library/Application Support/Tool Maker", Kind::support},
        {"home/Library/Application Support/ToolMaker", Kind::support},
        {"home/Library/Application Support/Helper", std::nullopt},
        {"home/Library/Application Support/TM", std::nullopt},
        {"home/Library/Application Support/com.maker.toolkit", std::nullopt},
        {"home/Library/Containers/com.maker.tool", Kind::container},
        {"home/Library/Containers/Tool Maker", std::nullopt},
        {"home/Library/Group Containers/team123456.group.shared", Kind::groupContainer},
        {"home/Library/Group Containers/group.com.maker.tool.shared", Kind::groupContainer},
        {"home/Library/Group Containers/TEAM123456.com.maker.tool", Kind::groupContainer},
        {"home/Library/Group Containers/OTHER12345.com.maker.tool", std::nullopt},
        {"home/Library/Caches/com.maker.tool", Kind::cache},
        {"home/Library/Caches/toolmaker", Kind::cache},
        {"home/Library/Preferences/com.maker.tool.plist", Kind::preferences},
        {"home/Library/Preferences/COM.MAKER.TOOL.helper.plist", Kind::preferences},
        {"home/Library/Preferences/com.maker.toolkit.plist", std::nullopt},
        {"home/Library/Preferences/ByHost/com.maker.tool.0A1B-2C3D.plist", Kind::preferences},
        {"home/Library/Saved Application State/com.maker.tool.savedState", Kind::savedState},
        {"home/Library/Saved Application State/com.maker.tool.SavedState", std::nullopt},
        {"home/Library/HTTPStorages/com.maker.tool", Kind::webData},
        {"home/Library/HTTPStorages/com.maker.tool.binarycookies", Kind::webData},
        {"home/Library/WebKit/com.maker.tool", Kind::webData},
        {"home/Library/Cookies/com.maker.tool.binarycookies", Kind::webData},
        {"home/Library/Cookies/com.maker.tool", std::nullopt},
        {"home/Library/Logs/Tool Maker", Kind::logs},
        {"home/Library/Application Scripts/com.maker.tool.FinderSync", Kind::scripts},
        {"home/Library/Application Scripts/group.com.maker.tool", Kind::scripts},
        {"home/Library/PreferencePanes/ToolMaker.prefPane", Kind::prefPane},
        {"home/Library/PreferencePanes/com.maker.tool.prefPane", std::nullopt},
        {"home/Library/LaunchAgents/com.maker.tool.agent.plist", Kind::launchItem},
        {"home/Library/LaunchAgents/notes.txt", std::nullopt},
        {"home/Library/LaunchAgents/org.other.updater.plist", Kind::launchItem},
        {"Library/Application Support/Tool Maker", Kind::support},
        {"Library/Caches/com.maker.tool", Kind::cache},
        {"Library/Caches/toolmaker", std::nullopt},
        {"Library/Preferences/com.maker.tool.plist", Kind::preferences},
        {"Library/PrivilegedHelperTools/com.maker.tool.helper", Kind::helper},
        {"Library/PreferencePanes/Tool Maker.prefPane", Kind::prefPane},
        {"Library/LaunchAgents/com.maker.toolkit.plist", std::nullopt},
        {"Library/LaunchDaemons/com.other.daemon.plist", std::nullopt},
        {"home/Library/Application Support/Maker/ToolMaker2", Kind::support},
        {"home/Library/Application Support/Maker/tool", Kind::support},
        {"home/Library/Application Support/Maker/Brushes", std::nullopt},
        {"home/Library/Caches/maker/Tool Maker", Kind::cache},
        {"home/Library/Caches/maker/toolmakers", std::nullopt},
    };
    makeEntries(fixture, table);
    const std::vector<Leftover> leftovers = search();
    expectFound(fixture, table, leftovers);
    // The table names 31 items to find. Comparing that number with the length of the list catches
    // what `expectFound` can't see: extra items and paths reported twice.
    std::size_t expectedCount = 0;
    for (const Expected& entry : table) {
        expectedCount += entry.kind ? 1 : 0;
    }
    EXPECT_EQ(leftovers.size(), expectedCount);
}

TEST_F(ToolLibrary, AnotherAppWhoseIdentifierExtendsThisOneTakesItsItems) {
    // The helper app's identifier is the longer and so the closer match, and its items must not be
    // offered when the shorter one is removed. This also holds behind a team prefix and for longer
    // names such as `com.maker.tool.helper.extra.plist`. `com.maker.tool_helper` stays with this
    // app, because the underscore makes it a different name from the helper's identifier.
    const std::vector<Expected> table = {
        {"home/Library/Preferences/com.maker.tool.plist", Kind::preferences},
        {"home/Library/Preferences/com.maker.tool.helper.plist", std::nullopt},
        {"home/Library/Preferences/com.maker.tool.helper.extra.plist", std::nullopt},
        {"home/Library/Group Containers/TEAM123456.com.maker.tool.helper", std::nullopt},
        {"Library/PrivilegedHelperTools/com.maker.tool.helper", std::nullopt},
        {"home/Library/Caches/com.maker.tool_helper", Kind::cache},
    };
    makeEntries(fixture, table);
    const std::string helper = fixture.makeApp("Tool Helper.app", "com.maker.tool.helper");
    const std::vector<Leftover> leftovers = search({readApp(fixture, helper)});
    expectFound(fixture, table, leftovers);
    // The helper's identifier doesn't match this file, so a related identifier in the list is no
    // reason to report the item as shared.
    EXPECT_FALSE(find(leftovers, fixture.path("home/Library/Preferences/com.maker.tool.plist"))
                     ->sharedWith.has_value());
}

TEST_F(ToolLibrary, NothingOutsideTheBundleGivesAnEmptyList) {
    makeFolder(fixture.path("home/Library/Application Support/Unrelated"));
    EXPECT_TRUE(search().empty());
}

TEST(Leftovers, WithoutABundleIdentifierOnlyNamesAndGroupsMatch) {
    CatalogueFixture fixture;
    const std::string url = fixture.makeApp("Sketcher.app", std::nullopt);
    fixture.signature->groups[url] = {"group.sketch"};
    // This job bears the app's name but starts another program. Names don't count for launch jobs,
    // so it must stay out, while the next job is found through its first argument.
    writeFile(fixture.path("home/Library/LaunchAgents/sketcher.plist"),
              encodePlist({{"Program", std::string("/usr/bin/other")}}, PlistFormat::xml));
    writeFile(fixture.path("Library/LaunchAgents/job.plist"),
              encodePlist({{"ProgramArguments", std::vector<std::string>{url + "/Contents/x"}}},
                          PlistFormat::binary));
    // Places that go by identifier, such as containers and preferences, yield nothing here. Names
    // still work for support, caches and logs in the home library and for helper tools, and the
    // declared group opens both its container and its scripts folder.
    const std::vector<Expected> table = {
        {"home/Library/Application Support/Sketcher", Kind::support},
        {"home/Library/Caches/sketcher", Kind::cache},
        {"home/Library/Containers/Sketcher", std::nullopt},
        {"home/Library/Group Containers/group.sketch", Kind::groupContainer},
        {"home/Library/Application Scripts/group.sketch", Kind::scripts},
        {"home/Library/Preferences/sketcher.plist", std::nullopt},
        {"home/Library/Logs/Sketcher", Kind::logs},
        {"Library/PrivilegedHelperTools/sketcher", Kind::helper},
        {"Library/Caches/sketcher", std::nullopt},
        {"home/Library/LaunchAgents/sketcher.plist", std::nullopt},
        {"Library/LaunchAgents/job.plist", Kind::launchItem},
    };
    makeEntries(fixture, table);
    const InstalledApp app = readApp(fixture, url);
    expectFound(fixture, table, AppCatalog::leftovers(fixture.environment(), app, {{app}}, {}));
}

// An identifier without a dot is no reverse domain: it keeps every place named exactly after
// it, but claims nothing that merely starts with it.
TEST(Leftovers, AnIdentifierWithoutADotKeepsItsExactPlacesOnly) {
    CatalogueFixture fixture;
    const std::string url = fixture.makeApp("Quillpad.app", std::string("quill"));
    // In the by-host folder the hexadecimal part after `quill` is accepted, so that file still
    // counts as exactly this app's. `quill.helper.plist` has a further word there and is refused.
    // `Quillpad` is found by the app's name, which this restriction on the identifier doesn't
    // touch.
    const std::vector<Expected> table = {
        {"home/Library/Preferences/quill.plist", Kind::preferences},
        {"home/Library/Preferences/ByHost/quill.0A1B2C3D.plist", Kind::preferences},
        {"home/Library/Containers/quill", Kind::container},
        {"home/Library/Saved Application State/quill.savedState", Kind::savedState},
        {"home/Library/Caches/quill", Kind::cache},
        {"home/Library/Caches/Quillpad", Kind::cache},
        {"home/Library/Preferences/quill.helper.plist", std::nullopt},
        {"home/Library/Containers/quill-sync", std::nullopt},
        {"home/Library/Caches/quill_backup", std::nullopt},
        {"home/Library/Saved Application State/quill.other.savedState", std::nullopt},
    };
    makeEntries(fixture, table);
    const InstalledApp app = readApp(fixture, url);
    expectFound(fixture, table, AppCatalog::leftovers(fixture.environment(), app, {{app}}, {}));
}

TEST(Leftovers, AnEmptyIdentifierClaimsNothing) {
    CatalogueFixture fixture;
    const std::string url = fixture.makeApp("Blank Slate.app", std::string());
    // If the blank identifier were used for matching, each name beginning with a separator would
    // pass as identifier plus separator: `_shared`, `.hidden` and `-x`. The name `Blank Slate` has
    // to go on working.
    const std::vector<Expected> table = {
        {"home/Library/Caches/_shared", std::nullopt},
        {"home/Library/Caches/.hidden", std::nullopt},
        {"home/Library/Application Support/-x", std::nullopt},
        {"home/Library/Preferences/.plist", std::nullopt},
        {"home/Library/Caches/Blank Slate", Kind::cache},
    };
    makeEntries(fixture, table);
    const InstalledApp app = readApp(fixture, url);
    // Reading the bundle already turns the blank identifier into an absent one, so the search
    // takes the same path as for an app without any.
    EXPECT_FALSE(app.bundleID.has_value());
    expectFound(fixture, table, AppCatalog::leftovers(fixture.environment(), app, {{app}}, {}));
}

TEST(Leftovers, GenericNamesNeverMatchSoTheIdentifierAloneFinds) {
    CatalogueFixture fixture;
    const std::string url = fixture.makeApp("Helper.app", "com.maker.helperapp",
                                            {{"CFBundleName", std::string("App")}});
    // `Helper` and `App` are both generic, so no name is left to search by. Without that filter,
    // folders that could belong to many programs would be listed for removal.
    const std::vector<Expected> table = {
        {"home/Library/Application Support/Helper", std::nullopt},
        {"home/Library/Application Support/App", std::nullopt},
        {"home/Library/Application Support/com.maker.helperapp", Kind::support},
    };
    makeEntries(fixture, table);
    const InstalledApp app = readApp(fixture, url);
    expectFound(fixture, table, AppCatalog::leftovers(fixture.environment(), app, {{app}}, {}));
}

TEST(Leftovers, VendorFoldersHoldTheProductTokensAndNames) {
    CatalogueFixture fixture;
    const std::string painter = fixture.makeApp("Painter Pro.app", "com.maker.Painter");
    const std::string small = fixture.makeApp("Xylophone Studio.app", "io.ab.x");
    // For `com.maker.Painter` the vendor is `maker` and the product `painter`. Inside the vendor
    // folder an entry may be the product, the app name, or the name without its space and with a
    // number after it: `PainterPro2` passes, `PainterProX` doesn't. `ab/Xylophone Studio` would
    // match the second app by name, so only the rule on short vendor parts keeps it out.
    const std::vector<Expected> table = {
        {"home/Library/Application Support/Maker/Painter", Kind::support},
        {"home/Library/Application Support/Maker/PainterPro2", Kind::support},
        {"home/Library/Application Support/Maker/Painter Pro", Kind::support},
        {"home/Library/Application Support/Maker/Brushes", std::nullopt},
        {"home/Library/Application Support/Maker/PainterProX", std::nullopt},
        {"home/Library/Application Support/ab/Xylophone Studio", std::nullopt},
    };
    makeEntries(fixture, table);
    const std::vector<InstalledApp> apps{readApp(fixture, painter), readApp(fixture, small)};
    expectFound(fixture, table, AppCatalog::leftovers(fixture.environment(), apps[0], apps, {}));
    // A vendor part shorter than three characters: no vendor folder is searched.
    EXPECT_TRUE(AppCatalog::leftovers(fixture.environment(), apps[1], apps, {}).empty());
}

TEST(Leftovers, KnownFoldersOfDeveloperToolsAreAddedWhenTheyExist) {
    CatalogueFixture fixture;
    makeFolder(fixture.path("home/Library/Developer/Xcode"));
    makeFolder(fixture.path("home/.android"));
    makeFolder(fixture.path("home/.gradle"));
    // These records are filled by hand and have no bundle or name, so what is found comes from the
    // table of known folders alone.
    std::vector<InstalledApp> apps(3);
    apps[0].url = fixture.path("Applications/Xcode.app");
    apps[0].bundleID = "com.apple.dt.Xcode";
    apps[1].url = fixture.path("Applications/Android Studio.app");
    apps[1].bundleID = "com.google.android.studio";
    apps[2].url = fixture.path("Applications/Other Xcode.app");
    apps[2].bundleID = "com.apple.dt.xcode";
    const auto xcodeItems = AppCatalog::leftovers(fixture.environment(), apps[0], apps, {});
    // Five folders are known for this identifier but only one was created, so just that one is
    // reported; missing folders are left out silently.
    ASSERT_EQ(xcodeItems.size(), 1u);
    EXPECT_EQ(xcodeItems[0].url, fixture.path("home/Library/Developer/Xcode"));
    EXPECT_EQ(xcodeItems[0].kind, Kind::support);
    EXPECT_FALSE(xcodeItems[0].optional);
    const auto studioItems = AppCatalog::leftovers(fixture.environment(), apps[1], apps, {});
    ASSERT_EQ(studioItems.size(), 2u);
    for (const Leftover& item : studioItems) {
        // The optional mark from the table of known folders has to reach the leftover, so that a
        // caller can treat these folders differently from ordinary items.
        EXPECT_TRUE(item.optional) << item.url;
        EXPECT_EQ(item.kind, Kind::support);
    }
    EXPECT_TRUE(AppCatalog::leftovers(fixture.environment(), apps[2], apps, {}).empty());
}

TEST(Leftovers, SharedItemsNameTheOtherApplication) {
    CatalogueFixture fixture;
    const std::string first = fixture.makeApp("Tool.app", "com.maker.tool");
    // The copy lies in the home applications folder and spells the identifier in capitals.
    // Identifiers are compared without case, so both count as the same application.
    const std::string copy =
        fixture.makeBundle(fixture.homeApplications() + "/Tool Copy.app",
                           {{"CFBundleIdentifier", std::string("COM.MAKER.TOOL")}});
    const std::string alpha = fixture.makeApp("Alpha Suite.app", "com.maker.alpha");
    const std::string beta = fixture.makeApp("Beta.app", "com.other.beta",
                                             {{"CFBundleName", std::string("Alpha Suite")}});
    fixture.signature->groups[beta] = {"group.shared.space"};
    for (const char* path : {"home/Library/Caches/com.maker.tool", "home/Library/Logs/Tool Copy",
                             "home/Library/Application Support/alpha suite",
                             "home/Library/Group Containers/group.shared.space",
                             "home/Library/Application Support/group.shared.space"}) {
        makeFolder(fixture.path(path));
    }
    const std::vector<InstalledApp> apps{readApp(fixture, first), readApp(fixture, copy),
                                         readApp(fixture, alpha), readApp(fixture, beta)};
    const auto environment = fixture.environment();
    // A second copy of the same application shares all of its items.
    for (const auto& [self, other] : {std::pair{0, 1}, std::pair{1, 0}}) {
        const auto items = AppCatalog::leftovers(environment, apps[self], apps, {});
        ASSERT_FALSE(items.empty());
        for (const Leftover& item : items) {
            EXPECT_EQ(item.sharedWith, apps[other].name) << item.url;
        }
    }
    // One name, two applications: each lists it and names the other.
    const std::string suite = fixture.path("home/Library/Application Support/alpha suite");
    // `alpha suite` matches the first app by its file name and the second by its `CFBundleName`.
    // What is reported is the other app's display name, hence `Beta` and not the name that
    // matched.
    EXPECT_EQ(find(AppCatalog::leftovers(environment, apps[2], apps, {}), suite)->sharedWith,
              "Beta");
    EXPECT_EQ(find(AppCatalog::leftovers(environment, apps[3], apps, {}), suite)->sharedWith,
              "Alpha Suite");
    // Another application's group marks a group container as shared, but not a support folder.
    InstalledApp member = apps[2];
    member.groups = {"group.shared.space"};
    // The changed record has to replace the old one in the list too; otherwise the subject of the
    // search and its entry in the list would disagree about its groups.
    std::vector<InstalledApp> withMember = apps;
    withMember[2] = member;
    const auto memberItems = AppCatalog::leftovers(environment, member, withMember, {});
    EXPECT_EQ(find(memberItems, fixture.path("home/Library/Group Containers/group.shared.space"))
                  ->sharedWith,
              "Beta");
}

TEST(Leftovers, RecordsCarrySizeAdminNeedAndComeLargerFirst) {
    CatalogueFixture fixture;
    const std::string url = fixture.makeApp("Tool.app", "com.maker.tool");
    const std::string small = fixture.path("home/Library/Caches/com.maker.tool");
    const std::string large = fixture.path("home/Library/Logs/com.maker.tool");
    const std::string measured = fixture.path("home/Library/Preferences/com.maker.tool.plist");
    makeFolder(small);
    makeFolder(large);
    testing::writeSizedFile(measured, 100'000);
    // What is read-only is the parent folder, not the item: removing an entry needs write access
    // to the folder that holds it, so the item in `Logs` needs admin rights.
    fixture.access->readOnly = {fixture.path("home/Library/Logs")};
    // Gives sizes that are known beforehand. Both folders are empty on disk, so 10 and
    // 1,000,000,000 can only come from here; for a path without an answer the search has to
    // measure the item itself.
    const AppCatalog::KnownSize known =
        [&](const std::string& path) -> std::optional<std::int64_t> {
        if (path == small) {
            return 10;
        }
        if (path == large) {
            return 1'000'000'000;
        }
        return std::nullopt;
    };
    const InstalledApp app = readApp(fixture, url);
    const auto items = AppCatalog::leftovers(fixture.environment(), app, {{app}}, known);
    ASSERT_EQ(items.size(), 3u);
    // The expected order is by size, largest first: 1,000,000,000, then the measured file of
    // 100,000 bytes, then 10. The measured value is compared with the allocated size, which can
    // differ from the file's length because disk space is handed out in blocks.
    EXPECT_EQ(items[0].url, large);
    EXPECT_EQ(items[0].size, 1'000'000'000);
    EXPECT_TRUE(items[0].needsAdmin);
    EXPECT_EQ(items[1].url, measured);
    EXPECT_EQ(items[1].size, AppCatalog::regularFilesAllocatedSize(measured));
    EXPECT_FALSE(items[1].needsAdmin);
    EXPECT_EQ(items[2].url, small);
    EXPECT_EQ(items[2].size, 10);
}

TEST(NotOwnedByOthers, DropsNamesOfExtendingIdentifiers) {
    const std::vector<std::string> extending{"com.maker.tool.helper"};
    // Only the last path component matters. The longer identifier is found without regard to case,
    // also after a team prefix, and must be followed by the end or a separator: `helper_x` belongs
    // to the other app, `helperkit` doesn't. `com.maker.tool` is shorter than the identifier and
    // stays.
    const std::pair<std::string, bool> cases[] = {
        {"/L/com.maker.tool.helper", false},
        {"/L/COM.MAKER.TOOL.HELPER.plist", false},
        {"/L/TEAM.com.maker.tool.helper", false},
        {"/L/com.maker.tool.helper_x", false},
        {"/L/com.maker.tool.helper-x", false},
        {"/L/com.maker.tool.helperkit", true},
        {"/L/com.maker.tool", true},
    };
    for (const auto& [url, expected] : cases) {
        EXPECT_EQ(AppCatalog::notOwnedByOthers(url, extending), expected) << url;
        // With no extending identifiers there is no one to lose an item to, so even names refused
        // above are kept.
        EXPECT_TRUE(AppCatalog::notOwnedByOthers(url, {}));
    }
}

}  // namespace
}  // namespace velmora
