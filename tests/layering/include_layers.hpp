#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The layering of the source folders as ARCHITECTURE.md draws it, read back from its table so the
// picture and the code cannot drift apart.
namespace velmora::layering {

struct Layer {
    // folders, "engine/*" for every folder below engine/, or "*" for anything (the tests)
    std::set<std::string> mayInclude;
    bool usesQt = false;
};

struct LayerTable {
    std::map<std::string, Layer> layers;  // keyed by folder, "engine/tree", "kit", ...
    // The files that may include the model's face (`model/app_model.hpp`): exact paths, or
    // folders written with a trailing '/' for every file below them.
    std::set<std::string> modelBindings;
};

// The table between the "<!-- layers -->" and "<!-- /layers -->" markers: rows of
// `| folder | folders it may include, comma-separated, or — | yes or no |`, and the binding files
// between "<!-- bindings -->" and "<!-- /bindings -->": rows of `| file or folder/ | what it
// binds |`. Empty when either pair of markers or its rows are missing.
std::optional<LayerTable> parseLayerTable(std::string_view markdown);

// The folder of the table that holds a file, the longest that is a prefix of its path
// ("engine/tree/scanner.cpp" -> "engine/tree"); empty when no row holds it.
std::string layerOf(std::string_view relativePath, const LayerTable& table);

struct Violation {
    std::string file;
    std::size_t line = 0;
    std::string include;
    std::string reason;
};

// The includes of one file (its path relative to the source root, and its text) that its
// layer may not name: a folder outside its row, quoted or angled, a Qt header in a layer
// without Qt, a name that climbs with "..", or the model's face outside a binding file. A file
// in no row of the table is one violation.
std::vector<Violation> checkFile(std::string_view relativePath, std::string_view text,
                                 const LayerTable& table);

// Every C++ file (sources and headers, .h among them) below `sourceRoot`, build folders and hidden
// folders aside, so a folder the table does not name is reported rather than skipped.
std::vector<Violation> checkTree(const std::filesystem::path& sourceRoot, const LayerTable& table);

}  // namespace velmora::layering
