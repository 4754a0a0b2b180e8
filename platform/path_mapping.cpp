#include "platform/path_mapping.hpp"

#include <algorithm>
#include <utility>

#include "platform/user_account.hpp"
#include "platform/xdg_folders.hpp"

namespace velmora {
namespace {

using Components = std::span<const std::string_view>;

// Owned components of an absolute path; empty for anything that could not name a place below
// the root (a relative path, or "/" itself, which would swallow every path).
std::vector<std::string> ownedComponents(std::string_view path) {
    std::vector<std::string_view> views;
    splitPath(path, views);
    if (views.size() < 2 || views.front() != "/") {
        return {};
    }
    return {views.begin(), views.end()};
}

// `prefix` is non-empty and `real` starts with all of it, component by component.
bool startsWith(Components real, const std::vector<std::string>& prefix) {
    return !prefix.empty() && real.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), real.begin());
}

// How many components name a mounted disk in an absolute path under one of the folders disks
// hang from ("/", "media", user, disk: 4); 0 under any other folder.
std::size_t diskPathLength(Components real) {
    const std::string_view first = real[1];
    if (first == "media") {
        return 4;
    }
    if (first == "run" && (real.size() == 2 || real[2] == "media")) {
        return 5;
    }
    if (first == "mnt" || first == "Volumes") {
        return 3;
    }
    return 0;
}

bool strictlyAbove(Components real, const std::vector<std::string>& place) {
    return real.size() < place.size() && std::equal(real.begin(), real.end(), place.begin());
}

}  // namespace

void splitPath(std::string_view path, std::vector<std::string_view>& components) {
    components.clear();
    const bool absolute = path.starts_with('/');
    if (absolute) {
        components.emplace_back("/");
    }
    const std::size_t first = components.size();
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view piece = path.substr(start, end - start);
        if (piece == "..") {
            if (components.size() > first) {
                components.pop_back();
            }
        } else if (!piece.empty() && piece != ".") {
            components.push_back(piece);
        }
        start = end + 1;
    }
}

PathMapping::PathMapping(Places places) {
    home_ = ownedComponents(places.home);
    if (places.userName.empty() && !home_.empty()) {
        places.userName = home_.back();
    }
    userName_ = places.userName.empty() ? "user" : std::move(places.userName);
    videos_ = ownedComponents(places.videosFolder.empty() ? places.home + "/Videos"
                                                          : places.videosFolder);
    homeTrashFiles_ = ownedComponents(
        (places.homeTrash.empty() ? places.home + "/.local/share/Trash" : places.homeTrash) +
        "/files");
    homeTrash_.assign(homeTrashFiles_.begin(),
                      homeTrashFiles_.end() - (homeTrashFiles_.empty() ? 0 : 1));
    if (homeTrash_.size() < 2) {
        homeTrash_.clear();  // a trash at the root would swallow every path
    }
    if (home_.empty()) {
        videos_.clear();
    }
    uidText_ = std::to_string(places.uid);
    volumeTrashName_ = ".Trash-" + uidText_;
}

PathMapping PathMapping::forAccount(const UserAccount& account, std::string_view dataHome,
                                    std::string_view configHome) {
    return PathMapping(Places{
        .home = account.home,
        .userName = account.name,
        .uid = account.uid,
        .videosFolder = videosFolder(configHome, account.home),
        .homeTrash = std::string(dataHome) + "/Trash",
    });
}

PathMapping PathMapping::current() {
    return forAccount(UserAccount::current(), dataHome(), configHome());
}

void PathMapping::map(Components real, std::vector<std::string_view>& mapped) const {
    mapped.clear();
    if (real.size() < 2 || real.front() != "/") {
        mapped.assign(real.begin(), real.end());
        return;
    }
    auto appendFrom = [&](std::size_t index) {
        mapped.insert(mapped.end(), real.begin() + static_cast<std::ptrdiff_t>(index), real.end());
    };

    // The account's own places first; the most specific (longest) match wins, since the trash
    // and the Videos folder usually lie inside the home.
    const std::vector<std::string>* best = nullptr;
    std::string_view bestTail;
    for (const auto& [place, tail] :
         {std::pair{&homeTrashFiles_, std::string_view(".Trash")},
          std::pair{&videos_, std::string_view("Movies")}, std::pair{&home_, std::string_view()}}) {
        if (startsWith(real, *place) && (best == nullptr || place->size() > best->size())) {
            best = place;
            bestTail = tail;
        }
    }
    if (best != nullptr) {
        mapped = {"/", "Users", userName_};
        if (!bestTail.empty()) {
            mapped.push_back(bestTail);
        }
        appendFrom(best->size());
        return;
    }

    const std::string_view first = real[1];
    if (first == "home") {
        mapped = {"/", "Users"};
        appendFrom(2);
        return;
    }
    if (first == "media" && real.size() >= 4) {
        mapped = {"/", "Volumes"};
        appendFrom(3);
    } else if (first == "run" && real.size() >= 5 && real[2] == "media") {
        mapped = {"/", "Volumes"};
        appendFrom(4);
    } else if (first == "mnt" && real.size() >= 3) {
        mapped = {"/", "Volumes"};
        appendFrom(2);
    } else {
        mapped.assign(real.begin(), real.end());
    }
    // The freedesktop trash of this account on another disk is where the rules expect the
    // disk's trash.
    if (mapped.size() >= 5 && mapped[1] == "Volumes" && mapped[3] == volumeTrashName_ &&
        mapped[4] == "files") {
        mapped[3] = ".Trashes";
        mapped[4] = uidText_;
    }
}

bool PathMapping::holdsRelocatedPlace(Components real) const {
    if (strictlyAbove(real, home_) || strictlyAbove(real, videos_) ||
        strictlyAbove(real, homeTrashFiles_)) {
        return true;
    }
    if (real.size() < 2 || real.front() != "/") {
        // The root is above every place; a relative path is never mapped.
        return real.size() == 1 && real.front() == "/";
    }
    // The folders mounted disks hang from and the disks themselves hold places that move (each
    // disk to /Volumes, its trash's files/ folder to .Trashes/<uid>), and so does this account's
    // trash folder on a disk. Whatever holds nothing is mapped as its parent plus its name,
    // which lets a walk stop mapping whole paths below it.
    const std::size_t volumeDepth = diskPathLength(real);
    if (volumeDepth == 0) {
        return false;
    }
    return real.size() <= volumeDepth ||
           (real.size() == volumeDepth + 1 && real.back() == volumeTrashName_);
}

bool PathMapping::isInTrashFolder(Components real) const {
    if (startsWith(real, homeTrash_)) {
        return true;
    }
    if (real.size() < 2 || real.front() != "/") {
        return false;
    }
    const std::size_t volumeDepth = diskPathLength(real);
    return volumeDepth != 0 && real.size() > volumeDepth && real[volumeDepth] == volumeTrashName_;
}

}  // namespace velmora
