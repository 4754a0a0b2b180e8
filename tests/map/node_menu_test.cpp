/*
 * Checks the context menu offered for a node of the scanned tree, first as data and then as a live
 * QMenu. The NodeMenuItems tests pass tray and protection flags by hand to nodeMenuItems and
 * compare the kinds, order, separator and enabled state of the result. The NodeMenu tests put a
 * tree into the model, build menus against it and trigger entries by title, then look at the model
 * or the fake workspace for the effect. Steps within a test build on each other: tray, focus and
 * selection carry over from one menu to the next.
 */
#include "map/node_menu.hpp"

#include <gtest/gtest.h>

#include <QMenu>

#include "map_fixture.hpp"
#include "model/app_model.hpp"
#include "support/fake_workspace.hpp"

namespace velmora {
namespace {

using testing::FakeWorkspace;
using testing::MapModel;
using testing::MiB;
using testing::TreeBuilder;

using A = NodeMenuAction;

// The builder is gone once the constructor ends, so the raw node pointers are used alongside the
// shared tree, which has to stay in place as long as they do.
struct MenuTree {
    MenuTree() {
        TreeBuilder b("/home/ann", "ann");
        projects = b.folder(b.root(), "Projects");
        notes = b.file(projects, "notes & ideas.txt", 3 * MiB);
        // No pointer is kept, but the tray test needs this sibling: it is what remains when the
        // notes file is taken out of the trayed folder.
        b.file(projects, "plan.txt", 2 * MiB);
        FileNode* apps = b.folder(b.root(), "Applications");
        app = b.package(apps, "Editor.app");
        b.file(app, "Editor", 9 * MiB);
        // Built as a package like Editor.app, but the capital suffix keeps it from counting as an
        // application bundle, so it gets no uninstall entry.
        shouting = b.package(apps, "Tool.APP");
        b.file(shouting, "Tool", MiB);
        // A plain folder whose whole name is the suffix: it must be treated as a folder, with
        // openInMap and without uninstall.
        dotApp = b.folder(b.root(), ".app");
        b.file(dotApp, "x.txt", MiB);
        // Gives /home/ann/.local/share/Trash/files, a place whose contents the model classifies as
        // protected.
        FileNode* trash =
            b.folder(b.folder(b.folder(b.folder(b.root(), ".local"), "share"), "Trash"), "files");
        trashed = b.file(trash, "old.txt", MiB);
        tree = b.finish();
        root = tree->root();
    }
    std::shared_ptr<ScanTree> tree;
    FileNode* root = nullptr;
    FileNode* projects = nullptr;
    FileNode* notes = nullptr;
    FileNode* app = nullptr;
    FileNode* shouting = nullptr;
    FileNode* dotApp = nullptr;
    FileNode* trashed = nullptr;
};

// Reduces items to their kinds so that one comparison covers both content and order; separators
// and enabled state need their own checks.
std::vector<A> actions(const std::vector<NodeMenuItem>& items) {
    std::vector<A> kinds;
    for (const NodeMenuItem& item : items) {
        kinds.push_back(item.action);
    }
    return kinds;
}

TEST(NodeMenuItems, ItemsFollowTheNodeAndItsTrayState) {
    MenuTree t;
    struct Case {
        const char* name;
        FileNode* node;
        bool inTray;
        bool isProtected;
        std::vector<A> items;
    };
    const std::vector<Case> cases = {
        {"folder",
         t.projects,
         false,
         false,
         {A::openInMap, A::showInFolder, A::open, A::addToCleanup}},
        {"file", t.notes, false, false, {A::showInFolder, A::open, A::addToCleanup}},
        {"application bundle",
         t.app,
         false,
         false,
         {A::showInFolder, A::open, A::uninstall, A::addToCleanup}},
        {"package ending in capitals",
         t.shouting,
         false,
         false,
         {A::showInFolder, A::open, A::addToCleanup}},
        {"folder named .app",
         t.dotApp,
         false,
         false,
         {A::openInMap, A::showInFolder, A::open, A::addToCleanup}},
        {"protected", t.trashed, false, true, {A::showInFolder, A::open, A::explainProtection}},
        {"in the tray wins over protection",
         t.trashed,
         true,
         true,
         {A::showInFolder, A::open, A::removeFromCleanup}},
        {"bundle in the tray",
         t.app,
         true,
         false,
         {A::showInFolder, A::open, A::uninstall, A::removeFromCleanup}},
    };
    for (const Case& c : cases) {
        const std::vector<NodeMenuItem> items = nodeMenuItems(*c.node, c.inTray, c.isProtected);
        EXPECT_EQ(actions(items), c.items) << c.name;
        // One separator, right after "Open".
        for (std::size_t i = 0; i < items.size(); ++i) {
            // For the plain folder, open is at index 2, so only index 3 may carry the separator.
            // The i > 0 test comes first so that items[i - 1] is never read before the start.
            EXPECT_EQ(items[i].separatorBefore, i > 0 && items[i - 1].action == A::open)
                << c.name << " item " << i;
            EXPECT_TRUE(items[i].isEnabled) << c.name;
        }
    }
    // A file the map does not show (a search result elsewhere) can be shown there; a folder
    // opens there anyway, and the root has no folder to show it in.
    EXPECT_EQ(actions(nodeMenuItems(*t.notes, false, false, true)),
              (std::vector<A>{A::showInMap, A::showInFolder, A::open, A::addToCleanup}));
    EXPECT_EQ(actions(nodeMenuItems(*t.projects, false, false, true)).front(), A::openInMap);
    EXPECT_NE(actions(nodeMenuItems(*t.root, false, false, true)).front(), A::showInMap);
    EXPECT_TRUE(isApplicationBundle(*t.app));
    EXPECT_FALSE(isApplicationBundle(*t.shouting));
    EXPECT_FALSE(isApplicationBundle(*t.dotApp));
}

TEST(NodeMenuItems, TheRootCannotBeAddedButCanBeExplained) {
    MenuTree t;
    const std::vector<NodeMenuItem> plain = nodeMenuItems(*t.root, false, false);
    // Unprotected, the root keeps the add entry but disabled; with the protection flag the
    // explanation takes its place and is enabled.
    EXPECT_EQ(plain.back().action, A::addToCleanup);
    EXPECT_FALSE(plain.back().isEnabled);
    EXPECT_EQ(nodeMenuItems(*t.root, false, true).back().action, A::explainProtection);
    EXPECT_TRUE(nodeMenuItems(*t.root, false, true).back().isEnabled);
}

std::vector<QString> titles(const QMenu& menu) {
    std::vector<QString> texts;
    for (const QAction* action : menu.actions()) {
        texts.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

// Returns the first match, or null if no entry has the title. The "Show in Map" checks use that
// null as proof of absence; callers that trigger the result directly rely on the entry being
// there.
QAction* actionTitled(const QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions()) {
        if (action->text() == title) {
            return action;
        }
    }
    return nullptr;
}

TEST(NodeMenu, MenuReadsTheModelsTrayAndProtection) {
    MenuTree t;
    MapModel fixture;
    AppModel& model = fixture.model();
    fixture.show(t.tree);
    FakeWorkspace workspace;
    // The titles expected below depend on this: an unprotected file would end in "Add to Cleanup"
    // instead.
    ASSERT_TRUE(model.classify(*t.trashed).isProtected());

    // With a null parent no Qt object owns the menu, so the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(makeNodeMenu(fixture.parts(), *t.trashed, workspace, nullptr));
    EXPECT_EQ(titles(*menu),
              (std::vector<QString>{"Show in Folder", "Open", "-", "Why Can't I Delete This?"}));
    actionTitled(*menu, "Why Can't I Delete This?")->trigger();
    ASSERT_TRUE(model.protectedItem());
    EXPECT_EQ(model.protectedItem()->name, "old.txt");

    // A fresh menu is made after each change, because the entries must reflect the tray and focus
    // as they are now.
    menu.reset(makeNodeMenu(fixture.parts(), *t.projects, workspace, nullptr));
    actionTitled(*menu, "Add to Cleanup")->trigger();
    EXPECT_EQ(model.tray(), AppModel::NodeList{t.projects});

    // A file inside the trayed folder: taking it out leaves its sibling in the tray.
    menu.reset(makeNodeMenu(fixture.parts(), *t.notes, workspace, nullptr));
    // Only the folder is in the tray, yet the file inside it already counts as trayed.
    EXPECT_EQ(titles(*menu).back(), "Remove from Cleanup");
    actionTitled(*menu, "Remove from Cleanup")->trigger();
    // The count stays at one, but the entry changes: Projects is replaced by its remaining child,
    // plan.txt.
    ASSERT_EQ(model.tray().size(), 1U);
    EXPECT_EQ(model.tray().front()->name(), "plan.txt");

    menu.reset(makeNodeMenu(fixture.parts(), *t.projects, workspace, nullptr));
    actionTitled(*menu, "Open in Map")->trigger();
    EXPECT_EQ(model.tool(), AppModel::Tool::map);
    EXPECT_EQ(model.focus(), t.projects);

    // A name-search result in another folder: shown in the map, in its own folder, selected.
    MapTestAccess::focusOn(model.mapState(), t.dotApp);
    menu.reset(makeNodeMenu(fixture.parts(), *t.notes, workspace, nullptr));
    ASSERT_NE(actionTitled(*menu, "Show in Map"), nullptr);
    actionTitled(*menu, "Show in Map")->trigger();
    EXPECT_EQ(model.focus(), t.notes->parent());
    EXPECT_EQ(model.mapState().selected(), t.notes);
    menu.reset(makeNodeMenu(fixture.parts(), *t.notes, workspace, nullptr));
    EXPECT_EQ(actionTitled(*menu, "Show in Map"), nullptr) << "already in the map";
}

TEST(NodeMenu, RevealAndOpenHandTheRawPathToTheWorkspace) {
    TreeBuilder b("/home/ann", "ann");
    // The byte 0xFF is never valid UTF-8, so a path that went through QString and back would not
    // compare equal. The percent sign would likewise show up any URL encoding.
    FileNode* odd = b.file(b.root(), "50% off\xFF.txt", MiB);
    const auto tree = b.finish();
    MapModel fixture;
    fixture.show(tree);
    FakeWorkspace workspace;

    std::unique_ptr<QMenu> menu(makeNodeMenu(fixture.parts(), *odd, workspace, nullptr));
    actionTitled(*menu, "Show in Folder")->trigger();
    actionTitled(*menu, "Open")->trigger();
    ASSERT_EQ(workspace.revealed.size(), 1U);
    // Each reveal records a list of paths, whereas each open records a single path.
    EXPECT_EQ(workspace.revealed[0], std::vector<std::string>{"/home/ann/50% off\xFF.txt"});
    EXPECT_EQ(workspace.opened, std::vector<std::string>{"/home/ann/50% off\xFF.txt"});

    // Once the model holds another tree, an open menu of the old one does nothing.
    TreeBuilder other("/elsewhere", "elsewhere");
    // The local tree pointer still holds the old tree, so the menu has to notice that the model's
    // tree changed, not that its node is gone.
    fixture.show(other.finish());
    actionTitled(*menu, "Open")->trigger();
    EXPECT_EQ(workspace.opened.size(), 1U);
}

TEST(NodeMenu, ShownAsTheItemMenuOverItsHost) {
    MenuTree t;
    MapModel fixture;
    fixture.show(t.tree);
    NodeMenu itemMenu(fixture.parts(), std::make_shared<FakeWorkspace>());
    // Declared after itemMenu, so it is destroyed first, along with the menus parented to it.
    QWidget host;
    showItemMenu(&itemMenu, t.notes, &host, QPoint(10, 10));
    showItemMenu(&itemMenu, nullptr, &host, QPoint(10, 10));  // empty space has no menu
    const QList<QMenu*> menus = host.findChildren<QMenu*>();
    // Exactly one child menu shows both that the first call parented its menu to the host and that
    // the null node created none.
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(titles(*menus.front()).back(), "Add to Cleanup");
}

}  // namespace
}  // namespace velmora
