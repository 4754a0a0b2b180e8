/*
 * Turns an application identifier into a display name by building one path per applications
 * folder, in order, and parsing the first desktop entry found there. Lookups only read the folder
 * list, so calls from several threads share no changing state.
 */
#include "platform/application_lookup.hpp"

#include <utility>

#include "platform/atomic_file.hpp"
#include "platform/desktop_entry.hpp"

namespace velmora {

DesktopEntryLookup::DesktopEntryLookup(std::vector<std::string> applicationFolders)
    : folders_(std::move(applicationFolders)) {}

DesktopEntryLookup DesktopEntryLookup::fromDataFolders(const std::string& dataHome,
                                                       const std::vector<std::string>& dataDirs) {
    std::vector<std::string> folders;
    // The user's own folder goes first, so an entry there wins over one with the same identifier
    // in the shared data folders.
    folders.push_back(dataHome + "/applications");
    for (const auto& dir : dataDirs) {
        folders.push_back(dir + "/applications");
    }
    return DesktopEntryLookup(std::move(folders));
}

std::optional<std::string> DesktopEntryLookup::applicationName(std::string_view identifier) const {
    // The identifier becomes part of a path. A slash would lead into another folder, and a NUL
    // byte would end the path at the system call, before ".desktop".
    if (identifier.empty() || identifier.find('/') != std::string_view::npos ||
        identifier.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    for (const auto& folder : folders_) {
        std::string path = folder;
        path.push_back('/');
        path.append(identifier);
        path.append(".desktop");
        // Entries are often links into other packages.
        const StoreRead found = readBoundedFile(path, DesktopEntry::maxFileBytes, LastLink::follow);
        if (found.state == StoreRead::State::missing) {
            continue;
        }
        // The first entry with this identifier shadows the ones in later folders, even one that
        // cannot be read.
        return found.state == StoreRead::State::read ? nameFromDesktopEntry(found.text)
                                                     : std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> DesktopEntryLookup::nameFromDesktopEntry(std::string_view text) {
    const std::optional<DesktopEntry> entry = DesktopEntry::parse(text);
    if (!entry || entry->boolean("Hidden") == true) {
        return std::nullopt;
    }
    std::optional<std::string> name = entry->string("Name");
    // An empty name counts as none, so callers need not check for a blank result.
    if (!name || name->empty()) {
        return std::nullopt;
    }
    return name;
}

}  // namespace velmora
