#include "catalogue/app_image.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <unordered_set>

#include "catalogue/app_trash.hpp"
#include "catalogue/catalogue_paths.hpp"
#include "catalogue/leftover_search.hpp"
#include "platform/file_descriptor.hpp"
#include "platform/file_path.hpp"
#include "platform/standardized_path.hpp"
#include "platform/unicode_text.hpp"

namespace velmora::AppCatalog {
namespace {

using detail::ItemType;

constexpr std::string_view platformWords[] = {
    "x86_64", "x86-64", "amd64", "x64",   "aarch64", "arm64", "armhf",    "armv7l",
    "i386",   "i686",   "x86",   "linux", "linux64", "64bit", "appimage",
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isSeparator(char c) {
    return c == '-' || c == '_' || c == '.';
}

// Drops trailing platform words ("-linux-x86_64") from a name or a version.
std::string_view withoutPlatformWords(std::string_view text) {
    bool dropped = true;
    while (dropped) {
        dropped = false;
        for (std::string_view word : platformWords) {
            if (text.size() > word.size() && isSeparator(text[text.size() - word.size() - 1]) &&
                lowercased(text.substr(text.size() - word.size())) == word) {
                text.remove_suffix(word.size() + 1);
                dropped = true;
                break;
            }
        }
    }
    return text;
}

// A file is taken once, by the path it resolves to: a home reached through a link, or a command
// link naming the file by another path, must not list it twice.
void addCandidate(const std::string& entry, bool isLink, std::unordered_set<std::string>& taken,
                  std::vector<BundleLocation>& result) {
    const std::optional<std::string> real = resolvedPath(entry);
    std::optional<std::string> target = isLink ? real : entry;
    if (!target || !isAppImage(*target) || !taken.insert(real.value_or(*target)).second) {
        return;
    }
    result.push_back(
        {std::move(*target), isLink ? std::optional<std::string>(entry) : std::nullopt});
}

}  // namespace

bool isAppImage(const std::string& path) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    std::array<unsigned char, 11> head{};
    if (::pread(fd.get(), head.data(), head.size(), 0) != static_cast<ssize_t>(head.size())) {
        return false;
    }
    return head[0] == 0x7f && head[1] == 'E' && head[2] == 'L' && head[3] == 'F' &&
           head[8] == 'A' && head[9] == 'I' && (head[10] == 1 || head[10] == 2);
}

std::vector<BundleLocation> appImageLocations(const CatalogueEnvironment& environment) {
    std::unordered_set<std::string> taken;
    if (environment.ownAppImage) {
        // Taken in advance, so neither the file nor a link to it is listed.
        taken.insert(resolvedPath(*environment.ownAppImage).value_or(*environment.ownAppImage));
    }
    std::vector<BundleLocation> result;
    for (const std::string& root : environment.appImageFolders()) {
        for (const std::string& name : detail::folderEntries(root, true)) {
            const std::string entry = joinPath(root, name);
            const ItemType type = detail::itemTypeOf(entry);
            if (type == ItemType::directory) {
                for (const std::string& inner : detail::folderEntries(entry, true)) {
                    const std::string candidate = joinPath(entry, inner);
                    const ItemType innerType = detail::itemTypeOf(candidate);
                    if (innerType != ItemType::directory) {
                        addCandidate(candidate, innerType == ItemType::symbolicLink, taken, result);
                    }
                }
            } else {
                addCandidate(entry, type == ItemType::symbolicLink, taken, result);
            }
        }
    }
    return result;
}

AppImageFileName appImageFileName(std::string_view fileName) {
    std::string_view stem = fileName;
    constexpr std::string_view extension = ".appimage";
    if (stem.size() > extension.size() &&
        lowercased(stem.substr(stem.size() - extension.size())) == extension) {
        stem.remove_suffix(extension.size());
    }
    // "Tool-x86_64" must not read as the tool "Tool-x86" in version 64.
    stem = withoutPlatformWords(stem);
    AppImageFileName result;
    for (std::size_t i = 1; i + 1 < stem.size(); ++i) {
        if (stem[i] != '-' && stem[i] != '_') {
            continue;
        }
        std::size_t versionStart = i + 1;
        if ((stem[versionStart] == 'v' || stem[versionStart] == 'V') &&
            versionStart + 1 < stem.size() && isDigit(stem[versionStart + 1])) {
            ++versionStart;
        }
        if (!isDigit(stem[versionStart])) {
            continue;
        }
        result.name = displayText(stem.substr(0, i));
        result.version = displayText(stem.substr(versionStart));
        return result;
    }
    result.name = displayText(stem.empty() ? fileName : stem);
    return result;
}

std::optional<InstalledApp> readAppImage(const CatalogueEnvironment& environment,
                                         const std::string& url,
                                         const std::optional<std::string>& link,
                                         std::span<const detail::DesktopEntryFacts> entries,
                                         const KnownSize& knownSize) {
    if (!isAppImage(url)) {
        return std::nullopt;
    }
    InstalledApp app;
    app.kind = InstalledApp::Kind::appImage;
    app.url = url;
    app.link = link;
    // The entry may name the file by its real path while the listing reached it through a link
    // above it (a home behind a link): the same file, the same face.
    const std::optional<std::string> real = resolvedPath(url);
    const detail::DesktopEntryFacts* integration = nullptr;
    for (const detail::DesktopEntryFacts& entry : entries) {
        if (detail::entryRunsFile(entry, url) || (link && detail::entryRunsFile(entry, *link)) ||
            (real && *real != url && detail::entryRunsFile(entry, *real))) {
            integration = &entry;
            break;
        }
    }
    const AppImageFileName fromFile = appImageFileName(lastPathComponent(url));
    if (integration != nullptr) {
        const std::optional<std::string>& entryName =
            integration->appImageName ? integration->appImageName : integration->name;
        app.name = entryName && !entryName->empty() ? displayText(*entryName) : fromFile.name;
        app.version =
            integration->appImageVersion ? integration->appImageVersion : fromFile.version;
        app.bundleID = integration->id;
        app.icon = integration->icon;
    } else {
        app.name = fromFile.name;
        app.version = fromFile.version;
        // A generic word ("update", "helper") as an id would claim every folder of that name.
        std::string id = lowercased(fromFile.name);
        if (isDistinctiveName(id)) {
            app.bundleID = std::move(id);
        }
    }
    // The file and its link are taken later only while they are still these very items, as a
    // bundle is: their folders are then opened as the listing reached them, links above
    // included (a home behind /home -> /var/home).
    if (const std::optional<ExactFileIdentity> identity = fileIdentity(url)) {
        app.identity = identity->file;
    }
    if (link) {
        if (const std::optional<ExactFileIdentity> identity = fileIdentity(*link)) {
            app.linkIdentity = identity->file;
        }
    }
    app.needsAdmin = !canRemoveWithoutAdmin(environment, url) ||
                     (link && !canRemoveWithoutAdmin(environment, *link));
    const std::optional<std::int64_t> known = knownSize ? knownSize(url) : std::nullopt;
    app.size = known ? *known : regularFilesAllocatedSize(url);
    app.lastUsed = lastUsedDate(environment, url);
    return app;
}

}  // namespace velmora::AppCatalog
