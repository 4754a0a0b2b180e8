/*
 * Works out the per-user and shared folders from environment variables, the account's home and the
 * user-dirs.dirs file. The functions without parameters read the environment and pass the value to
 * baseFolder or dataDirsFrom, which hold the rules. userFolder reads the file line by line through
 * folderLine and falls back to a default under the home. Nothing is cached, so a later call sees a
 * changed environment or file.
 */
#include "platform/xdg_folders.hpp"

#include "platform/standardized_path.hpp"

#include <cstdlib>
#include <optional>

#include "platform/atomic_file.hpp"
#include "platform/file_path.hpp"
#include "platform/user_account.hpp"

namespace velmora {
namespace {

// The value of an `XDG_<NAME>_DIR="..."` line for `key` ("XDG_VIDEOS_DIR="): "$HOME" alone or
// followed by "/...", or an absolute path; a backslash escapes the next character. Nothing for
// any other form.
std::optional<std::string> folderLine(std::string_view line, std::string_view key,
                                      std::string_view home) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    if (!line.starts_with(key)) {
        return std::nullopt;
    }
    line.remove_prefix(key.size());
    // The shortest value is an opening and a closing quote.
    if (line.size() < 2 || line.front() != '"') {
        return std::nullopt;
    }
    line.remove_prefix(1);
    std::string value;
    bool closed = false;
    for (std::size_t i = 0; i < line.size() && !closed; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            // Taking the next character here keeps an escaped quote from ending the value. A
            // backslash at the very end of the line is stored like any other character, and the
            // line then fails as unclosed.
            value.push_back(line[++i]);
        } else if (line[i] == '"') {
            closed = true;
        } else {
            value.push_back(line[i]);
        }
    }
    // Text after the closing quote was never looked at and does not make the line invalid.
    if (!closed) {
        return std::nullopt;
    }
    if (value == "$HOME" || value.starts_with("$HOME/")) {
        // Cuts the five characters of "$HOME": with the home "/home/u", "$HOME/Films" becomes
        // "/home/u/Films". A value such as "$HOMES" matches neither form and is refused.
        return standardizedPath(std::string(home) + value.substr(5));
    }
    if (value.starts_with("/")) {
        return standardizedPath(value);
    }
    return std::nullopt;
}

}  // namespace

std::string baseFolder(const char* value, std::string_view home, std::string_view fallback) {
    std::string folder;
    // A variable set to the empty string fails this test as well and gives the fallback, just as
    // an unset one does.
    if (value != nullptr && value[0] == '/') {
        folder = value;
    } else {
        folder = joinPath(home, fallback);
    }
    return standardizedPath(folder);
}

std::string configHome() {
    return baseFolder(std::getenv("XDG_CONFIG_HOME"), UserAccount::current().home, ".config");
}

std::string dataHome() {
    return baseFolder(std::getenv("XDG_DATA_HOME"), UserAccount::current().home, ".local/share");
}

std::vector<std::string> dataDirsFrom(const char* value) {
    std::vector<std::string> folders;
    std::string_view rest = value != nullptr ? value : "";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        // Without a colon the length is npos, so the entry is the whole rest. From "/a::b:/c" the
        // empty and the relative entry are dropped, leaving "/a" and "/c".
        const std::string_view entry = rest.substr(0, colon);
        if (entry.starts_with("/")) {
            folders.push_back(standardizedPath(std::string(entry)));
        }
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    // Also reached when the variable is set but holds no absolute entry.
    if (folders.empty()) {
        folders = {"/usr/local/share", "/usr/share"};
    }
    return folders;
}

std::vector<std::string> dataDirs() {
    return dataDirsFrom(std::getenv("XDG_DATA_DIRS"));
}

std::string userFolder(std::string_view configHome, std::string_view home, std::string_view name,
                       std::string_view fallback) {
    // A null value makes baseFolder take its fallback branch.
    std::string defaultFolder = baseFolder(nullptr, home, fallback);
    const auto text =
        readSmallFile(std::string(configHome) + "/user-dirs.dirs", std::size_t{64} * 1024);
    if (!text) {
        return defaultFolder;
    }
    // The "=" belongs to the key, so a line with a blank before it does not match.
    const std::string key = "XDG_" + std::string(name) + "_DIR=";
    std::optional<std::string> found;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const auto newline = rest.find('\n');
        // Read as the shell would source it: a later assignment wins.
        if (auto value = folderLine(rest.substr(0, newline), key, home)) {
            // Only a line that folderLine accepts replaces the value; a malformed later one leaves
            // the earlier result in place.
            found = std::move(value);
        }
        rest = newline == std::string_view::npos ? std::string_view{} : rest.substr(newline + 1);
    }
    // Values from folderLine are already standardized, so the home must be too, or a mere
    // difference in spelling would hide the match.
    if (!found || *found == standardizedPath(std::string(home))) {
        return defaultFolder;
    }
    return *found;
}

std::string videosFolder(std::string_view configHome, std::string_view home) {
    return userFolder(configHome, home, "VIDEOS", "Videos");
}

std::string cacheHome() {
    return baseFolder(std::getenv("XDG_CACHE_HOME"), UserAccount::current().home, ".cache");
}

}  // namespace velmora
