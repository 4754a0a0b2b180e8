/*
 * Holds the real source tree to the layer table in ARCHITECTURE.md, and tests the checker itself
 * on small made-up input. The first two tests read the document through architectureTable(), so a
 * changed row there changes what they accept. The others work on literal text alone: a fixture
 * table, file contents passed as strings, or a small tree written to the temporary folder.
 */
#include "tests/layering/include_layers.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace velmora::layering {
namespace {

const std::filesystem::path sourceRoot{VELMORA_SOURCE_DIR};

// A missing document reads as empty text, so it ends in the same failure as a malformed one.
// ADD_FAILURE is used because the fatal ASSERT macros need a function returning void; the empty
// table returned then is for the caller to check.
LayerTable architectureTable() {
    std::ifstream in(sourceRoot / "ARCHITECTURE.md", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const auto table = parseLayerTable(text.str());
    if (!table)
        ADD_FAILURE() << "ARCHITECTURE.md has no readable layer table";
    return table.value_or(LayerTable{});
}

std::string described(const std::vector<Violation>& violations) {
    std::string text;
    for (const Violation& v : violations) {
        text += v.file + ":" + std::to_string(v.line) + " " + v.include + ": " + v.reason + "\n";
    }
    return text;
}

TEST(IncludeLayering, EveryFolderIncludesOnlyWhatItsRowAllows) {
    const LayerTable table = architectureTable();
    // Stops here on an unreadable table, since against an empty one checkTree() would report every
    // source file as being in no row.
    ASSERT_FALSE(table.layers.empty());
    const auto violations = checkTree(sourceRoot, table);
    EXPECT_TRUE(violations.empty()) << described(violations);
}

// Looks up exact keys, because the tree check alone could pass with a coarser table: a single row
// "engine" would still hold engine/tree/scanner.cpp.
TEST(IncludeLayering, TheTableNamesTheFoldersThatHoldCode) {
    const LayerTable table = architectureTable();
    for (const char* folder : {"platform", "engine/tree", "catalogue", "model", "kit", "map",
                               "screens", "uninstaller", "onboarding", "shell", "widget"}) {
        EXPECT_TRUE(table.layers.contains(folder)) << folder;
    }
}

// Dereferenced without a check, so the text must keep both marker pairs, three cells in each layer
// row and two in each binding row. The tests below rely on tools having no row, on tests having
// "*", and on bindings in both forms, a folder with a trailing slash and a file in backticks.
const LayerTable fixture = *parseLayerTable(R"(
<!-- layers -->
| folder | may include | Qt |
|---|---|---|
| platform | — | no |
| engine/tree | platform | no |
| engine/system | platform | no |
| kit | engine/*, platform | yes |
| map | kit, model, platform | yes |
| screens | kit | yes |
| model | engine/*, platform | yes |
| tests | * | yes |
<!-- /layers -->
<!-- bindings -->
| file | binds |
|---|---|
| model/ | the model itself |
| `map/map_binding.cpp` | the map |
<!-- /bindings -->
)");

TEST(IncludeLayering, ReportsWhatItsRowDoesNotAllow) {
    struct Case {
        const char* file;
        const char* text;
        std::size_t violations;
    };
    const Case cases[] = {
        {"map/item_list_view.cpp", "#include \"screens/overview_presenter.hpp\"\n", 1},  // sideways
        {"map/item_list_view.cpp", "#include <screens/overview_presenter.hpp>\n", 1},    // angled
        {"map/item_list_view.cpp", "#include <QtCore/QString>\n#include <nlohmann/json.hpp>\n",
         0},                                                            // libraries
        {"engine/tree/scanner.cpp", "#include <QtCore/QString>\n", 1},  // Qt below
        {"tests/map/x_test.cpp", "#include \"support/fixture.hpp\"\n#include \"map/y.hpp\"\n", 0},
        {"kit/theme.cpp", "#include \"map/map_view.hpp\"\n", 1},                         // upwards
        {"engine/tree/scanner.cpp", "#include <QString>\n", 1},                          // Qt below
        {"engine/tree/scanner.cpp", "#include \"engine/system/volume_info.hpp\"\n", 1},  // sibling
        {"engine/tree/scanner.cpp", "#include \"tools/other.hpp\"\n", 1},                // no row
        {"tools/x.cpp", "#include <vector>\n", 1},                                       // no row
        {"map/item_list_view.cpp",
         "  #  include \"kit/theme.hpp\"\n#include <QWidget>\n#include \"item_list_view.hpp\"\n",
         0},
        {"kit/theme.cpp", "#include \"engine/tree/file_node.hpp\"\n", 0},  // "engine/*"
        {"map/x.cpp", "// #include \"screens/y.hpp\"\n", 0},               // a comment
        {"map/x.cpp", "#include \"map/../screens/y.hpp\"\n", 1},           // climbs sideways
        {"map/x.cpp", "#include \"../kit/theme.hpp\"\n", 1},               // climbs at all
        {"tests/x.cpp", "#include \"tests/../screens/y.hpp\"\n", 1},       // even where all goes
        {"map/x.cpp", "#include \"kit/..theme.hpp\"\n", 0},                // only a whole ".."
        {"map/map_binding.cpp", "#include \"model/app_model.hpp\"\n", 0},  // a binding file
        {"model/scan_state.cpp", "#include \"model/app_model.hpp\"\n",
         0},                                                            // below a binding folder
        {"map/map_view.cpp", "#include \"model/app_model.hpp\"\n", 1},  // not a binding
        {"map/map_view.h", "#include <model/app_model.hpp>\n", 1},      // angled, a .h file
        {"tests/x_test.cpp", "#include \"model/app_model.hpp\"\n", 1},  // even where all goes
        {"map/map_view.cpp", "#include \"model/map_state.hpp\"\n", 0},  // a part is no face
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkFile(c.file, c.text, fixture).size(), c.violations)
            << c.file << ": " << c.text;
    }
}

TEST(IncludeLayering, NamesTheLineAndTheReason) {
    const auto found =
        checkFile("map/x.cpp", "#include <vector>\n\n#include \"screens/y.hpp\"\n", fixture);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].line, 3U);
    EXPECT_EQ(found[0].include, "screens/y.hpp");
    EXPECT_EQ(found[0].reason, "map may not include screens");
}

TEST(IncludeLayering, ReadsEveryFolderButBuildAndHiddenOnes) {
    const auto root =
        std::filesystem::temp_directory_path() / ("velmora-layering-" + std::to_string(::getpid()));
    // Folders are created first because ofstream makes none. The stream is a temporary, so the
    // file is flushed and closed before the call returns.
    const auto write = [&](const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    };
    write("kit/theme.cpp", "#include <vector>\n");
    write("tools/x.cpp", "#include <vector>\n");
    write("map/old_style.h", "#include \"screens/y.hpp\"\n");
    // The presence of this file marks the build folder; its content is not read. It lies one level
    // down, yet all of build is passed over, moc_x.cpp included.
    write("build/debug/CMakeCache.txt", "");
    write("build/debug/gen/moc_x.cpp", "#include \"screens/y.hpp\"\n");
    write(".cache/y.cpp", "#include \"screens/y.hpp\"\n");
    const auto violations = checkTree(root, fixture);
    // Removed before the assertions, because a failing ASSERT_EQ returns from the test at once and
    // would leave the folder behind.
    std::filesystem::remove_all(root);
    ASSERT_EQ(violations.size(), 2U) << described(violations);
    EXPECT_EQ(violations[0].file, "map/old_style.h");
    EXPECT_EQ(violations[0].reason, "map may not include screens");
    EXPECT_EQ(violations[1].file, "tools/x.cpp");
    EXPECT_EQ(violations[1].reason, "in no row of the layer table");
}

TEST(IncludeLayering, ATableWithoutMarkersOrRowsIsNoTable) {
    EXPECT_FALSE(parseLayerTable("| folder | may include | Qt |\n| kit | — | yes |\n"));
    EXPECT_FALSE(parseLayerTable("<!-- layers -->\n<!-- /layers -->\n"));
    EXPECT_FALSE(parseLayerTable("<!-- layers -->\n| kit | — |\n<!-- /layers -->\n"));
    // The layers without the binding files leave the model's face open to every folder.
    EXPECT_FALSE(parseLayerTable("<!-- layers -->\n| kit | — | yes |\n<!-- /layers -->\n"));
}

}  // namespace
}  // namespace velmora::layering
