/*
 * Finds Flatpak apps in the installation folders and describes each as an InstalledApp.
 * flatpakLocations lists the candidates whose folder name is a valid id and whose deployment
 * resolves; readFlatpak takes one of them, resolves the deployment again and gathers name, icon,
 * version and size from inside it. The version comes from a small scanner for start tags and
 * attributes, not a full XML parser. An app that disappears between the two calls gives an empty
 * result.
 */
#include "catalogue/flatpak_app.hpp"

#include <sys/stat.h>

#include <charconv>

#include "catalogue/catalogue_paths.hpp"
#include "platform/atomic_file.hpp"
#include "platform/desktop_entry.hpp"
#include "platform/file_path.hpp"
#include "platform/standardized_path.hpp"
#include "platform/unicode_text.hpp"

namespace velmora::AppCatalog {
namespace {

using detail::ItemType;

// Metainfo documents are small; anything larger is not read.
constexpr std::size_t maxMetainfoBytes = std::size_t{1024} * 1024;

bool isIDCharacter(char c, bool allowDash) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           (allowDash && c == '-');
}

// Compares whole path components: with folder "/f/app/org.a.B", "/f/app/org.a.B/x" is inside,
// while "/f/app/org.a.Bc/x" is not, because the character after the prefix must be a slash. The
// folder itself, with or without a trailing slash, does not count as inside.
bool isInside(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() + 1 && path.starts_with(folder) &&
           path[folder.size()] == '/';
}

// Only a regular file is an icon: a FIFO or a device in its place would make its reader wait.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a symbolic link is refused too, even one that leads to a
    // regular file.
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The exported icon for `icon` in the deployment: the scalable one, else the largest size.
std::optional<std::string> exportedIcon(const std::string& deployment, const std::string& icon) {
    // A slash would let the name lead out of the theme's folders, so an Icon given as a path
    // yields no icon.
    if (icon.empty() || icon.find('/') != std::string::npos) {
        return std::nullopt;
    }
    const std::string theme = joinPath(deployment, "export/share/icons/hicolor");
    const std::string scalable = joinPath(theme, "scalable/apps/" + icon + ".svg");
    if (isRegularFile(scalable)) {
        return scalable;
    }
    std::optional<std::string> best;
    int bestSide = 0;
    for (const std::string& size : detail::folderEntries(theme, true)) {
        // "64x64", or "64x64@2" for a doubled scale.
        int side = 0;
        // Parsing stops at the first non-digit: "64x64" gives side 64 with `end` at the "x".
        // "scalable" fails to parse and "64" alone leaves nothing after the number; both are
        // skipped.
        const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), side);
        if (error != std::errc() || end == size.data() + size.size() || *end != 'x') {
            continue;
        }
        std::string file = joinPath(theme, size);
        appendPathComponent(file, "apps");
        appendPathComponent(file, icon + ".png");
        // Strictly larger, so of "64x64" and "64x64@2", both side 64, the first one met stays.
        // Comparing first also saves a disk lookup for sizes that cannot win.
        if (side > bestSide && isRegularFile(file)) {
            best = std::move(file);
            bestSide = side;
        }
    }
    return best;
}

// Decodes the five predefined entities in a single pass, so decoded text is not decoded again:
// "&amp;lt;" becomes "&lt;", not "<". Anything else after "&", such as a numeric reference, is
// kept as written.
std::string decodedXmlText(std::string_view text) {
    constexpr std::pair<std::string_view, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [entity, character] : entities) {
                if (text.substr(i).starts_with(entity)) {
                    result.push_back(character);
                    // One less than the entity's length, as the loop's own increment steps over
                    // its last character.
                    i += entity.size() - 1;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            result.push_back(text[i]);
        }
    }
    return result;
}

// The position just after the next start tag `<name` (followed by a space, ">" or "/"), skipping
// comments; npos when there is none.
std::size_t findStartTag(std::string_view xml, std::string_view name, std::size_t from) {
    while (true) {
        const std::size_t open = xml.find('<', from);
        if (open == std::string_view::npos) {
            return open;
        }
        // A tag inside a comment must not match, so the search resumes after "-->". A comment that
        // never closes hides the rest of the document.
        if (xml.substr(open).starts_with("<!--")) {
            const std::size_t close = xml.find("-->", open + 4);
            if (close == std::string_view::npos) {
                return close;
            }
            from = close + 3;
            continue;
        }
        // The character after the name must end it; otherwise a search for "release" would stop at
        // "<releases".
        const std::size_t after = open + 1 + name.size();
        if (xml.substr(open + 1).starts_with(name) && after < xml.size() &&
            std::string_view(" \t\r\n>/").find(xml[after]) != std::string_view::npos) {
            return after;
        }
        from = open + 1;
    }
}

// The value of attribute `name` in the attributes of a tag (the text up to its ">").
std::optional<std::string> attribute(std::string_view attributes, std::string_view name) {
    std::size_t i = 0;
    while (i < attributes.size()) {
        // Skipping "/" as well lets the end of a self-closing tag pass as blank.
        while (i < attributes.size() &&
               std::string_view(" \t\r\n/").find(attributes[i]) != std::string_view::npos) {
            ++i;
        }
        const std::size_t nameStart = i;
        while (i < attributes.size() && attributes[i] != '=' &&
               std::string_view(" \t\r\n").find(attributes[i]) == std::string_view::npos) {
            ++i;
        }
        const std::string_view found = attributes.substr(nameStart, i - nameStart);
        while (i < attributes.size() && attributes[i] != '=') {
            ++i;
        }
        // With no "=" left, `i` is now one past the size; the bounds checks below turn that into
        // an empty result.
        ++i;  // past "="
        while (i < attributes.size() &&
               std::string_view(" \t\r\n").find(attributes[i]) != std::string_view::npos) {
            ++i;
        }
        if (i >= attributes.size() || (attributes[i] != '"' && attributes[i] != '\'')) {
            return std::nullopt;
        }
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // within.
        const std::size_t close = attributes.find(attributes[i], i + 1);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        // Compared only once the whole value has been measured, so that values of other attributes
        // are stepped over: in ` type="a" version="1.2"` the first pass moves past "a" and the
        // second returns 1.2.
        if (found == name) {
            return decodedXmlText(attributes.substr(i + 1, close - i - 1));
        }
        i = close + 1;
    }
    return std::nullopt;
}

std::optional<std::string> deploymentVersion(const std::string& deployment, const std::string& id) {
    for (const std::string& relative : {"files/share/metainfo/" + id + ".metainfo.xml",
                                        "files/share/metainfo/" + id + ".appdata.xml",
                                        "files/share/appdata/" + id + ".appdata.xml"}) {
        // The first file that can be read decides, even if it yields no version; the later names
        // are tried only when the earlier ones cannot be read.
        if (const auto text = readSmallFile(joinPath(deployment, relative), maxMetainfoBytes)) {
            return metainfoReleaseVersion(*text);
        }
    }
    return std::nullopt;
}

}  // namespace

// Consumes the id one element at a time. "org.example.My-App" passes with three elements;
// "org.my-app.Tool" fails because a dash is allowed only in the last, and "org.example." fails on
// its empty last element.
bool isFlatpakID(std::string_view id) {
    if (id.empty() || id.size() > 255) {
        return false;
    }
    std::size_t elements = 0;
    while (true) {
        const std::size_t dot = id.find('.');
        const std::string_view element = id.substr(0, dot);
        const bool last = dot == std::string_view::npos;
        if (element.empty() || (element.front() >= '0' && element.front() <= '9')) {
            return false;
        }
        for (char c : element) {
            if (!isIDCharacter(c, last)) {
                return false;
            }
        }
        ++elements;
        // Must return before the prefix is removed: for the last element `dot` is npos, and npos +
        // 1 wraps to 0, so the loop would never advance.
        if (last) {
            return elements >= 3;
        }
        id.remove_prefix(dot + 1);
    }
}

std::vector<FlatpakLocation> flatpakLocations(const CatalogueEnvironment& environment) {
    std::vector<FlatpakLocation> result;
    const std::pair<std::string, bool> installations[] = {
        {environment.userFlatpakFolder(), false},
        {environment.systemFlatpakFolder, true},
    };
    for (const auto& [installation, systemWide] : installations) {
        const std::string apps = joinPath(installation, "app");
        for (const std::string& id : detail::folderEntries(apps, true)) {
            // A valid id holds no slash and is not "..", so joining it to a path stays within
            // app/. This program's own id is left out of the list.
            if (!isFlatpakID(id) || (environment.ownBundleID && id == *environment.ownBundleID)) {
                continue;
            }
            FlatpakLocation location{joinPath(apps, id), id, systemWide};
            // Only tests that a deployment exists; its path is not stored, because an update may
            // switch it before the app is read.
            if (flatpakDeployment(location.url)) {
                result.push_back(std::move(location));
            }
        }
    }
    return result;
}

// Both paths are resolved before they are compared, so an installation folder reached through a
// link still matches. FlatpakRemoval::uninstall takes an empty result as the sign that the app is
// gone, so a change to these conditions also changes what counts as uninstalled.
std::optional<std::string> flatpakDeployment(const std::string& url) {
    const std::optional<std::string> folder = resolvedPath(url);
    std::optional<std::string> active = resolvedPath(joinPath(url, "current/active"));
    if (!folder || !active || !isInside(*active, *folder) ||
        detail::resolvedTypeOf(*active) != ItemType::directory) {
        return std::nullopt;
    }
    return active;
}

std::optional<std::string> metainfoReleaseVersion(std::string_view xml) {
    const std::size_t releases = findStartTag(xml, "releases", 0);
    if (releases == std::string_view::npos) {
        return std::nullopt;
    }
    // Starts behind the <releases> tag name and takes the first match alone; if that release has
    // no version, later ones are not tried.
    const std::size_t release = findStartTag(xml, "release", releases);
    if (release == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t end = xml.find('>', release);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    // Passes the text between the tag name and ">": for `<release version="1.2"/>` that is `
    // version="1.2"/`.
    std::optional<std::string> version = attribute(xml.substr(release, end - release), "version");
    if (!version || version->empty()) {
        return std::nullopt;
    }
    return displayText(*version);
}

std::optional<InstalledApp> readFlatpak(const CatalogueEnvironment& environment,
                                        const FlatpakLocation& location,
                                        const KnownSize& knownSize) {
    const std::optional<std::string> deployment = flatpakDeployment(location.url);
    if (!deployment) {
        return std::nullopt;
    }
    InstalledApp app;
    app.kind =
        location.systemWide ? InstalledApp::Kind::systemFlatpak : InstalledApp::Kind::userFlatpak;
    app.url = location.url;
    app.bundleID = location.id;
    // An app without a menu entry (a command-line tool) is named by its id's last element.
    app.name = location.id.substr(location.id.rfind('.') + 1);
    const std::optional<DesktopEntry> entry = DesktopEntry::readFile(
        joinPath(*deployment, "export/share/applications/" + location.id + ".desktop"));
    // Without a desktop entry, or with an empty Name, the name taken from the id stays; without an
    // entry the icon stays unset too.
    if (entry) {
        if (const auto name = entry->localeString("Name", environment.locale);
            name && !name->empty()) {
            app.name = displayText(*name);
        }
        if (const auto icon = entry->string("Icon")) {
            app.icon = exportedIcon(*deployment, *icon);
        }
    }
    app.version = deploymentVersion(*deployment, location.id);
    app.needsAdmin = location.systemWide;
    // `knownSize` may be an empty function. It is asked about the resolved deployment, not
    // app/<id>, and any answer, zero included, spares measuring the files.
    const std::optional<std::int64_t> known = knownSize ? knownSize(*deployment) : std::nullopt;
    app.size = known ? *known : regularFilesAllocatedSize(*deployment);
    app.lastUsed = lastUsedDate(environment, location.url);
    return app;
}

}  // namespace velmora::AppCatalog
