#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_environment.hpp"

namespace velmora {

// Where an uninstall takes items from: inside the two application folders and the folders that
// hold AppImages, inside the Library folders the leftover search lists (the account's own and the
// system's, launch-job folders included) and its Linux folders (the XDG folders, the Flatpak
// apps' data, the system's autostart entries), and the developer tools' known folders themselves.
// The elevated trash helper moves nothing else, so one administrator password can never reach
// another account's files or the rest of the system.
struct UninstallPlaces {
    std::vector<std::string> folders;  // an item strictly inside one of these qualifies
    std::vector<std::string> items;    // these paths themselves qualify

    // The places for the account whose home `environment` names.
    static UninstallPlaces of(const CatalogueEnvironment& environment);

    // Whether `path` qualifies. Compared as text, component by component, so it must be
    // normalised and absolute (anything else answers false) and free of links (which the
    // caller checks on the disk).
    bool holds(std::string_view path) const;
};

}  // namespace velmora
