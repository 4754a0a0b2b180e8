/*
 * Derives the catalogue's folders from the places held in the environment value, and fills that
 * value for the running process. The folder methods build their path anew on each call and do not
 * check that it exists, so changing a base place moves the folders derived from it.
 */
#include "catalogue/catalogue_environment.hpp"

#include <unistd.h>

#include <cstdlib>

#include "platform/desktop_entry.hpp"
#include "platform/file_path.hpp"
#include "platform/user_account.hpp"
#include "platform/xdg_folders.hpp"

namespace velmora {
namespace {

std::string inHome(const std::string& home, const char* name) {
    return joinPath(home, name);
}

}  // namespace

std::string CatalogueEnvironment::userApplicationsFolder() const {
    return inHome(home, "Applications");
}

std::string CatalogueEnvironment::userLibraryFolder() const {
    return inHome(home, "Library");
}

// An empty configHome means not set and falls back to the folder under home; the cache, data and
// state folders follow the same rule.
std::string CatalogueEnvironment::configFolder() const {
    return configHome.empty() ? inHome(home, ".config") : configHome;
}

std::string CatalogueEnvironment::cacheFolder() const {
    return cacheHome.empty() ? inHome(home, ".cache") : cacheHome;
}

std::string CatalogueEnvironment::dataFolder() const {
    return dataHome.empty() ? inHome(home, ".local/share") : dataHome;
}

std::string CatalogueEnvironment::stateFolder() const {
    return stateHome.empty() ? inHome(home, ".local/state") : stateHome;
}

// Built on dataFolder, so a dataHome of /d gives /d/flatpak, while an empty one with home /home/u
// gives /home/u/.local/share/flatpak.
std::string CatalogueEnvironment::userFlatpakFolder() const {
    return joinPath(dataFolder(), "flatpak");
}

std::string CatalogueEnvironment::flatpakDataFolder() const {
    return inHome(home, ".var/app");
}

std::vector<std::string> CatalogueEnvironment::appImageFolders() const {
    return {userApplicationsFolder(), inHome(home, ".local/bin"), inHome(home, "bin"),
            systemAppImageFolder};
}

CatalogueEnvironment CatalogueEnvironment::current(std::optional<std::string> ownBundleID) {
    CatalogueEnvironment environment;
    environment.home = UserAccount::current().home;
    // The qualifier is needed: inside this member function a plain configHome would name the
    // field, not the free function.
    environment.configHome = velmora::configHome();
    environment.cacheHome = velmora::cacheHome();
    environment.dataHome = velmora::dataHome();
    // Reads environment.home, so home must be filled before this step.
    environment.stateHome =
        baseFolder(std::getenv("XDG_STATE_HOME"), environment.home, ".local/state");
    environment.locale = messagesLocale();
    environment.ownBundleID = std::move(ownBundleID);
    // An unset, empty or relative APPIMAGE leaves ownAppImage as it was.
    if (const char* appImage = std::getenv("APPIMAGE"); appImage != nullptr && *appImage == '/') {
        environment.ownAppImage = appImage;
    }
    environment.ownProcessID = ::getpid();
    environment.trash = TrashOwner::current();
    environment.codeSignature = systemCodeSignature();
    environment.lastUsedDates = systemLastUsedDates();
    environment.writeAccess = systemWriteAccess();
    environment.runningApplications = systemRunningApplications();
    return environment;
}

}  // namespace velmora
