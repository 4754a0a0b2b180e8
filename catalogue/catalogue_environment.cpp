#include "catalogue/catalogue_environment.hpp"

#include <unistd.h>

#include "platform/file_path.hpp"
#include "platform/user_account.hpp"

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

CatalogueEnvironment CatalogueEnvironment::current(std::optional<std::string> ownBundleID) {
    CatalogueEnvironment environment;
    environment.home = UserAccount::current().home;
    environment.ownBundleID = std::move(ownBundleID);
    environment.ownProcessID = ::getpid();
    environment.trash = TrashOwner::current();
    environment.codeSignature = systemCodeSignature();
    environment.lastUsedDates = systemLastUsedDates();
    environment.writeAccess = systemWriteAccess();
    environment.runningApplications = systemRunningApplications();
    return environment;
}

}  // namespace velmora
