#include "catalogue/app_trash.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_path.hpp"
#include "platform/saturating_math.hpp"
#include "platform/standardized_path.hpp"
#include "platform/trash/trash.hpp"

namespace velmora::AppCatalog {
namespace {

template <typename T>
void append(std::vector<T>& to, const std::vector<T>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

std::string lastComponentOf(const std::string& url) {
    return std::string(lastPathComponent(standardizedPath(url)));
}

}  // namespace

ExactFileIdentity TrashedItem::identity() const {
    return ExactFileIdentity{FileIdentity{volumeNumber, fileNumber}, changeSeconds,
                             changeNanoseconds};
}

void Outcome::add(const Outcome& other) {
    freed = saturatingAdd(freed, other.freed);
    landed.resize(moved.size());
    append(moved, other.moved);
    append(landed, other.landed);
    landed.resize(moved.size());
    append(needsFinder, other.needsFinder);
    append(failed, other.failed);
    append(failureReasons, other.failureReasons);
    append(inTrash, other.inTrash);
    erased = saturatingAdd(erased, other.erased);
    appDeleted = appDeleted || other.appDeleted;
}

namespace {

// Books a move's result into the outcome, as `trashItem` does; on a failure `why` (when given)
// says why.
bool record(const TrashResult& result, const std::string& url, std::int64_t size, Outcome& outcome,
            MoveFailure* why = nullptr) {
    if (!result.trashed) {
        if (why != nullptr) {
            *why = moveFailure(url, result.error);
        }
        return false;
    }
    outcome.landed.resize(outcome.moved.size());
    outcome.moved.push_back(url);
    outcome.landed.push_back(*result.trashed);
    if (const std::optional<ExactFileIdentity>& identity = result.trashed->identity) {
        outcome.inTrash.push_back(TrashedItem{result.trashed->path, size, identity->file.inode,
                                              identity->file.device, identity->changeSeconds,
                                              identity->changeNanoseconds});
    }
    return true;
}

// The application or its link: taken from its application folder (opened as the listing
// reached it, links in its path followed) only while it is still the item the listing found.
// Without a known identity its folder must be free of links, as a leftover's.
bool trashApplicationItem(const Trash& trash, const std::string& url,
                          const std::optional<FileIdentity>& identity, std::int64_t size,
                          Outcome& outcome, MoveFailure* why = nullptr) {
    if (!identity) {
        return record(trash.put(url), url, size, outcome, why);
    }
    const std::string standard = standardizedPath(url);
    if (standard.empty() || standard.front() != '/' || standard == "/") {
        return false;
    }
    const ItemAnchor folder = ItemAnchor::open(parentPath(standard), std::nullopt);
    return record(trash.putBeneath(folder, lastPathComponent(standard),
                                   ItemExpectation{std::nullopt, identity}),
                  url, size, outcome, why);
}

// The home reached through links above it (/home linking to /var/home): those links are the
// system's, so items below the home are taken from the home's real folder, still without
// following any link below it. Not open when the home's path has no link in it.
struct HomeAnchor {
    std::string path;  // the home as given, standardized
    ItemAnchor anchor;

    static HomeAnchor of(const std::string& home) {
        HomeAnchor result;
        if (home.empty() || home.front() != '/') {
            return result;
        }
        result.path = standardizedPath(home);
        const std::optional<std::string> real = resolvedPath(result.path);
        if (real && *real != result.path && result.path != "/") {
            result.anchor = ItemAnchor::withoutLinks(*real);
        }
        return result;
    }

    // `standard` relative to the home, when the anchor is open and it lies below it.
    std::optional<std::string_view> below(std::string_view standard) const {
        if (!anchor.isOpen() || standard.size() <= path.size() + 1 || !standard.starts_with(path) ||
            standard[path.size()] != '/') {
            return std::nullopt;
        }
        return standard.substr(path.size() + 1);
    }
};

}  // namespace

Outcome moveToTrash(const CatalogueEnvironment& environment, const InstalledApp& app,
                    bool includeApp, const std::vector<Leftover>& leftovers) {
    const Trash trash(environment.trash, environment.trashCalls);
    Outcome outcome;
    if (includeApp) {
        if (app.needsAdmin) {
            outcome.needsFinder.push_back(app.url);
            if (app.link) {
                outcome.needsFinder.push_back(*app.link);
            }
            return outcome;
        }
        MoveFailure why = MoveFailure::other;
        if (!trashApplicationItem(trash, app.url, app.identity, app.size, outcome, &why)) {
            outcome.failed.push_back(app.name);
            outcome.failureReasons.push_back(why);
            return outcome;
        }
        outcome.freed = saturatingAdd(outcome.freed, app.size);
        if (app.link) {
            // The link's failure is not the uninstall's: the application itself is gone.
            trashApplicationItem(trash, *app.link, app.linkIdentity, 0, outcome);
        }
    }
    // Every leftover is reached from "/", or from the home as the account resolves it, with no
    // link followed below: the folder safety test holds on the very folders the move renames
    // in, not only on the path beforehand.
    const ItemAnchor top = ItemAnchor::withoutLinks("/");
    const HomeAnchor home = HomeAnchor::of(environment.home);
    for (const Leftover& leftover : leftovers) {
        // A leftover that fails the safety test is never handed on, not even to the helper.
        const bool safe = passesFolderSafetyTest(leftover.url, environment.home);
        const std::string standard = safe ? standardizedPath(leftover.url) : std::string();
        const std::optional<std::string_view> belowHome = home.below(standard);
        const ItemAnchor& anchor = belowHome ? home.anchor : top;
        const std::string_view relative =
            belowHome ? *belowHome : std::string_view(standard).substr(standard.empty() ? 0 : 1);
        MoveFailure why = MoveFailure::linkInPath;
        if (safe && leftover.needsAdmin) {
            outcome.needsFinder.push_back(leftover.url);
        } else if (safe && standard != "/" &&
                   record(trash.putBeneath(anchor, relative), leftover.url, leftover.size, outcome,
                          &why)) {
            outcome.freed = saturatingAdd(outcome.freed, leftover.size);
        } else {
            outcome.failed.push_back(lastComponentOf(leftover.url));
            outcome.failureReasons.push_back(why);
        }
    }
    return outcome;
}

MoveFailure moveFailure(const std::string& url, int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return MoveFailure::gone;
        case EROFS:
            return MoveFailure::readOnly;
        case EXDEV:
            return MoveFailure::otherDisk;
        case ELOOP:
            return MoveFailure::linkInPath;
        case EACCES:
        case EPERM: {
            const auto listable = [](const std::string& folder) {
                return ::access(folder.c_str(), R_OK | X_OK) == 0;
            };
            struct stat item {};
            const bool isFolder = ::lstat(url.c_str(), &item) == 0 && S_ISDIR(item.st_mode);
            if (!listable(parentPath(standardizedPath(url))) || (isFolder && !listable(url))) {
                return MoveFailure::deniedRead;
            }
            return MoveFailure::denied;
        }
        default:
            return MoveFailure::other;
    }
}

bool trashItem(const CatalogueEnvironment& environment, const std::string& url, std::int64_t size,
               Outcome& outcome, MoveFailure* why) {
    return record(Trash(environment.trash, environment.trashCalls).put(url), url, size, outcome,
                  why);
}

EraseSummary eraseForGood(const CatalogueEnvironment& environment,
                          const std::vector<TrashedItem>& items) {
    const Trash trash(environment.trash);
    EraseSummary summary;
    for (const TrashedItem& item : items) {
        // `Trash::erase` also proves the place and the identity; this test comes first so a
        // folder reached through a link is never even opened.
        if (!passesFolderSafetyTest(item.url, environment.home)) {
            continue;
        }
        switch (trash.erase(item.url, item.identity())) {
            case EraseResult::erased:
                summary.erased = saturatingAdd(summary.erased, item.size);
                break;
            case EraseResult::failed:
                summary.failed.push_back(lastComponentOf(item.url));
                break;
            case EraseResult::skipped:
                break;
        }
    }
    return summary;
}

std::optional<ExactFileIdentity> fileIdentity(const std::string& url) {
    return ExactFileIdentity::ofPath(url);
}

bool passesFolderSafetyTest(const std::string& url, const std::string& home) {
    if (url.empty() || url.front() != '/') {
        return false;
    }
    const std::string folder = parentPath(standardizedPath(url));
    const std::optional<std::string> resolved = resolvedPath(folder);
    if (resolved == folder) {
        return true;
    }
    // Below the home, only the links above it are allowed: the rest of the path resolves to
    // itself within the home's real folder.
    const std::string standardHome = home.empty() ? home : standardizedPath(home);
    if (!resolved || standardHome.empty() || standardHome == "/" ||
        !(folder == standardHome || folder.starts_with(standardHome + "/"))) {
        return false;
    }
    const std::optional<std::string> realHome = resolvedPath(standardHome);
    return realHome && *resolved == *realHome + folder.substr(standardHome.size());
}

}  // namespace velmora::AppCatalog
