/*
 * Times the listing of installed applications, either on a made-up machine or, with --list, once
 * on the current account. For the timed case it writes a fixture under a new temporary folder,
 * points a CatalogueEnvironment at it and lists it several times. The folder names in the fixture
 * and in the environment have to agree, or the listing looks where nothing was written. The
 * fixture is removed before the figures are printed.
 */
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "bench/commands.hpp"
#include "catalogue/app_listing.hpp"

namespace velmora::bench {
namespace {

namespace fs = std::filesystem;

// Missing parent folders are made first, so callers can name deep paths in any order. An empty
// text still leaves an empty file.
void writeText(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so the file is closed by the end of this statement.
    std::ofstream(path, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

// prefix + n, built by appending (the compiler warns wrongly about `"literal" + to_string`).
std::string numbered(std::string_view prefix, int n) {
    std::string text(prefix);
    text.append(std::to_string(n));
    return text;
}

// Puts both values into the XML unescaped, so they must hold no markup characters; generated ones
// such as com.vendor3.Product3 do not. The name is also the executable's, which has to match the
// file written under Contents/MacOS.
std::string infoPlist(const std::string& id, const std::string& name) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    // Only the first pair spells out its type; the element type of the list is deduced from it.
    for (const auto& [key, value] :
         {std::pair<std::string_view, std::string_view>{"CFBundleIdentifier", id},
          {"CFBundleName", name},
          {"CFBundleExecutable", name},
          {"CFBundleShortVersionString", "1.2.3"}}) {
        text.append("<key>").append(key).append("</key><string>").append(value).append("</string>");
    }
    text.append("</dict></plist>\n");
    return text;
}

// A machine in `root`: `count` applications, each a bundle of a few dozen files with leftovers
// in the usual places (some with a launch agent that runs the app), among unrelated entries.
void generateFixture(const fs::path& root, int count) {
    const fs::path apps = root / "Applications";
    const fs::path library = root / "home/Library";
    const fs::path system = root / "Library";
    // With 30 resources and one executable of 4,096 bytes, a bundle holds 126,976 bytes besides
    // its Info.plist.
    const std::string payload(4096, 'x');
    for (int i = 0; i < count; ++i) {
        const std::string name = numbered("Product", i);
        // Vendors repeat after 40 applications: Product0 and Product40 both belong to vendor0 and
        // share its folder in Application Support.
        const std::string vendor = numbered("vendor", i % 40);
        const std::string id = "com." + vendor + "." + name;
        // One application in ten goes into Utilities. For the others the empty part adds only a
        // separator, giving Applications/Product1.app.
        const fs::path bundle = apps / (i % 10 == 0 ? "Utilities" : "") / (name + ".app");
        writeText(bundle / "Contents/Info.plist", infoPlist(id, name));
        for (int f = 0; f < 30; ++f) {
            writeText(bundle / "Contents/Resources" / (numbered("r", f)), payload);
        }
        writeText(bundle / "Contents/MacOS" / name, payload);
        writeText(library / "Application Support" / id / "data.db", payload);
        writeText(library / "Caches" / id / "cache.bin", payload);
        writeText(library / "Containers" / id / "Data/file", payload);
        writeText(library / "Preferences" / (id + ".plist"), payload);
        writeText(library / "Saved Application State" / (id + ".savedState/state"), payload);
        writeText(library / "Logs" / name / "log.txt", payload);
        // A folder one level deeper, under the vendor, whose name only begins with the
        // application's: vendor1/Product12 for Product1.
        writeText(library / "Application Support" / vendor / (name + "2") / "x", payload);
        if (i % 5 == 0) {
            // The agent's file name, such as org.agent5, says nothing of the application; only the
            // Program path inside ties the two together.
            writeText(library / "LaunchAgents" / (numbered("org.agent", i) + ".plist"),
                      "<plist><dict><key>Program</key><string>" +
                          (bundle / "Contents/MacOS" / name).string() + "</string></dict></plist>");
        }
        // These lie in the machine's library rather than the home's. Of 300 applications, 43 get
        // one.
        if (i % 7 == 0) {
            writeText(system / "Application Support" / name / "shared", payload);
        }
    }
    // Adds 1,000 entries named after none of the applications, which the listing has to pass over.
    for (int i = 0; i < 500; ++i) {
        writeText(library / "Application Support" / (numbered("Unrelated", i)) / "x", "");
        writeText(library / "Preferences" / (numbered("org.unrelated", i) + ".plist"), "");
    }
}

// Without a default case, a compiler that warns about unhandled enumerators can point out a new
// kind here.
std::string_view kindWord(InstalledApp::Kind kind) {
    switch (kind) {
        case InstalledApp::Kind::bundle:
            return "bundle";
        case InstalledApp::Kind::appImage:
            return "appimage";
        case InstalledApp::Kind::userFlatpak:
            return "flatpak-user";
        case InstalledApp::Kind::systemFlatpak:
            return "flatpak-system";
    }
    return "?";
}

// The current account's real applications, one line each (kind, name, id, version, bytes,
// leftover count, tab-separated) with one indented line per leftover (kind, bytes, path), so a
// real home can be checked by eye.
int listRealApps() {
    // The watch starts before the environment is read, so listing_seconds includes that work here,
    // unlike in the fixture runs.
    Stopwatch watch;
    const std::vector<InstalledApp> apps =
        AppCatalog::installedApps(CatalogueEnvironment::current(), {});
    const double seconds = watch.seconds();
    for (const InstalledApp& app : apps) {
        // The std::string copy gives %s a terminated text, which a string_view does not promise. A
        // missing id or version prints as "-", so the columns stay in place.
        std::printf("%s\t%s\t%s\t%s\t%lld\t%zu\n", std::string(kindWord(app.kind)).c_str(),
                    app.name.c_str(), app.bundleID.value_or("-").c_str(),
                    app.version.value_or("-").c_str(), static_cast<long long>(app.size),
                    app.leftovers.size());
        for (const Leftover& leftover : app.leftovers) {
            std::printf("\t%s\t%lld\t%s%s\n", std::string(codeName(leftover.kind)).c_str(),
                        static_cast<long long>(leftover.size), leftover.url.c_str(),
                        leftover.needsAdmin ? "\t(administrator)" : "");
        }
    }
    printFigure("apps", static_cast<std::int64_t>(apps.size()));
    printFigure("listing_seconds", seconds);
    return 0;
}

}  // namespace

// Generates a catalogue fixture in a temporary folder and times the listing over it.
int appsCommand(std::span<char* const> arguments) {
    // The option counts only as the first argument; otherwise the arguments are read by position,
    // so "50 2" means 50 applications listed twice.
    if (!arguments.empty() && std::string_view(arguments[0]) == "--list") {
        return listRealApps();
    }
    const int count = arguments.empty() ? 300 : std::atoi(arguments[0]);
    const int runs = arguments.size() < 2 ? 5 : std::atoi(arguments[1]);
    // mkdtemp writes the chosen name over the six X characters, so it needs a mutable string.
    std::string pattern = (fs::temp_directory_path() / "velmora-apps-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return 1;
    }
    // Links in the temporary path are resolved before it goes into the launch agents and the
    // environment, so both hold the same real path.
    const fs::path root = fs::canonical(pattern);
    generateFixture(root, count);

    CatalogueEnvironment environment = CatalogueEnvironment::current();
    environment.home = (root / "home").string();
    environment.systemApplicationsFolder = (root / "Applications").string();
    environment.systemLibraryFolder = (root / "Library").string();
    // Only the generated machine: none of this account's own folders or installations.
    environment.configHome.clear();
    environment.cacheHome.clear();
    environment.dataHome.clear();
    environment.stateHome.clear();
    // The fixture creates none of these three folders, so they name places that do not exist.
    environment.systemAppImageFolder = (root / "opt").string();
    environment.systemFlatpakFolder = (root / "flatpak").string();
    environment.systemAutostartFolder = (root / "autostart").string();

    std::vector<double> seconds;
    std::size_t apps = 0;
    std::size_t leftovers = 0;
    for (int run = 0; run < runs; ++run) {
        Stopwatch watch;
        const auto listed = AppCatalog::installedApps(environment, {});
        // Taken before the leftovers are counted, which keeps the counting out of the figure.
        seconds.push_back(watch.seconds());
        apps = listed.size();
        leftovers = 0;
        for (const InstalledApp& app : listed) {
            leftovers += app.leftovers.size();
        }
    }
    // Taking an error code keeps a failed removal from throwing and losing the figures.
    std::error_code ignored;
    fs::remove_all(root, ignored);
    std::sort(seconds.begin(), seconds.end());
    printFigure("apps", static_cast<std::int64_t>(apps));
    printFigure("leftovers", static_cast<std::int64_t>(leftovers));
    printFigure("listing_seconds_min", seconds.front());
    // With five runs this is the third smallest; with an even number, the larger of the middle
    // two.
    printFigure("listing_seconds_median", seconds[seconds.size() / 2]);
    // The peak is the whole process's, so it includes generating the fixture.
    printFigure("peak_rss_bytes", peakRssBytes());
    return 0;
}

}  // namespace velmora::bench
