/*
 * Checks the model's application list from loading to uninstalling. A list comes either from
 * bundles written below the fixture's folder and loaded through its runner, or from records
 * planted with ModelStates. Queued work waits until the runner is drained, so a test that leaves
 * the drain out sees the state in between. For an uninstall, the test fills in an Outcome by hand
 * and passes it to appUninstalled, then reads the list, the selection, the banner and sometimes
 * the tree and the tray. The Outcome is a mere report, so a test whose result depends on the disk
 * has to change the disk itself.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <filesystem>
#include <fstream>

#include "catalogue/catalogue_environment.hpp"
#include "model/app_model.hpp"
#include "model/home_environment.hpp"
#include "model/model_fixture.hpp"
#include "support/model_states.hpp"

namespace velmora {
namespace {

using testing::homeEnvironment;
using testing::ModelFixture;

// The parent folders come first because an ofstream creates none: the open would fail without an
// exception and the test would go on with no file.
void writeFile(const std::string& path, std::size_t bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << std::string(bytes, 'x');
}

// A model whose catalogue lists the applications of the fixture's Applications folder.
struct AppsModel {
    // Each catalogue folder points below the fixture's folder, so the applications of the machine
    // running the test stay out of the list. The environment has to be complete before the model
    // is built from it.
    AppsModel() {
        ModelEnvironment environment = homeEnvironment(fixture);
        CatalogueEnvironment catalogue;
        catalogue.home = fixture.folder / "home";
        catalogue.systemApplicationsFolder = applications();
        catalogue.systemLibraryFolder = fixture.folder / "Library";
        catalogue.systemAppImageFolder = fixture.folder / "opt";
        catalogue.systemFlatpakFolder = fixture.folder / "flatpak";
        catalogue.systemAutostartFolder = fixture.folder / "autostart";
        catalogue.codeSignature = systemCodeSignature();
        catalogue.lastUsedDates = systemLastUsedDates();
        catalogue.writeAccess = systemWriteAccess();
        catalogue.runningApplications = systemRunningApplications();
        // This copies the catalogue into a shared const object; a later change to the local
        // variable would not reach the model.
        environment.catalogue = std::make_shared<const CatalogueEnvironment>(catalogue);
        model = std::make_unique<AppModel>(environment);
    }

    std::string applications() const { return fixture.folder / "Applications"; }
    // The returned path is also the application's ID in these tests. `makeApp("Big.app", 200'000)`
    // writes Applications/Big.app/Contents/MacOS/main with 200,000 bytes and returns the path
    // ending in Applications/Big.app.
    std::string makeApp(const std::string& name, std::size_t bytes) const {
        const std::string bundle = applications() + "/" + name;
        writeFile(bundle + "/Contents/MacOS/main", bytes);
        return bundle;
    }
    // Draining runs the queued load to its end, so the list is in place when this returns. Tests
    // about the loading state call loadApps directly instead.
    void load() {
        model->loadApps();
        fixture.runner.drain();
    }

    // Declared before the model so that it is destroyed after it: the model is built on this
    // fixture's environment.
    ModelFixture fixture;
    std::unique_ptr<AppModel> model;
};

TEST(Apps, ALoadIsRefusedWhileOneRuns) {
    AppsModel a;
    const std::string big = a.makeApp("Big.app", 200'000);
    a.makeApp("Small.app", 10'000);
    a.model->loadApps();
    EXPECT_EQ(a.model->appsState(), AppModel::AppsState::loading);
    // The first load is still queued, so this call must add nothing: one pending job, not two.
    a.model->loadApps();
    EXPECT_EQ(a.fixture.runner.pending(), 1u);
    a.fixture.runner.drain();
    EXPECT_EQ(a.model->appsState(), AppModel::AppsState::loaded);
    ASSERT_EQ(a.model->apps().size(), 2u);
    EXPECT_EQ(a.model->selectedAppID(), big) << "the largest is chosen when none was";
}

TEST(Apps, AReloadKeepsTheSelectionWhileItsApplicationIsInstalled) {
    AppsModel a;
    a.makeApp("Big.app", 200'000);
    const std::string small = a.makeApp("Small.app", 10'000);
    a.load();
    // Small.app is not what the model would choose by itself, so finding it selected after the
    // reload shows that the selection was kept and not made anew.
    a.model->setSelectedAppID(small);
    a.load();
    EXPECT_EQ(a.model->selectedAppID(), small);
    // With its bundle gone the selection has nothing to refer to, and the next load falls back to
    // the largest application left.
    std::filesystem::remove_all(small);
    a.load();
    EXPECT_EQ(a.model->selectedAppID(), a.applications() + "/Big.app");
}

TEST(Apps, ShowAppSelectsTheResolvedBundleAndLoadsOnce) {
    AppsModel a;
    const std::string tool = a.makeApp("Tool.app", 10'000);
    // The link has another name and lies outside the Applications folder, so the selection can
    // match the bundle only if the path was resolved.
    std::filesystem::create_symlink(tool, a.fixture.folder / "Tool link.app");
    a.model->showApp(a.fixture.folder / "Tool link.app");
    EXPECT_EQ(a.model->tool(), AppModel::Tool::apps);
    // The expected path is made canonical too, since the fixture's own folder may be reached
    // through a link. The selection is already set here although the list is still loading.
    EXPECT_EQ(a.model->selectedAppID(), std::filesystem::canonical(tool).string());
    EXPECT_EQ(a.model->appsState(), AppModel::AppsState::loading);
    a.model->showApp(tool);
    EXPECT_EQ(a.fixture.runner.pending(), 1u) << "a load in progress is not started again";
}

// Builds a record without touching the disk. Fields other than the URL, name and leftovers keep
// their defaults, so a test that depends on the size or kind sets it afterwards.
InstalledApp app(const std::string& url, const std::string& name,
                 const std::vector<std::string>& leftovers = {}) {
    InstalledApp result;
    result.url = url;
    result.name = name;
    for (const std::string& leftover : leftovers) {
        result.leftovers.push_back(Leftover{.url = leftover});
    }
    return result;
}

TEST(Apps, AnUninstalledApplicationLeavesTheListAndTheTree) {
    AppsModel a;
    const std::string gone = a.applications() + "/Gone.app";
    const std::string cache = a.fixture.folder / "home/.cache/gone/blob";
    writeFile(cache, 50'000);
    writeFile(a.fixture.folder / "home/keep.txt", 10);
    a.model->startScan(a.fixture.folder / "home");
    a.fixture.runner.drain();
    FileNode* cacheNode = a.model->nodeForURL(cache);
    ASSERT_NE(cacheNode, nullptr);
    const std::int64_t before = a.model->root()->size();
    a.model->addToTray(*cacheNode, true);
    // No bundle is written for either record: the list is planted, and Gone.app is missing from
    // the disk just as after a real uninstall.
    ModelStates(*a.model).setApps(
        {app(gone, "Gone"), app(a.applications() + "/Other.app", "Other")});
    a.model->setSelectedAppID(gone);

    AppCatalog::Outcome outcome;
    // The banner counts in decimal units: 1,500,000 bytes read as 1.5 MB.
    outcome.freed = 1'500'000;
    outcome.moved = {gone, cache};
    // The outcome only reports the cache file as moved, so the test removes it to make the disk
    // agree.
    std::filesystem::remove(cache);
    a.model->appUninstalled(app(gone, "Gone"), outcome);

    ASSERT_EQ(a.model->apps().size(), 1u);
    EXPECT_EQ(a.model->apps()[0].name, "Other");
    EXPECT_EQ(a.model->selectedAppID(), a.applications() + "/Other.app");
    EXPECT_EQ(a.model->lastUninstall(),
              QString::fromUtf8("\u201cGone\u201d was uninstalled and 1.5 MB went to the Trash. "
                                "Empty the Trash to free the space for good."));
    EXPECT_EQ(a.model->nodeForURL(cache), nullptr);
    // The detached node is still read here, so it must outlive its removal from the tree.
    // Comparing with its own size rather than 50,000 keeps the check independent of how a scan
    // measures files.
    EXPECT_EQ(a.model->root()->size(), before - cacheNode->size());
    EXPECT_TRUE(a.model->tray().empty()) << "the tray loses the removed item";

    // With bytes erased for good the banner tells those.
    outcome.erased = 2'000'000;
    outcome.moved = {a.applications() + "/Other.app"};
    // The list is planted again because Gone left it above. The freed 1,500,000 bytes also stay in
    // the outcome, which shows that erased bytes take precedence in the banner.
    ModelStates(*a.model).setApps(
        {app(a.applications() + "/Other.app", "Other"), app(gone, "Gone")});
    a.model->setSelectedAppID(gone);
    a.model->appUninstalled(app(a.applications() + "/Other.app", "Other"), outcome);
    EXPECT_EQ(a.model->lastUninstall(),
              QString::fromUtf8("\u201cOther\u201d was uninstalled and you got back 2 MB."));
    EXPECT_EQ(a.model->selectedAppID(), gone) << "another application's leaving keeps it";
}

TEST(Apps, AFlatpakLeavesTheListOnceItsDeploymentIsGone) {
    AppsModel a;
    // flatpak leaves the app's emptied folder behind; its deployment in use is what counts.
    const std::string folder = a.fixture.folder / "flatpak/app/org.example.Tool";
    std::filesystem::create_directories(folder + "/x86_64/stable/abc/files");
    // Both links are relative and resolve from the folder they lie in: current leads to
    // x86_64/stable, and active there leads to abc, so current/active ends at x86_64/stable/abc.
    std::filesystem::create_directory_symlink("abc", folder + "/x86_64/stable/active");
    std::filesystem::create_directory_symlink("x86_64/stable", folder + "/current");
    InstalledApp tool = app(folder, "Tool");
    tool.kind = InstalledApp::Kind::userFlatpak;
    tool.size = 40'000'000;
    ModelStates(*a.model).setApps({tool});
    ModelStates(*a.model).setLastUninstall(QString("earlier"));

    AppCatalog::Outcome outcome;
    a.model->appUninstalled(tool, outcome);  // flatpak failed: still deployed
    EXPECT_EQ(a.model->apps().size(), 1u);
    EXPECT_EQ(a.model->lastUninstall(), QString("earlier"));

    // The application's folder and its current link remain, but the link now leads nowhere. The
    // outcome's moved list stays empty, so the record leaves because of what is on disk.
    std::filesystem::remove_all(folder + "/x86_64");
    outcome.freed = 1'500'000;
    a.model->appUninstalled(tool, outcome);
    EXPECT_TRUE(a.model->apps().empty());
    // Only the freed 1.5 MB is named; the application's own 40 MB is not claimed.
    EXPECT_EQ(
        a.model->lastUninstall(),
        QString::fromUtf8("\u201cTool\u201d was uninstalled and 1.5 MB it left behind went to "
                          "the Trash. Empty the Trash to free that space for good."));
}

// Deleted by hand, the application never reached the Trash: the banner claims nothing went
// there unless its leftovers did.
TEST(Apps, AnApplicationDeletedByHandSaysWhatCameBackAndWhatIsInTheTrash) {
    AppsModel a;
    const std::string gone = a.applications() + "/Gone.app";
    InstalledApp deleted = app(gone, "Gone");
    deleted.size = 4096;
    ModelStates(*a.model).setApps({deleted});
    AppCatalog::Outcome outcome;
    outcome.moved = {gone};
    outcome.appDeleted = true;
    // Nothing was freed into the Trash, so the amount comes from the record's size: 4096 bytes
    // read as 4 KB.
    a.model->appUninstalled(deleted, outcome);
    EXPECT_EQ(a.model->lastUninstall(),
              QString::fromUtf8("\u201cGone\u201d was uninstalled and you got back 4 KB."));

    // The first call took the record off the list, so it is planted again for the second case.
    // There the banner names the leftovers' 1.5 MB and leaves out the 4 KB.
    ModelStates(*a.model).setApps({deleted});
    outcome.freed = 1'500'000;
    a.model->appUninstalled(deleted, outcome);
    EXPECT_EQ(
        a.model->lastUninstall(),
        QString::fromUtf8("\u201cGone\u201d was uninstalled and 1.5 MB it left behind went to "
                          "the Trash. Empty the Trash to free that space for good."));
}

// Gone before the uninstall began, the app leaves the list, and the banner says so of it and
// claims only what it left behind.
TEST(Apps, AnApplicationGoneBeforehandLeavesTheListAndClaimsOnlyItsLeftovers) {
    AppsModel a;
    const std::string gone = a.applications() + "/Gone.app";
    InstalledApp deleted = app(gone, "Gone", {"/x/config"});
    deleted.size = 40'000'000;
    ModelStates(*a.model).setApps({deleted});
    AppCatalog::Outcome outcome;
    outcome.moved = {"/x/config"};
    outcome.freed = 1'500'000;
    // The moved list lacks the application's own path, so this flag is what tells of its absence.
    // Its 40 MB must not show up in the banner.
    outcome.appAlreadyGone = true;
    a.model->appUninstalled(deleted, outcome);
    EXPECT_TRUE(a.model->apps().empty());
    EXPECT_EQ(a.model->lastUninstall(),
              QString::fromUtf8("\u201cGone\u201d was already gone, and 1.5 MB it left behind "
                                "went to the Trash. Empty the Trash to free that space for good."));
}

TEST(Apps, LeftoversRemovedFromAnApplicationStillInstalledLeaveOnlyItsRecord) {
    AppsModel a;
    // A real bundle is needed here: it is still on disk after the call, so the application counts
    // as installed.
    const std::string tool = a.makeApp("Tool.app", 10'000);
    ModelStates(*a.model).setApps({app(tool, "Tool", {"/x/one", "/x/two", "/x/three"})});
    a.model->setSelectedAppID(tool);
    ModelStates(*a.model).setLastUninstall(QString("earlier"));
    AppCatalog::Outcome outcome;
    // The order differs from the record's, so leftovers have to be matched by path and not by
    // position.
    outcome.moved = {"/x/two", "/x/one"};
    // The spy and the cleared call list start after the setup, so both count only what
    // appUninstalled causes.
    QSignalSpy apps(a.model.get(), &AppModel::appsChanged);
    a.fixture.calls.clear();
    // The application passed in carries no leftovers; /x/three can only survive if the model edits
    // its own record.
    a.model->appUninstalled(app(tool, "Tool"), outcome);

    ASSERT_EQ(a.model->apps().size(), 1u);
    ASSERT_EQ(a.model->apps()[0].leftovers.size(), 1u);
    EXPECT_EQ(a.model->apps()[0].leftovers[0].url, "/x/three");
    EXPECT_EQ(apps.count(), 1);
    EXPECT_EQ(a.model->selectedAppID(), tool);
    EXPECT_EQ(a.model->lastUninstall(), QString("earlier"));
    EXPECT_EQ(a.fixture.calls, (std::vector<std::string>{"volumes"}))
        << "no node moved: only the volumes are refreshed";
}

}  // namespace
}  // namespace velmora
