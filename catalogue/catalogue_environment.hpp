#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/installed_app.hpp"
#include "platform/trash/trash.hpp"

namespace velmora {

// The services the catalogue asks about a bundle or a path. Implementations are stateless or
// internally synchronised: the listing calls them from many threads at once.

// What a bundle's code signature says. Linux has no such signature: the system implementation
// answers absent to both.
class CodeSignature {
  public:
    virtual ~CodeSignature() = default;
    // The signature's team identifier; absent when unsigned or unreadable.
    virtual std::optional<std::string> teamIdentifier(const std::string& bundle) const = 0;
    // The application-group entitlement as a list of strings; absent when the bundle has no
    // readable entitlement or the value has another form.
    virtual std::optional<std::vector<std::string>> applicationGroups(
        const std::string& bundle) const = 0;
};

// When an item was last opened. Linux keeps no such record: the system implementation answers
// absent.
class LastUsedDates {
  public:
    virtual ~LastUsedDates() = default;
    virtual std::optional<InstalledApp::Date> lastUsedDate(const std::string& path) const = 0;
};

// Whether the current user may change a folder. Injected because the tests run as root, where
// the real answers are always yes.
class WriteAccess {
  public:
    virtual ~WriteAccess() = default;
    // `access(path, W_OK)` succeeds.
    virtual bool isWritable(const std::string& path) const = 0;
    // The item's folder has the sticky bit and the user owns neither the folder nor the item,
    // so the item cannot be renamed out of it even though the folder is writable.
    virtual bool isHeldBySticky(const std::string& item) const = 0;
};

// A process that runs an application, as the apps screen offers to quit it.
struct RunningApplication {
    pid_t processIdentifier = 0;
    std::optional<std::string> bundleURL;  // innermost ".app" folder holding its executable
    std::optional<std::string> bundleIdentifier;
    std::string executable;  // the executable's path
};

// The running applications of the current user, in process-id order.
class RunningApplications {
  public:
    virtual ~RunningApplications() = default;
    virtual std::vector<RunningApplication> runningApplications() const = 0;
};

// The system implementations: no code signature, no last-used date, `access` and `lstat` for
// writing, `/proc/*/exe` for running applications.
std::shared_ptr<const CodeSignature> systemCodeSignature();
std::shared_ptr<const LastUsedDates> systemLastUsedDates();
std::shared_ptr<const WriteAccess> systemWriteAccess();
std::shared_ptr<const RunningApplications> systemRunningApplications();

// Everything the catalogue reads from outside its arguments: its places and its services. One
// value, copied freely, so tests point every place at a temporary folder and fake every service.
// The catalogue's operations (namespace `AppCatalog`) take it as their first argument. Paths are
// absolute and carry no trailing slash.
struct CatalogueEnvironment {
    std::string home;  // the account's home folder (from `UserAccount`)
    std::string systemApplicationsFolder = "/Applications";
    std::string systemLibraryFolder = "/Library";
    std::optional<std::string> ownBundleID;  // the program never lists its own bundle
    pid_t ownProcessID = 0;                  // nor counts itself as a running instance
    TrashOwner trash{};                      // whose Trash an uninstall moves items to
    detail::TrashCalls trashCalls{};         // the Trash's calls (tests change the disk midway)

    std::shared_ptr<const CodeSignature> codeSignature;
    std::shared_ptr<const LastUsedDates> lastUsedDates;
    std::shared_ptr<const WriteAccess> writeAccess;
    std::shared_ptr<const RunningApplications> runningApplications;

    // home + "/Applications".
    std::string userApplicationsFolder() const;
    // home + "/Library": the account's Library folder.
    std::string userLibraryFolder() const;

    // The real places and the system services, for the current user and this process.
    static CatalogueEnvironment current(std::optional<std::string> ownBundleID = std::nullopt);
};

}  // namespace velmora
