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
    appAlreadyGone = appAlreadyGone || other.appAlreadyGone;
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

// The environment's Trash on the disk. The anchors leftovers are reached from are opened with
// the first leftover and kept for the rest of the call: the folder safety test holds on the very
// folders the move renames in, not only on the path beforehand.
class DiskTrashMover final : public TrashMover {
  public:
    explicit DiskTrashMover(const CatalogueEnvironment& environment)
        : trash_(environment.trash, environment.trashCalls), home_(environment.home) {}

    TrashResult putApplicationItem(const std::string& url,
                                   const std::optional<FileIdentity>& identity) override {
        if (!identity) {
            return trash_.put(url);
        }
        const std::string standard = standardizedPath(url);
        if (standard.empty() || standard.front() != '/' || standard == "/") {
            return {};
        }
        // Opened as the listing reached it, links in its path followed: the identity proves it.
        const ItemAnchor folder = ItemAnchor::open(parentPath(standard), std::nullopt);
        return trash_.putBeneath(folder, lastPathComponent(standard),
                                 ItemExpectation{std::nullopt, identity});
    }

    bool isSafeLeftover(const std::string& url) override {
        return passesFolderSafetyTest(url, home_);
    }

    TrashResult putLeftover(const std::string& standard) override {
        if (!anchors_) {
            anchors_.emplace(Anchors{ItemAnchor::withoutLinks("/"), HomeAnchor::of(home_)});
        }
        if (const std::optional<std::string_view> belowHome = anchors_->home.below(standard)) {
            return trash_.putBeneath(anchors_->home.anchor, *belowHome);
        }
        return trash_.putBeneath(anchors_->top, std::string_view(standard).substr(1));
    }

    TrashResult put(const std::string& url) override { return trash_.put(url); }

  private:
    struct Anchors {
        ItemAnchor top;
        HomeAnchor home;
    };

    Trash trash_;
    std::string home_;
    std::optional<Anchors> anchors_;
};

}  // namespace

Outcome moveToTrash(const CatalogueEnvironment& environment, const InstalledApp& app,
                    bool includeApp, const std::vector<Leftover>& leftovers) {
    DiskTrashMover trash(environment);
    return moveToTrash(trash, app, includeApp, leftovers);
}

Outcome moveToTrash(TrashMover& trash, const InstalledApp& app, bool includeApp,
                    const std::vector<Leftover>& leftovers) {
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
        if (!record(trash.putApplicationItem(app.url, app.identity), app.url, app.size, outcome,
                    &why)) {
            outcome.failed.push_back(app.name);
            outcome.failureReasons.push_back(why);
            return outcome;
        }
        outcome.freed = saturatingAdd(outcome.freed, app.size);
        if (app.link) {
            // The link's failure is not the uninstall's: the application itself is gone.
            record(trash.putApplicationItem(*app.link, app.linkIdentity), *app.link, 0, outcome);
        }
    }
    for (const Leftover& leftover : leftovers) {
        // A leftover that fails the safety test is never handed on, not even to the helper.
        const bool safe = trash.isSafeLeftover(leftover.url);
        const std::string standard = safe ? standardizedPath(leftover.url) : std::string();
        MoveFailure why = MoveFailure::linkInPath;
        if (safe && leftover.needsAdmin) {
            outcome.needsFinder.push_back(leftover.url);
        } else if (safe && standard.starts_with('/') && standard != "/" &&
                   record(trash.putLeftover(standard), leftover.url, leftover.size, outcome,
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
    DiskTrashMover trash(environment);
    return trashItem(trash, url, size, outcome, why);
}

bool trashItem(TrashMover& trash, const std::string& url, std::int64_t size, Outcome& outcome,
               MoveFailure* why) {
    return record(trash.put(url), url, size, outcome, why);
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
