/*
 * Builds a small disk tree of application bundles in a temporary folder, together with a
 * CatalogueEnvironment whose paths point into that tree and whose services are in-memory fakes.
 * Property lists go from a key-value map through encodePlist to Info.plist, which makeBundle
 * writes beside an executable of the wanted size. The folder paths are plain strings: a folder
 * exists on disk only once a test or a make function has created it. The fixture and the
 * environments it returns share the same four fakes, so a test sets an answer by changing a fake's
 * public container.
 */
#pragma once

#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "catalogue/catalogue_environment.hpp"
#include "support/files.hpp"
#include "support/temporary_folder.hpp"

namespace velmora::testing {

using PlistValue = std::variant<std::string, std::int64_t, std::vector<std::string>>;
using PlistDictionary = std::map<std::string, PlistValue>;
enum class PlistFormat { xml, binary };

inline std::string encodePlist(const PlistDictionary& dictionary, PlistFormat format) {
    plist_t root = plist_new_dict();
    for (const auto& [key, value] : dictionary) {
        plist_t node = nullptr;
        if (const auto* text = std::get_if<std::string>(&value)) {
            node = plist_new_string(text->c_str());
        } else if (const auto* number = std::get_if<std::int64_t>(&value)) {
            node = plist_new_uint(static_cast<std::uint64_t>(*number));
        } else {
            // The variant holds one of three types, so what is left here is the list. An empty
            // list still gives an empty array under its key.
            node = plist_new_array();
            for (const std::string& item : std::get<std::vector<std::string>>(value)) {
                plist_array_append_item(node, plist_new_string(item.c_str()));
            }
        }
        // The dictionary takes over the node, so the one plist_free of the root frees the whole
        // tree. Freeing the node here too would free it twice.
        plist_dict_set_item(root, key.c_str(), node);
    }
    char* bytes = nullptr;
    std::uint32_t length = 0;
    if (format == PlistFormat::xml) {
        plist_to_xml(root, &bytes, &length);
    } else {
        plist_to_bin(root, &bytes, &length);
    }
    // The length is needed because the binary form can hold zero bytes, where a string built from
    // the pointer alone would end early.
    std::string result(bytes, length);
    std::free(bytes);
    plist_free(root);
    return result;
}

// A file whose allocated size is about `bytes` (written, not sparse).
inline void writeSizedFile(const std::string& path, std::size_t bytes) {
    writeFile(path, std::string(bytes, 'x'));
}

// Looks at the entry itself and does not follow a link, so a dangling link counts as existing. A
// failed lookup gives false instead of throwing.
inline bool itemExistsForTest(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

inline void makeFolder(const std::string& path) {
    std::filesystem::create_directories(path);
}

// The target is stored as given and need not exist, so this can make dangling links. It throws
// when something already stands at `path`.
inline void makeLink(const std::string& target, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::create_symlink(target, path);
}

// Code signatures by bundle path.
class FakeCodeSignature final : public CodeSignature {
  public:
    // Keys are compared as text, so a bundle must be listed under exactly the path the caller asks
    // with.
    std::map<std::string, std::string> teams;
    // A bundle listed with an empty list answers with an empty list, while an unlisted one answers
    // with nothing.
    std::map<std::string, std::vector<std::string>> groups;

    std::optional<std::string> teamIdentifier(const std::string& bundle) const override {
        const auto found = teams.find(bundle);
        return found == teams.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<std::vector<std::string>> applicationGroups(
        const std::string& bundle) const override {
        const auto found = groups.find(bundle);
        return found == groups.end() ? std::nullopt : std::optional(found->second);
    }
};

// A path without an entry has no last used date, which is the answer for all paths until a test
// fills `dates`.
class FakeLastUsedDates final : public LastUsedDates {
  public:
    std::map<std::string, InstalledApp::Date> dates;

    std::optional<InstalledApp::Date> lastUsedDate(const std::string& path) const override {
        const auto found = dates.find(path);
        return found == dates.end() ? std::nullopt : std::optional(found->second);
    }
};

// Everything is writable except what the test lists.
class FakeWriteAccess final : public WriteAccess {
  public:
    // Both sets match whole paths only: listing a folder does not make the items inside it
    // read-only or held.
    std::set<std::string> readOnly;
    std::set<std::string> heldBySticky;

    bool isWritable(const std::string& path) const override { return !readOnly.contains(path); }
    bool isHeldBySticky(const std::string& item) const override {
        return heldBySticky.contains(item);
    }
};

class FakeRunningApplications final : public RunningApplications {
  public:
    std::vector<RunningApplication> running;

    std::vector<RunningApplication> runningApplications() const override { return running; }
};

// A whole machine in a temporary folder: the system application and Library folders and a home,
// with fake services the test can fill in before taking `environment()`.
class CatalogueFixture {
  public:
    CatalogueFixture()
        : signature(std::make_shared<FakeCodeSignature>()),
          dates(std::make_shared<FakeLastUsedDates>()),
          access(std::make_shared<FakeWriteAccess>()),
          running(std::make_shared<FakeRunningApplications>()) {}

    // Links in the fixture are compared with resolved paths, so the root is resolved too.
    std::string path(std::string_view relative) const {
        return root_ + "/" + std::string(relative);
    }
    std::string systemApplications() const { return path("Applications"); }
    std::string home() const { return path("home"); }
    std::string homeApplications() const { return path("home/Applications"); }
    std::string userLibrary() const { return path("home/Library"); }
    std::string systemLibrary() const { return path("Library"); }
    std::string optFolder() const { return path("opt"); }
    std::string systemFlatpak() const { return path("var/lib/flatpak"); }
    std::string systemAutostart() const { return path("etc/xdg/autostart"); }
    std::string userFlatpak() const { return path("home/.local/share/flatpak"); }

    // Of the user's folders only the home is handed over; the user's Applications, Library and
    // Flatpak paths above all lie below it. The call creates no folders.
    CatalogueEnvironment environment() const {
        CatalogueEnvironment environment;
        environment.home = home();
        environment.systemApplicationsFolder = systemApplications();
        environment.systemLibraryFolder = systemLibrary();
        environment.systemAppImageFolder = optFolder();
        environment.systemFlatpakFolder = systemFlatpak();
        environment.systemAutostartFolder = systemAutostart();
        environment.ownBundleID = "org.velmora.Velmora";
        environment.ownProcessID = 1;
        environment.codeSignature = signature;
        environment.lastUsedDates = dates;
        environment.writeAccess = access;
        environment.runningApplications = running;
        return environment;
    }

    // A bundle at `bundle` with an information file holding `info` (nothing is written when
    // `info` is empty) and an executable of `bytes` bytes.
    std::string makeBundle(const std::string& bundle, const PlistDictionary& info,
                           PlistFormat format = PlistFormat::xml, std::size_t bytes = 1000) const {
        makeFolder(bundle + "/Contents/MacOS");
        // An empty map leaves the bundle without Info.plist, though its executable is still
        // written.
        if (!info.empty()) {
            writeFile(bundle + "/Contents/Info.plist", encodePlist(info, format));
        }
        writeSizedFile(bundle + "/Contents/MacOS/main", bytes);
        return bundle;
    }

    // A bundle in the system application folder, by file name and identifier.
    std::string makeApp(std::string_view fileName, std::optional<std::string> bundleID,
                        PlistDictionary info = {}) const {
        if (bundleID) {
            // A given identifier replaces one already in `info`. Without it, `info` stays as
            // passed, so the bundle has no identifier unless the caller put one there.
            info["CFBundleIdentifier"] = *bundleID;
        }
        // emplace keeps a version the caller supplied and adds 1.0 only when there is none. The
        // map is therefore never empty, and makeApp always writes an Info.plist.
        info.emplace("CFBundleShortVersionString", std::string("1.0"));
        return makeBundle(systemApplications() + "/" + std::string(fileName), info);
    }

    std::shared_ptr<FakeCodeSignature> signature;
    std::shared_ptr<FakeLastUsedDates> dates;
    std::shared_ptr<FakeWriteAccess> access;
    std::shared_ptr<FakeRunningApplications> running;

  private:
    // Must stay declared before `root_`: members are initialised in this order, and canonical
    // needs the folder to exist already.
    TemporaryFolder folder_;
    std::string root_ = std::filesystem::canonical(folder_.path()).string();
};

}  // namespace velmora::testing
