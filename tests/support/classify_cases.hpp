#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/classifier/app_name_cache.hpp"
#include "engine/classifier/insight.hpp"
#include "support/fake_application_lookup.hpp"
#include "support/path_tree.hpp"

namespace velmora::testing {

// One row of a classification table: a path in the rules' layout (a trailing "/" makes it a
// folder), the other paths that must exist around it, and the answer expected.
struct ClassifyCase {
    std::string_view path;
    StorageCategory category;
    Insight::Verdict verdict;
    std::string_view title;
    bool coversContents;
    std::vector<std::string_view> alsoOnDisk = {};
};

// The applications the rule tests treat as installed.
inline std::shared_ptr<FakeApplicationLookup> installedApplications() {
    return std::make_shared<FakeApplicationLookup>(std::map<std::string, std::string, std::less<>>{
        {"com.acme.installed", "Acme Studio"},
    });
}

// Classifies the case's node in a tree made of its paths.
inline Insight classifyCase(const ClassifyCase& row, AppNameCache& names) {
    std::vector<std::string_view> paths = row.alsoOnDisk;
    paths.push_back(row.path);
    const PathTree tree(paths);
    const FileNode* node = tree.node(row.path);
    EXPECT_NE(node, nullptr);
    std::vector<std::string_view> components;
    splitPath(row.path, components);
    return Insight::classify(components, *node, names);
}

inline void expectClassified(const std::vector<ClassifyCase>& rows) {
    AppNameCache names(installedApplications());
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.path));
        const Insight insight = classifyCase(row, names);
        EXPECT_EQ(insight.category, row.category);
        EXPECT_EQ(insight.verdict, row.verdict);
        EXPECT_EQ(shownText(insight.title), row.title);
        EXPECT_EQ(insight.coversContents, row.coversContents);
        EXPECT_FALSE(shownText(insight.explanation).empty());
        EXPECT_FALSE(shownText(insight.impact).empty());
    }
}

}  // namespace velmora::testing
