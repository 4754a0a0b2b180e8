/*
 * Turns the desktop entries of a folder into plain facts, then matches those facts against an
 * application. Only the reading step opens entry files. The matching functions compare text, so a
 * path written differently or reached through a link does not match unless the caller passes that
 * spelling too.
 */
#include "catalogue/application_entries.hpp"

#include <algorithm>

#include "catalogue/catalogue_paths.hpp"
#include "platform/desktop_entry.hpp"
#include "platform/file_path.hpp"
#include "platform/standardized_path.hpp"

namespace velmora::detail {
namespace {

constexpr std::string_view entryExtension = ".desktop";

// The character after the prefix must be a slash: for /opt/App.app, /opt/App.app/run lies inside
// but /opt/App.application/run does not. The size test comes first and keeps that index within the
// text.
bool startsFileOrInside(std::string_view program, std::string_view path, bool inside) {
    if (program == path) {
        return true;
    }
    return inside && program.size() > path.size() && program.starts_with(path) &&
           program[path.size()] == '/';
}

}  // namespace

std::vector<DesktopEntryFacts> readEntryFolder(const std::string& folder, std::string_view locale) {
    std::vector<DesktopEntryFacts> entries;
    for (const std::string& name : folderEntries(folder, false)) {
        // A file named just ".desktop" is skipped too, so an id is never empty.
        if (name.size() <= entryExtension.size() || !name.ends_with(entryExtension)) {
            continue;
        }
        DesktopEntryFacts facts;
        facts.path = joinPath(folder, name);
        const std::optional<DesktopEntry> entry = DesktopEntry::readFile(facts.path);
        if (!entry) {
            continue;
        }
        facts.id = name.substr(0, name.size() - entryExtension.size());
        if (const auto exec = entry->string("Exec")) {
            // An Exec that cannot be split leaves the arguments empty but keeps the entry, which
            // can still match by TryExec or X-Flatpak.
            facts.arguments = execArguments(*exec).value_or(std::vector<std::string>{});
        }
        facts.tryExec = entry->string("TryExec");
        facts.flatpakID = entry->string("X-Flatpak");
        facts.icon = entry->string("Icon");
        facts.name = entry->localeString("Name", locale);
        facts.appImageName = entry->localeString("X-AppImage-Name", locale);
        facts.appImageVersion = entry->string("X-AppImage-Version");
        entries.push_back(std::move(facts));
    }
    return entries;
}

bool entryRunsFile(const DesktopEntryFacts& entry, std::string_view path, bool orInside) {
    return (!entry.arguments.empty() &&
            startsFileOrInside(entry.arguments.front(), path, orInside)) ||
           (entry.tryExec && startsFileOrInside(*entry.tryExec, path, orInside));
}

bool entryRunsFlatpak(const DesktopEntryFacts& entry, std::string_view id) {
    // When X-Flatpak is present it decides alone, even if the command names another id.
    if (entry.flatpakID) {
        return *entry.flatpakID == id;
    }
    const std::vector<std::string>& arguments = entry.arguments;
    if (arguments.size() < 3 || lastPathComponent(arguments.front()) != "flatpak") {
        return false;
    }
    // Options may stand between the words, so "/usr/bin/flatpak run --branch=stable
    // org.example.App" matches org.example.App; an id before "run" does not count.
    const auto run = std::find(arguments.begin() + 1, arguments.end(), "run");
    return run != arguments.end() && std::find(run + 1, arguments.end(), id) != arguments.end();
}

bool entryStartsApp(const DesktopEntryFacts& entry, const InstalledApp& app) {
    if (app.isFlatpak()) {
        return app.bundleID && entryRunsFlatpak(entry, *app.bundleID);
    }
    // A bundle's entry runs its executable inside it; an AppImage's runs the file itself.
    const bool inside = app.kind == InstalledApp::Kind::bundle;
    // The entry may name the link instead of the file, so both spellings are tried.
    return entryRunsFile(entry, app.url, inside) ||
           (app.link && entryRunsFile(entry, *app.link, inside));
}

}  // namespace velmora::detail
