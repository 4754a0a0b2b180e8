/*
 * Checks the rules behind the app list and the detail, with no widget involved: order, search, bar
 * widths, badges, counts and the sentences shown to the user. The functions under test take
 * InstalledApp values, and a moment in place of the clock where age matters, and return plain
 * values to compare. Two helpers, `app` and `leftover`, build the input, and many tests run a
 * table of cases through one call. The list functions work on pointers to apps, so each test keeps
 * its apps in a vector that outlives the result.
 */
#include "uninstaller/apps_presenter.hpp"

#include <gtest/gtest.h>

#include <QLocale>

#include "engine/system/byte_formatter.hpp"
#include "uninstaller/app_detail_presenter.hpp"
#include "uninstaller/last_opened_text.hpp"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using Date = InstalledApp::Date;

// The fixed moment that ages are counted from, so no result depends on the day the tests run.
const Date now = Date{} + 1'000'000'000s;

// Builds an app with at most one leftover: a `leftover` of 0 gives an empty list, not an item of 0
// bytes, and several texts depend on that difference. A path under /Applications adds no fact
// about a disk.
InstalledApp app(const std::string& name, std::int64_t size,
                 std::optional<Date> lastUsed = std::nullopt, std::int64_t leftover = 0) {
    InstalledApp result;
    result.url = "/Applications/" + name + ".app";
    result.name = name;
    result.size = size;
    result.lastUsed = lastUsed;
    if (leftover > 0) {
        Leftover item;
        item.url = "/home/u/.config/" + name;
        item.size = leftover;
        result.leftovers.push_back(item);
    }
    return result;
}

// Turns the pointers into names, so an order can be compared in one go and a failure prints
// something readable.
std::vector<std::string> names(const std::vector<const InstalledApp*>& shown) {
    std::vector<std::string> result;
    for (const InstalledApp* item : shown) {
        result.push_back(item->name);
    }
    return result;
}

// By size Zeta leads with 50 + 500 = 550 bytes although it is the smallest but one by itself; the
// three apps of 100 follow as listed, then Alpha with 1. By last use the ages are 1000 s for Beta,
// 100 s for Alpha and 10 s for App 10.
TEST(AppsPresenter, SortsAreStableAndFollowTheirRules) {
    const std::vector<InstalledApp> apps = {
        app("App 10", 100, now - 10s), app("app 2", 100), app("Zeta", 50, std::nullopt, 500),
        app("Beta", 100, now - 1000s), app("Alpha", 1, now - 100s)};
    struct Case {
        AppSort sort;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        // Equal totals keep the list's order; leftovers count toward the total.
        {AppSort::size, {"Zeta", "App 10", "app 2", "Beta", "Alpha"}},
        // Numbers by value, letter case ignored.
        {AppSort::name, {"Alpha", "app 2", "App 10", "Beta", "Zeta"}},
        // Never used first, in list order; then the oldest use.
        {AppSort::lastOpened, {"app 2", "Zeta", "Beta", "Alpha", "App 10"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names(shownApps(apps, {}, c.sort)), c.order) << static_cast<int>(c.sort);
    }
}

// The C locale compares character by character, which would put "App 10" before "App 2" because
// '1' comes before '2'. The order by number has to hold there as well.
TEST(AppsPresenter, NameOrderHoldsUnderTheCLocale) {
    // A default-constructed QLocale is the current default. It is put back at the end, because the
    // default applies to the whole process and would change the texts of later tests.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    const std::vector<InstalledApp> apps = {app("App 10", 1), app("App 2", 1)};
    EXPECT_EQ(names(shownApps(apps, {}, AppSort::name)),
              (std::vector<std::string>{"App 2", "App 10"}));
    QLocale::setDefault(saved);
}

TEST(AppsPresenter, SearchIgnoresCaseButNotAccents) {
    const std::vector<InstalledApp> apps = {app("Café Time", 1), app("Cafe Bar", 1),
                                            app("Notes", 1)};
    struct Case {
        QString query;
        std::vector<std::string> found;
    };
    // The apps have equal sizes, so matches come back in list order. An empty query shows them
    // all, while a single space is searched for as it stands and finds the two names that contain
    // one: the query is not trimmed.
    const std::vector<Case> cases = {
        {"", {"Café Time", "Cafe Bar", "Notes"}},
        {"CAFÉ", {"Café Time"}},
        {"cafe", {"Cafe Bar"}},
        {" ", {"Café Time", "Cafe Bar"}},
        {"x", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names(shownApps(apps, c.query, AppSort::size)), c.found) << c.query.toStdString();
    }
}

// Fractions are size over the largest size shown: 400/400, 100/400 and 0/400 give 1, 0.25 and 0.
// When the search leaves only B, B becomes its own reference and gets 1.
TEST(AppsPresenter, BarsAreMeasuredAgainstTheLargestShownWithAStub) {
    const std::vector<InstalledApp> apps = {app("A", 400), app("B", 100), app("C", 0)};
    std::vector<const InstalledApp*> shown = shownApps(apps, {}, AppSort::size);
    EXPECT_EQ(rowFractions(shown), (std::vector<double>{1.0, 0.25, 0.0}));
    // Searching narrows the reference, so the remaining bars grow.
    EXPECT_EQ(rowFractions(shownApps(apps, "B", AppSort::size)), std::vector<double>{1.0});
    // With a largest size of a single byte the division still gives 1 and 0. An empty list has no
    // largest size and yields no fractions.
    const std::vector<InstalledApp> tiny = {app("A", 0), app("B", 1)};
    EXPECT_EQ(rowFractions(shownApps(tiny, {}, AppSort::size)), (std::vector<double>{1.0, 0.0}));
    EXPECT_TRUE(rowFractions({}).empty());

    // The fill never goes below 3: 200 × 0.01 would be 2 and is raised, and even a fraction of 0
    // shows a stub. 200 × 0.5 = 100 is used as it is.
    EXPECT_DOUBLE_EQ(barFillWidth(200, 0.0), 3);
    EXPECT_DOUBLE_EQ(barFillWidth(200, 0.01), 3);
    EXPECT_DOUBLE_EQ(barFillWidth(200, 0.5), 100);
}

// The limit is 180 days, 180 × 86,400 = 15,552,000 seconds. Exactly that age is not yet unused;
// one second more is. An app with no date gets no badge, since nothing is known about its use, and
// neither does a date in the future.
TEST(AppsPresenter, UnusedBadgeStrictlyPastHalfAYear) {
    struct Case {
        std::optional<Date> lastUsed;
        bool unused;
    };
    const std::vector<Case> cases = {
        {std::nullopt, false},
        {now - 15'552'000s, false},
        {now - 15'552'001s, true},
        {now + 60s, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isUnused(c.lastUsed, now), c.unused);
    }
}

// Ages count in periods of 24 hours back from `now`, not from midnight: 86,399 seconds is still
// today and 86,400 is yesterday. A time in the future, as after a clock change, reads as today,
// and no date gives no text.
TEST(AppsPresenter, LastOpenedText) {
    EXPECT_FALSE(lastOpenedText(std::nullopt, now));
    EXPECT_EQ(lastOpenedText(now - 86'399s, now), "Opened today");
    EXPECT_EQ(lastOpenedText(now + 60s, now), "Opened today");
    const std::optional<QString> yesterday = lastOpenedText(now - 86'400s, now);
    // The lines below dereference the optional, so the test has to stop here when it is empty.
    ASSERT_TRUE(yesterday);
    EXPECT_NE(*yesterday, "Opened today");
    EXPECT_TRUE(yesterday->startsWith("Opened "));
    EXPECT_EQ(*yesterday, "Opened yesterday");
    EXPECT_EQ(*lastOpenedText(now - 3 * 86'400s, now), "Opened 3 days ago");
}

// Only exactly 1 takes the singular; 0 takes the plural. From a thousand on the count has a
// separator.
TEST(AppsPresenter, HeaderCountsEveryApp) {
    EXPECT_EQ(appsHeaderTotals(0, 0).count, "in 0 apps");
    EXPECT_EQ(appsHeaderTotals(5, 12).count, "in 12 apps");
    EXPECT_EQ(appsHeaderTotals(5, 1).count, "in 1 app");
    EXPECT_EQ(appsHeaderTotals(5, 1234).count, "in 1,234 apps");
}

// One Flatpak among the apps is enough to drop the promise, because Flatpak removes its apps
// itself and they do not pass through the Trash.
TEST(AppsPresenter, TheIntroductionPromisesTheTrashOnlyWhenEveryAppGoesThere) {
    InstalledApp appImage;
    appImage.kind = InstalledApp::Kind::appImage;
    InstalledApp flatpak;
    flatpak.kind = InstalledApp::Kind::systemFlatpak;
    EXPECT_TRUE(appsIntroduction({appImage}).endsWith("Everything goes to the Trash first."));
    const QString mixed = appsIntroduction({appImage, flatpak});
    EXPECT_FALSE(mixed.contains("Everything goes to the Trash"));
    EXPECT_TRUE(mixed.endsWith("a Flatpak app is uninstalled by Flatpak itself."));
}

// Sets each property that decides whether a leftover is ticked or gets a note. `shared` names the
// other app, `optional` marks what other tools may use; a leftover can be both.
Leftover leftover(const std::string& url, std::int64_t size, std::optional<std::string> shared,
                  bool optional, bool needsAdmin = false) {
    Leftover item;
    item.url = url;
    item.size = size;
    item.sharedWith = std::move(shared);
    item.optional = optional;
    item.needsAdmin = needsAdmin;
    return item;
}

// The four leftovers cover each pairing of shared and optional, and only the one that is neither
// stays ticked. What is left behind counts them all, 10 + 20 + 40 + 80 = 150, whatever the choice;
// the total counts the ticked one, 1000 + 10 = 1010.
TEST(AppDetailPresenter, DefaultChoiceLeavesOutWhatOthersMayUse) {
    InstalledApp tool = app("Tool", 1000);
    tool.leftovers = {
        leftover("/h/a", 10, std::nullopt, false), leftover("/h/b", 20, "Other", false),
        leftover("/h/c", 40, std::nullopt, true), leftover("/h/d", 80, "Other", true)};
    const std::set<std::string> unchecked = defaultUnchecked(tool);
    EXPECT_EQ(unchecked, (std::set<std::string>{"/h/b", "/h/c", "/h/d"}));
    const DetailSizes sizes = detailSizes(tool, unchecked);
    EXPECT_EQ(sizes.app, 1000);
    EXPECT_EQ(sizes.leftBehind, 150);
    EXPECT_EQ(sizes.total, 1010);
    EXPECT_EQ(selectionCountText(tool, unchecked), "1 of 4 selected");

    // With nothing ticked the count still reads "0 of 1" and the total is the app alone. An app
    // without leftovers has no count text at all, as there is nothing to choose.
    InstalledApp allShared = app("Shared", 500);
    allShared.leftovers = {leftover("/h/x", 7, "Other", false)};
    EXPECT_EQ(selectionCountText(allShared, defaultUnchecked(allShared)), "0 of 1 selected");
    EXPECT_EQ(detailSizes(allShared, defaultUnchecked(allShared)).total, 500);
    EXPECT_FALSE(selectionCountText(app("Bare", 1), {}));
}

// Two paragraphs are always there in these cases: what goes, and what happens to your documents. A
// protected app adds the password, one from the store adds where to get it again, so `both` has
// four.
TEST(AppDetailPresenter, ConfirmationParagraphs) {
    InstalledApp plain = app("Foo", 1000);
    InstalledApp both = plain;
    both.needsAdmin = true;
    both.isAppStore = true;
    struct Case {
        const InstalledApp* app;
        std::size_t chosen;
        int paragraphs;
        QString first;
    };
    // Made with the same formatter the message uses, so the test does not fix how a size is
    // written.
    const QString size = QString::fromStdString(byteFormatter().string(1000));
    const std::vector<Case> cases = {
        {&plain, 0, 2, "“Foo” goes to the Trash. You get back " + size + "."},
        {&plain, 2, 2, "“Foo” and what it left behind go to the Trash. You get back " + size + "."},
        {&both, 0, 4, "“Foo” goes to the Trash. You get back " + size + "."},
    };
    for (const Case& c : cases) {
        const QStringList paragraphs = confirmationMessage(*c.app, c.chosen, 1000).split("\n\n");
        EXPECT_EQ(paragraphs.size(), c.paragraphs);
        EXPECT_EQ(paragraphs.front().toStdString(), c.first.toStdString());
    }
    const QStringList full = confirmationMessage(both, 0, 1000).split("\n\n");
    // The indexes fix the order too: the password comes third and the store last.
    EXPECT_TRUE(full[2].contains("administrator password"));
    EXPECT_EQ(full[3], "You can download it again from the App Store at any time.");
    EXPECT_EQ(confirmationTitle(plain), "Uninstall “Foo”?");
}

// The paragraph on the app's own folders says what the choice does: all go, some, or none.
TEST(AppDetailPresenter, TheConfirmationFollowsTheChosenLeftovers) {
    // Foo has two leftovers, 10 bytes from the helper and 20 added here. So 2 chosen means all, 1
    // means some and 0 means none, and each has its own sentence.
    InstalledApp foo = app("Foo", 1000, std::nullopt, 10);
    foo.leftovers.push_back(Leftover{.url = "/home/u/.cache/foo", .size = 20});
    const struct {
        std::size_t chosen;
        QString second;
    } cases[] = {
        {2,
         "Its settings and the data it keeps in its own folders go too. Documents you saved "
         "elsewhere stay."},
        {1,
         "Of its settings and the data it keeps in its own folders, only what you ticked goes "
         "too; the rest stays. Documents you saved elsewhere stay."},
        {0,
         "Its settings and the data it keeps in its own folders stay, as you unticked them. "
         "Documents you saved elsewhere stay too."},
    };
    for (const auto& c : cases) {
        const QStringList paragraphs = confirmationMessage(foo, c.chosen, 1000).split("\n\n");
        // Two paragraphs are required before the second one is indexed.
        ASSERT_EQ(paragraphs.size(), 2) << c.chosen;
        EXPECT_EQ(paragraphs[1], c.second) << c.chosen;
    }
    // Nothing left behind: no sentence about folders it does not have.
    InstalledApp bareFlatpak = app("Bare", 1000);
    bareFlatpak.kind = InstalledApp::Kind::userFlatpak;
    // Checked for an ordinary app and for a Flatpak. For both, 0 chosen out of 0 must not read as
    // "you unticked them".
    for (const InstalledApp& bare : {app("Bare", 1000), bareFlatpak}) {
        const QString message = confirmationMessage(bare, 0, 1000);
        EXPECT_FALSE(message.contains("settings")) << message.toStdString();
        EXPECT_FALSE(message.contains("left behind")) << message.toStdString();
        EXPECT_EQ(message.split("\n\n")[1], "Documents you saved elsewhere stay.");
    }
}

// The home folder is shortened wherever a slash or the end of the path follows it:
// "/home/u/.config/home/u" holds it twice and becomes "~/.config~". In "/home/user" the next
// letter belongs to the name, so that path stays.
TEST(AppDetailPresenter, LeftoverRowNotesAndHome) {
    const LeftoverRowContent both =
        leftoverRowContent(leftover("/home/u/.config/home/u", 1, "Other", true), "/home/u");
    EXPECT_EQ(both.path, "~/.config~");
    // Another folder whose name only begins like the home's keeps its path.
    EXPECT_EQ(
        leftoverRowContent(leftover("/home/user/.config/x", 1, std::nullopt, false), "/home/u")
            .path,
        "/home/user/.config/x");
    // This leftover is both shared and optional. The note that names the other app wins over the
    // general one.
    EXPECT_EQ(both.note, "Also used by “Other”");
    EXPECT_EQ(both.noteSymbol, "link");
    const LeftoverRowContent optional =
        leftoverRowContent(leftover("/etc/x", 1, std::nullopt, true, true), "/home/u");
    EXPECT_EQ(optional.note, "Other tools may use it");
    // The need for an administrator is told apart from the note, so a row can carry both.
    EXPECT_TRUE(optional.adminNote);
    EXPECT_FALSE(leftoverRowContent(leftover("/etc/x", 1, std::nullopt, false), "/h").note);
}

// The path lies on a mounted disk, and its folder name "Disk" becomes a fact. The order is
// version, disk, store, last use; an app with none of these has no facts.
TEST(AppDetailPresenter, FactsInOrder) {
    InstalledApp foo = app("Foo", 1, now - 60s);
    foo.url = "/media/u/Disk/Apps/Foo.app";
    foo.version = "2.1";
    foo.isAppStore = true;
    const std::vector<DetailFact> facts = detailFacts(foo, now);
    ASSERT_EQ(facts.size(), 4U);
    EXPECT_EQ(facts[0].text, "Version 2.1");
    EXPECT_EQ(facts[1].text, "On “Disk”");
    EXPECT_EQ(facts[2].text, "App Store");
    EXPECT_EQ(facts[3].text, "Opened today");
    EXPECT_TRUE(detailFacts(app("Bare", 1), now).empty());
}

TEST(AppDetailPresenter, TheKindIsTheFirstFactAndSaysHowTheAppIsRemoved) {
    struct Case {
        InstalledApp::Kind kind;
        bool needsAdmin;
        std::optional<QString> fact;
        bool isBanner;
        QString removal;
    };
    // AppImage appears twice to show that `needsAdmin` changes how the removal is told, and makes
    // it a banner, while the fact stays the same. An ordinary bundle has no kind fact.
    const std::vector<Case> cases = {
        {InstalledApp::Kind::bundle, false, std::nullopt, false,
         "Velmora removes this app and what it left behind by itself."},
        {InstalledApp::Kind::appImage, false, "AppImage", false,
         "Velmora removes this app and what it left behind by itself."},
        {InstalledApp::Kind::appImage, true, "AppImage", true, "This app belongs to the system"},
        {InstalledApp::Kind::userFlatpak, false, "Flatpak (per user)", false,
         "flatpak uninstalls this app, and Velmora moves what it left behind to the Trash."},
        {InstalledApp::Kind::systemFlatpak, true, "Flatpak (system)", true,
         "This app is installed for every user of this computer, so flatpak asks"},
    };
    for (const Case& c : cases) {
        InstalledApp one = app("One", 1);
        one.kind = c.kind;
        one.needsAdmin = c.needsAdmin;
        // Gives each app a second fact, so the test can tell that the kind comes before the
        // version. For a bundle the version is the only one.
        one.version = "1.0";
        const std::vector<DetailFact> facts = detailFacts(one, now);
        if (c.fact) {
            ASSERT_EQ(facts.size(), 2U);
            EXPECT_EQ(facts[0].text, *c.fact);
        } else {
            EXPECT_EQ(facts.size(), 1U);
        }
        const RemovalNote note = removalNote(one);
        EXPECT_EQ(note.isBanner, c.isBanner);
        // Compared by its beginning only, since some of the sentences go on after the part given
        // in the table.
        EXPECT_TRUE(note.text.startsWith(c.removal)) << note.text.toStdString();
    }
}

// For a Flatpak the opening names flatpak as the one who removes the app, and only what was left
// behind goes to the Trash. With nothing chosen that half is dropped, and the Trash is not
// mentioned in the opening at all.
TEST(AppDetailPresenter, AFlatpaksConfirmationSaysFlatpakRemovesIt) {
    InstalledApp gimp = app("GIMP", 1000);
    gimp.kind = InstalledApp::Kind::systemFlatpak;
    gimp.needsAdmin = true;
    const QString size = QString::fromStdString(byteFormatter().string(1000));
    const QStringList some = confirmationMessage(gimp, 2, 1000).split("\n\n");
    ASSERT_EQ(some.size(), 3);
    EXPECT_EQ(some[0],
              "flatpak uninstalls “GIMP”, and what it left behind goes to the Trash. You "
              "get back " +
                  size + ".");
    EXPECT_EQ(some[2],
              "It is installed for every user of this computer, so flatpak asks for the "
              "administrator password.");
    // Both fields change together: a Flatpak of one user needs no password, so the third paragraph
    // has to go.
    gimp.kind = InstalledApp::Kind::userFlatpak;
    gimp.needsAdmin = false;
    const QStringList none = confirmationMessage(gimp, 0, 1000).split("\n\n");
    ASSERT_EQ(none.size(), 2);
    EXPECT_EQ(none[0], "flatpak uninstalls “GIMP”. You get back " + size + ".");
}

// One app with a date is enough to offer the sort. Without any, and for an empty list too, sorting
// by last use would have nothing to go by, so only size and name are offered.
TEST(AppsPresenter, LeastUsedIsOfferedOnlyWhileSomeAppHasADate) {
    std::vector<InstalledApp> apps = {app("A", 1), app("B", 2)};
    EXPECT_EQ(availableSorts(apps), (std::vector<AppSort>{AppSort::size, AppSort::name}));
    EXPECT_EQ(availableSorts({}), (std::vector<AppSort>{AppSort::size, AppSort::name}));
    apps[1].lastUsed = now;
    EXPECT_EQ(availableSorts(apps),
              (std::vector<AppSort>{AppSort::size, AppSort::name, AppSort::lastOpened}));
    EXPECT_TRUE(noAppsText().description.contains("AppImages in ~/Applications"));
}

}  // namespace
}  // namespace velmora
