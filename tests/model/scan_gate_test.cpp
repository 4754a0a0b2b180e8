/*
 * Checks which scan targets are held back for access, and the path comparison by whole components.
 */
#include "model/scan_gate.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(ScanGate, HoldsBackOnlyTheRootAndFoldersAboveTheHome) {
    struct Case {
        std::string target;
        bool held;
    };
    // /home/an and /home/anna share letters with /home/ann but are siblings, not folders above it;
    // trailing slashes and // change nothing.
    const std::vector<Case> cases = {
        {"/", true},          {"/home", true},       {"/home/", true},
        {"/home/ann", false}, {"/home/ann/", false}, {"/home/ann/Documents", false},
        {"/home/an", false},  {"/home/anna", false}, {"/srv", false},
        {"//", true},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(needsFullDiskAccess(testCase.target, "/home/ann"), testCase.held)
            << testCase.target;
    }
}

TEST(ScanGate, InsideComparesWholeComponents) {
    EXPECT_TRUE(isAtOrInside("/mnt/data/x", "/mnt/data"));
    // The folder counts as inside itself, with or without a trailing slash.
    EXPECT_TRUE(isAtOrInside("/mnt/data", "/mnt/data/"));
    EXPECT_FALSE(isAtOrInside("/mnt/data2/x", "/mnt/data"));
    EXPECT_TRUE(isAtOrInside("/anything", "/"));
}

}  // namespace
}  // namespace velmora
