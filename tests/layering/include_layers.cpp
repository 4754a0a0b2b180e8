/*
 * Reads the layer and binding tables out of a markdown text and holds #include lines to them.
 * parseLayerTable() turns the marked rows into a LayerTable that owns its strings; checkTree()
 * gathers the sources below a root and gives each text to checkFile(), which places the file with
 * layerOf() and applies the rules line by line in a fixed order. It works on text alone: no
 * include is resolved and no preprocessor condition evaluated, so a name counts as it is written.
 */
#include "tests/layering/include_layers.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace velmora::layering {
namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Keeps empty parts, so a row's cell count and a file's line numbers stay true; empty text gives
// one empty part. The parts are views into `text`, which must outlive them. For the last part
// `end` is npos, and substr() cuts the oversized count at the end of the text.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        parts.push_back(trimmed(text.substr(start, end - start)));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

bool allows(const Layer& layer, const std::string& target) {
    if (layer.mayInclude.contains("*") || layer.mayInclude.contains(target))
        return true;
    const auto slash = target.find('/');
    return slash != std::string::npos && layer.mayInclude.contains(target.substr(0, slash) + "/*");
}

// The quoted or angled name of an #include line, and whether it was angled.
std::optional<std::pair<std::string_view, bool>> includedName(std::string_view line) {
    // Blanks may stand on either side of the '#', so an indented "#  include" is still read. A
    // line commented out with // ends at the first test, as it does not start with '#'.
    line = trimmed(line);
    if (!line.starts_with('#'))
        return std::nullopt;
    line = trimmed(line.substr(1));
    if (!line.starts_with("include"))
        return std::nullopt;
    line = trimmed(line.substr(7));
    if (line.empty())
        return std::nullopt;
    const char close = line.front() == '<' ? '>' : line.front() == '"' ? '"' : '\0';
    if (close == '\0')
        return std::nullopt;
    const auto end = line.find(close, 1);
    if (end == std::string_view::npos)
        return std::nullopt;
    return std::pair{line.substr(1, end - 1), close == '>'};
}

bool isQtHeader(std::string_view name) {
    // The size check keeps name[1] in range, and the cast is needed because isupper() is undefined
    // for negative char values. Both QWidget and QtCore/QString match.
    return name.size() > 1 && name.front() == 'Q' &&
           (std::isupper(static_cast<unsigned char>(name[1])) != 0 || name.starts_with("Qt"));
}

// A name with a ".." component reaches whatever folder it likes whatever its first folder says.
bool climbs(std::string_view name) {
    for (std::string_view part : split(name, '/')) {
        if (part == "..")
            return true;
    }
    return false;
}

bool isModelBinding(std::string_view relativePath, const std::set<std::string>& bindings) {
    return std::any_of(bindings.begin(), bindings.end(), [&](const std::string& binding) {
        return binding.ends_with('/') ? relativePath.starts_with(binding) : relativePath == binding;
    });
}

constexpr std::string_view modelFace = "model/app_model.hpp";

bool isHidden(const std::filesystem::path& folder) {
    return folder.filename().string().starts_with('.');
}

// A CMake build folder, at the top of the source tree or one level below it (build/debug): its
// generated sources belong to no layer.
bool isBuildTree(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::exists(folder / "CMakeCache.txt", error))
        return true;
    for (std::filesystem::directory_iterator it(folder, error), last; !error && it != last;
         it.increment(error)) {
        if (it->is_directory() && std::filesystem::exists(it->path() / "CMakeCache.txt", error))
            return true;
    }
    return false;
}

}  // namespace

namespace {

// The cells of the table rows between `open` and `close`, each row split at '|'. Nothing when the
// markers are missing or out of order.
std::optional<std::vector<std::vector<std::string_view>>> tableRows(std::string_view markdown,
                                                                    std::string_view open,
                                                                    std::string_view close) {
    const auto begin = markdown.find(open);
    const auto end = markdown.find(close);
    if (begin == std::string_view::npos || end == std::string_view::npos || end < begin) {
        return std::nullopt;
    }
    std::vector<std::vector<std::string_view>> rows;
    for (std::string_view line : split(markdown.substr(begin, end - begin), '\n')) {
        if (!line.starts_with('|') || line.starts_with("|---") || line.starts_with("| folder") ||
            line.starts_with("| file")) {
            continue;
        }
        // Drops the outer bars before splitting, as they would add empty cells: "| kit | — | yes
        // |" becomes three cells. The cells are views into `markdown`.
        rows.push_back(split(line.substr(1, line.size() - (line.ends_with('|') ? 2 : 1)), '|'));
    }
    return rows;
}

}  // namespace

std::optional<LayerTable> parseLayerTable(std::string_view markdown) {
    const auto layerRows = tableRows(markdown, "<!-- layers -->", "<!-- /layers -->");
    const auto bindingRows = tableRows(markdown, "<!-- bindings -->", "<!-- /bindings -->");
    if (!layerRows || layerRows->empty() || !bindingRows || bindingRows->empty()) {
        return std::nullopt;
    }
    LayerTable table;
    for (const auto& cells : *layerRows) {
        // One row with the wrong number of cells rejects the whole document, rather than being
        // left out while the other rows still apply.
        if (cells.size() != 3)
            return std::nullopt;
        const std::string folder{trimmed(cells[0])};
        Layer layer;
        if (cells[1] != "—") {
            for (std::string_view name : split(cells[1], ','))
                layer.mayInclude.emplace(name);
        }
        layer.usesQt = cells[2] == "yes";
        table.layers.emplace(folder, std::move(layer));
    }
    for (const auto& cells : *bindingRows) {
        if (cells.size() != 2)
            return std::nullopt;
        // Written as code in the document: `shell/model_commands.cpp`.
        std::string_view file = cells[0];
        if (file.size() > 1 && file.front() == '`' && file.back() == '`')
            file = file.substr(1, file.size() - 2);
        table.modelBindings.emplace(file);
    }
    return table;
}

std::string layerOf(std::string_view relativePath, const LayerTable& table) {
    std::string best;
    for (const auto& [folder, layer] : table.layers) {
        // The character after the folder must be '/', so "kit" does not claim kitchen/x.cpp, and
        // the size check keeps that index in range. With both "engine" and "engine/tree" in the
        // table, the longer one wins whatever the map's order.
        if (relativePath.starts_with(folder) && relativePath.size() > folder.size() &&
            relativePath[folder.size()] == '/' && folder.size() > best.size()) {
            best = folder;
        }
    }
    return best;
}

// A line yields at most one violation, as each check that reports moves on to the next line; the
// order of the checks therefore decides which reason is given.
std::vector<Violation> checkFile(std::string_view relativePath, std::string_view text,
                                 const LayerTable& table) {
    std::vector<Violation> found;
    const std::string own = layerOf(relativePath, table);
    if (own.empty()) {
        found.push_back({std::string(relativePath), 0, {}, "in no row of the layer table"});
        return found;
    }
    const Layer& layer = table.layers.at(own);
    std::size_t number = 0;
    for (std::string_view line : split(text, '\n')) {
        ++number;
        const auto included = includedName(line);
        if (!included)
            continue;
        const auto [name, angled] = *included;
        // This check and the next come before the "*" exemption, so they hold for the tests too.
        // Climbing must also be caught before layerOf(), which would place map/../screens/y.hpp in
        // map.
        if (climbs(name)) {
            found.push_back({std::string(relativePath), number, std::string(name),
                             "climbs out of its folder with \"..\""});
            continue;
        }
        if (name == modelFace && !isModelBinding(relativePath, table.modelBindings)) {
            found.push_back({std::string(relativePath), number, std::string(name),
                             "includes the model's face outside a binding file"});
            continue;
        }
        if (layer.mayInclude.contains("*"))
            continue;
        // Has to come before angled names without a layer are passed as library headers, or
        // <QString> would go through there.
        if (angled && !layer.usesQt && isQtHeader(name)) {
            found.push_back(
                {std::string(relativePath), number, std::string(name), own + " uses no Qt"});
            continue;
        }
        // An angled name is a system or library header unless it starts with one of our folders;
        // the compiler finds ours either way, so both spellings are held to the row.
        const std::string target = layerOf(name, table);
        if (angled && target.empty())
            continue;
        if (name.find('/') == std::string_view::npos)
            continue;  // a neighbour in its own folder
        // A row need not list its own folder: map/x.cpp may include map/y.hpp, although allows()
        // would refuse it.
        if (target == own)
            continue;
        if (target.empty()) {
            found.push_back({std::string(relativePath), number, std::string(name),
                             "names a folder outside the layer table"});
        } else if (!allows(layer, target)) {
            found.push_back({std::string(relativePath), number, std::string(name),
                             own + " may not include " + target});
        }
    }
    return found;
}

std::vector<Violation> checkTree(const std::filesystem::path& sourceRoot, const LayerTable& table) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(sourceRoot, error), last;
         !error && it != last; it.increment(error)) {
        if (it->is_directory() && (isHidden(it->path()) || isBuildTree(it->path()))) {
            // Without this call the iterator would descend into the folder on its next increment.
            // The root itself is not tested, only what lies below it, so the source tree may sit
            // in a folder with a hidden name.
            it.disable_recursion_pending();
            continue;
        }
        const auto extension = it->path().extension();
        if (it->is_regular_file() &&
            (extension == ".cpp" || extension == ".hpp" || extension == ".h"))
            files.push_back(it->path());
    }
    // Directory order is unspecified; sorting keeps the report in the same order from run to run.
    std::sort(files.begin(), files.end());
    std::vector<Violation> found;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // layerOf() compares from the first character and expects '/' as separator, hence the path
        // relative to the root in its generic form, such as map/x.cpp.
        auto ofFile =
            checkFile(file.lexically_relative(sourceRoot).generic_string(), text.str(), table);
        found.insert(found.end(), ofFile.begin(), ofFile.end());
    }
    return found;
}

}  // namespace velmora::layering
