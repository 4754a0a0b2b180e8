/*
 * Checks how `nodeAtPath` finds the node for a path in a scanned tree, and that it gives nullptr
 * when there is none. One tree has an ordinary folder as its root, the other the whole disk.
 */
#include "model/node_lookup.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/rooted_tree.hpp"

namespace velmora {
namespace {

using testing::RootedTree;

TEST(NodeLookup, FollowsExactNamesFromTheRoot) {
    RootedTree tree("/home/ann/scan");
    FileNode* docs = tree.folder("Docs");
    FileNode* report = tree.file("Docs/Report.pdf", 10);
    // Differs from the file above only in case, so a lookup that ignored case could return the
    // wrong one.
    tree.file("Docs/report.pdf", 10);
    tree.package("Tool.app");
    FileNode* inPackage = tree.file("Tool.app/Contents/Info.plist", 1);
    auto owner = tree.finish();
    FileNode* root = tree.root();

    struct Case {
        const char* path;
        const FileNode* expected;
    };
    // Doubled or final slashes, "." and ".." do not matter. "/home/ann/scanner" must not pass as
    // lying inside "/home/ann/scan", though its text begins the same way.
    const std::vector<Case> cases = {
        {"/home/ann/scan", root},
        {"/home/ann/scan/", root},
        {"/home/ann/scan/Docs", docs},
        {"/home/ann/scan/Docs/", docs},
        {"/home/ann/scan/Docs/Report.pdf", report},
        {"/home/ann/scan//Docs/./Report.pdf", report},
        {"/home/ann/scan/Docs/../Docs/Report.pdf", report},
        {"/home/ann/scan/Docs/REPORT.PDF", nullptr},
        {"/home/ann/scan/Docs/Report", nullptr},
        {"/home/ann/scan/Tool.app/Contents/Info.plist", inPackage},
        {"/home/ann/scanner/Docs", nullptr},
        {"/home/ann", nullptr},
        {"/elsewhere/file", nullptr},
        {"home/ann/scan/Docs", nullptr},
        {"", nullptr},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(nodeAtPath(root, test.path), test.expected) << test.path;
    }
    EXPECT_EQ(nodeAtPath(nullptr, "/home/ann/scan"), nullptr);
}

TEST(NodeLookup, AScanOfTheWholeDiskStartsAtSlash) {
    // This root is itself a slash, so in "/etc" the name follows at once, with no further
    // separator as in "/home/ann/scan/Docs".
    RootedTree tree("/");
    FileNode* etc = tree.folder("etc");
    auto owner = tree.finish();
    EXPECT_EQ(nodeAtPath(tree.root(), "/"), tree.root());
    EXPECT_EQ(nodeAtPath(tree.root(), "/etc"), etc);
    EXPECT_EQ(nodeAtPath(tree.root(), "/usr"), nullptr);
}

}  // namespace
}  // namespace velmora
