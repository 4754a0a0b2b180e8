#include "catalogue/app_trash.hpp"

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
    append(moved, other.moved);
    append(needsFinder, other.needsFinder);
    append(failed, other.failed);
    append(inTrash, other.inTrash);
    erased = saturatingAdd(erased, other.erased);
}

namespace {

// Books a move's result into the outcome, as `trashItem` does.
bool record(const TrashResult& result, const std::string& url, std::int64_t size,
            Outcome& outcome) {
    if (!result.trashed) {
        return false;
    }
    outcome.moved.push_back(url);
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
                          Outcome& outcome) {
    if (!identity) {
        return record(trash.put(url), url, size, outcome);
    }
    const std::string standard = standardizedPath(url);
    if (standard.empty() || standard.front() != '/' || standard == "/") {
        return false;
    }
    const ItemAnchor folder = ItemAnchor::open(parentPath(standard), std::nullopt);
    return record(trash.putBeneath(folder, lastPathComponent(standard),
                                   ItemExpectation{std::nullopt, identity}),
                  url, size, outcome);
}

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
        if (!trashApplicationItem(trash, app.url, app.identity, app.size, outcome)) {
            outcome.failed.push_back(app.name);
            return outcome;
        }
        outcome.freed = saturatingAdd(outcome.freed, app.size);
        if (app.link) {
            // The link's failure is not the uninstall's: the application itself is gone.
            trashApplicationItem(trash, *app.link, app.linkIdentity, 0, outcome);
        }
    }
    // Every leftover is reached from "/" with no link followed on the way: the folder safety
    // test holds on the very folders the move renames in, not only on the path beforehand.
    const ItemAnchor top = ItemAnchor::withoutLinks("/");
    for (const Leftover& leftover : leftovers) {
        // A leftover that fails the safety test is never handed on, not even to the helper.
        const bool safe = passesFolderSafetyTest(leftover.url);
        const std::string standard = safe ? standardizedPath(leftover.url) : std::string();
        if (safe && leftover.needsAdmin) {
            outcome.needsFinder.push_back(leftover.url);
        } else if (safe && standard != "/" &&
                   record(trash.putBeneath(top, std::string_view(standard).substr(1)), leftover.url,
                          leftover.size, outcome)) {
            outcome.freed = saturatingAdd(outcome.freed, leftover.size);
        } else {
            outcome.failed.push_back(lastComponentOf(leftover.url));
        }
    }
    return outcome;
}

bool trashItem(const CatalogueEnvironment& environment, const std::string& url, std::int64_t size,
               Outcome& outcome) {
    return record(Trash(environment.trash, environment.trashCalls).put(url), url, size, outcome);
}

EraseSummary eraseForGood(const CatalogueEnvironment& environment,
                          const std::vector<TrashedItem>& items) {
    const Trash trash(environment.trash);
    EraseSummary summary;
    for (const TrashedItem& item : items) {
        // `Trash::erase` also proves the place and the identity; this test comes first so a
        // folder reached through a link is never even opened.
        if (!passesFolderSafetyTest(item.url)) {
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

bool passesFolderSafetyTest(const std::string& url) {
    if (url.empty() || url.front() != '/') {
        return false;
    }
    const std::string folder = parentPath(standardizedPath(url));
    return resolvedPath(folder) == folder;
}

}  // namespace velmora::AppCatalog
