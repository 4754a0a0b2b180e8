#include "platform/path_mapping.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/file_path.hpp"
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

namespace {

using Relocation = PathMapping::Relocation;

// Names below a home, as the rules see them.
std::vector<std::string> below(const std::vector<std::string>& home,
                               std::initializer_list<std::string_view> names) {
    std::vector<std::string> path = home;
    path.insert(path.end(), names.begin(), names.end());
    return path;
}

// The home's places as relocations. `realHome` and `mappedHome` may hold a wildcard (the user of
// /home/<u>); the folders that can lie elsewhere come as owned components, each empty for its
// default inside the home.
struct HomePlaces {
    std::vector<std::string> realHome;
    std::vector<std::string> mappedHome;
    std::vector<std::string> trash;  // the trash folder (its files/ moves)
    std::vector<std::string> data;
    std::vector<std::string> cache;
    std::vector<std::pair<std::vector<std::string>, std::string_view>> userFolders;
};

void addHomeRelocations(const HomePlaces& home, std::vector<Relocation>& relocations) {
    const auto& mappedHome = home.mappedHome;
    auto add = [&](std::vector<std::string> real, std::initializer_list<std::string_view> mapped) {
        if (real.size() >= 2) {
            relocations.push_back({std::move(real), below(mappedHome, mapped)});
        }
    };
    add(home.realHome, {});
    for (const auto& [folder, name] : home.userFolders) {
        add(folder, {name});
    }
    add(home.cache, {"Library", "Caches"});
    add(below(home.cache, {"huggingface"}), {".cache", "huggingface"});
    add(home.data, {"Library", "Application Support"});
    add(below(home.data, {"keyrings"}), {"Library", "Keychains"});
    add(below(home.data, {"pnpm"}), {"Library", "pnpm"});
    add(home.trash, {".local", "share", "Trash"});
    add(below(home.trash, {"files"}), {".Trash"});
    // The Google Cloud tools keep their credentials in ~/.config/gcloud whatever
    // $XDG_CONFIG_HOME says.
    add(below(home.realHome, {".config", "gcloud"}), {".gcloud"});
    // Flatpak keeps each app's folders under ~/.var/app/<id>; the id is the wildcard after the
    // home's own.
    const auto app = below(home.realHome, {".var", "app", ""});
    add(app, {"Library", "Containers", ""});
    add(below(app, {"cache"}), {"Library", "Containers", "", "Data", "Library", "Caches"});
    add(below(app, {"data"}),
        {"Library", "Containers", "", "Data", "Library", "Application Support"});
    add(below(app, {"config"}), {"Library", "Containers", "", "Data", "Library", "Preferences"});
}

// `real` starts with the relocation's components (a wildcard matches any name); the names the
// wildcards matched are appended to `captures`.
bool matches(const Relocation& relocation, Components real,
             std::vector<std::string_view>* captures) {
    if (real.size() < relocation.real.size()) {
        return false;
    }
    for (std::size_t i = 0; i < relocation.real.size(); ++i) {
        const std::string& expected = relocation.real[i];
        if (expected.empty()) {
            if (captures != nullptr) {
                captures->push_back(real[i]);
            }
        } else if (expected != real[i]) {
            return false;
        }
    }
    return true;
}

bool strictlyAbove(Components real, const Relocation& relocation) {
    if (real.size() >= relocation.real.size()) {
        return false;
    }
    for (std::size_t i = 0; i < real.size(); ++i) {
        if (!relocation.real[i].empty() && relocation.real[i] != real[i]) {
            return false;
        }
    }
    return true;
}

// The longest relocation `real` lies in; the first of equal length wins.
const Relocation* bestMatch(const std::vector<Relocation>& relocations, Components real) {
    const Relocation* best = nullptr;
    for (const auto& relocation : relocations) {
        if ((best == nullptr || relocation.real.size() > best->real.size()) &&
            matches(relocation, real, nullptr)) {
            best = &relocation;
        }
    }
    return best;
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

// ".Trash-" and a uid: a disk's freedesktop trash of some account.
bool isVolumeTrashName(std::string_view name) {
    constexpr std::string_view prefix = ".Trash-";
    if (!name.starts_with(prefix) || name.size() == prefix.size()) {
        return false;
    }
    return std::all_of(name.begin() + prefix.size(), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

PathMapping::PathMapping(Places places) {
    std::vector<std::string> home = ownedComponents(places.home);
    if (places.userName.empty() && !home.empty()) {
        places.userName = home.back();
    }
    userName_ = places.userName.empty() ? "user" : std::move(places.userName);

    auto folderOr = [&](const std::string& folder, std::string_view fallback) {
        return ownedComponents(folder.empty() ? places.home + "/" + std::string(fallback) : folder);
    };
    if (!home.empty()) {
        HomePlaces own{
            .realHome = home,
            .mappedHome = {"/", "Users", userName_},
            .trash = {},
            .data = folderOr(places.dataHome, ".local/share"),
            .cache = folderOr(places.cacheHome, ".cache"),
            .userFolders = {},
        };
        own.trash = places.homeTrash.empty() ? below(own.data, {"Trash"})
                                             : ownedComponents(places.homeTrash);
        const std::pair<const std::string*, std::pair<std::string_view, std::string_view>>
            folders[] = {
                {&places.desktopFolder, {"Desktop", "Desktop"}},
                {&places.documentsFolder, {"Documents", "Documents"}},
                {&places.downloadsFolder, {"Downloads", "Downloads"}},
                {&places.musicFolder, {"Music", "Music"}},
                {&places.picturesFolder, {"Pictures", "Pictures"}},
                {&places.publicFolder, {"Public", "Public"}},
                {&places.videosFolder, {"Videos", "Movies"}},
            };
        for (const auto& [folder, names] : folders) {
            auto real = folderOr(*folder, names.first);
            // A folder that is the home itself is turned off.
            if (real != home) {
                own.userFolders.emplace_back(std::move(real), names.second);
            }
        }
        addHomeRelocations(own, account_);
        homeTrash_ = own.trash;
        if (homeTrash_.size() < 2) {
            homeTrash_.clear();  // a trash at the root would swallow every path
        }
        // A scan that meets the home where its link leads (the whole disk, say) finds the same
        // places there.
        std::vector<std::string> resolved = ownedComponents(places.resolvedHome);
        if (resolved.size() >= 2 && resolved != home) {
            const auto rebase = [&](const std::vector<std::string>& folder) {
                if (folder.size() < home.size() ||
                    !std::equal(home.begin(), home.end(), folder.begin())) {
                    return folder;
                }
                std::vector<std::string> moved = resolved;
                moved.insert(moved.end(), folder.begin() + std::ssize(home), folder.end());
                return moved;
            };
            HomePlaces there = own;
            there.realHome = resolved;
            there.trash = rebase(own.trash);
            there.data = rebase(own.data);
            there.cache = rebase(own.cache);
            for (auto& [folder, name] : there.userFolders) {
                folder = rebase(folder);
            }
            addHomeRelocations(there, account_);
            if (!homeTrash_.empty()) {
                homeTrashResolved_ = there.trash;
            }
        }
    }
    volumeTrashName_ = ".Trash-" + std::to_string(places.uid);

    const std::vector<std::string> anyHome = {"/", "home", ""};
    HomePlaces other{
        .realHome = anyHome,
        .mappedHome = {"/", "Users", ""},
        .trash = below(anyHome, {".local", "share", "Trash"}),
        .data = below(anyHome, {".local", "share"}),
        .cache = below(anyHome, {".cache"}),
        .userFolders = {{below(anyHome, {"Videos"}), "Movies"}},
    };
    others_.push_back({{"/", "home"}, {"/", "Users"}});
    addHomeRelocations(other, others_);
}

PathMapping PathMapping::forAccount(const UserAccount& account, std::string_view dataHome,
                                    std::string_view configHome, std::string_view cacheHome) {
    auto folder = [&](std::string_view key, std::string_view fallback) {
        return userFolder(configHome, account.home, key, fallback);
    };
    const std::optional<std::string> resolvedHome = resolvedPath(account.home);
    return PathMapping(Places{
        .home = account.home,
        .resolvedHome = resolvedHome.value_or(std::string()),
        .userName = account.name,
        .uid = account.uid,
        .videosFolder = folder("VIDEOS", "Videos"),
        .homeTrash = std::string(dataHome) + "/Trash",
        .dataHome = std::string(dataHome),
        .cacheHome = std::string(cacheHome),
        .desktopFolder = folder("DESKTOP", "Desktop"),
        .documentsFolder = folder("DOCUMENTS", "Documents"),
        .downloadsFolder = folder("DOWNLOAD", "Downloads"),
        .musicFolder = folder("MUSIC", "Music"),
        .picturesFolder = folder("PICTURES", "Pictures"),
        .publicFolder = folder("PUBLICSHARE", "Public"),
    });
}

PathMapping PathMapping::current() {
    return forAccount(UserAccount::current(), dataHome(), configHome(), cacheHome());
}

void PathMapping::map(Components real, std::vector<std::string_view>& mapped) const {
    mapped.clear();
    if (real.size() < 2 || real.front() != "/") {
        mapped.assign(real.begin(), real.end());
        return;
    }

    // The account's own places first: its folders may have names another home would map
    // differently.
    const Relocation* best = bestMatch(account_, real);
    if (best == nullptr) {
        best = bestMatch(others_, real);
    }
    if (best != nullptr) {
        std::vector<std::string_view> captures;
        matches(*best, real, &captures);
        std::size_t capture = 0;
        for (const std::string& name : best->mapped) {
            if (!name.empty()) {
                mapped.emplace_back(name);
            } else if (capture < captures.size()) {
                mapped.push_back(captures[capture++]);
            }
        }
        mapped.insert(mapped.end(), real.begin() + std::ssize(best->real), real.end());
        return;
    }

    auto appendFrom = [&](std::size_t index) {
        mapped.insert(mapped.end(), real.begin() + static_cast<std::ptrdiff_t>(index), real.end());
    };
    const std::string_view first = real[1];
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
    // A freedesktop trash on another disk, of any account, is where the rules expect the disk's
    // trash: a protected place, never an ordinary hidden folder.
    if (mapped.size() >= 5 && mapped[1] == "Volumes" && isVolumeTrashName(mapped[3]) &&
        mapped[4] == "files") {
        mapped[4] = mapped[3].substr(std::string_view(".Trash-").size());
        mapped[3] = ".Trashes";
    }
}

bool PathMapping::holdsRelocatedPlace(Components real) const {
    if (real.size() < 2 || real.front() != "/") {
        // The root is above every place; a relative path is never mapped.
        return real.size() == 1 && real.front() == "/";
    }
    for (const auto* relocations : {&account_, &others_}) {
        for (const auto& relocation : *relocations) {
            if (strictlyAbove(real, relocation)) {
                return true;
            }
        }
    }
    // The folders mounted disks hang from and the disks themselves hold places that move (each
    // disk to /Volumes, its trash's files/ folder to .Trashes/<uid>), and so does each trash
    // folder on a disk. Whatever holds nothing is mapped as its parent plus its name, which lets
    // a walk stop mapping whole paths below it.
    const std::size_t volumeDepth = diskPathLength(real);
    if (volumeDepth == 0) {
        return false;
    }
    return real.size() <= volumeDepth ||
           (real.size() == volumeDepth + 1 && isVolumeTrashName(real.back()));
}

bool PathMapping::isInTrashFolder(Components real) const {
    for (const auto* trash : {&homeTrash_, &homeTrashResolved_}) {
        if (!trash->empty() && real.size() >= trash->size() &&
            std::equal(trash->begin(), trash->end(), real.begin())) {
            return true;
        }
    }
    if (real.size() < 2 || real.front() != "/") {
        return false;
    }
    // Every other account's home trash, at its default place: an administrator's scan of /home
    // meets them, and their restore records are theirs to keep.
    if (real.size() >= 6 && real[1] == "home" && real[3] == ".local" && real[4] == "share" &&
        real[5] == "Trash") {
        return true;
    }
    const std::size_t volumeDepth = diskPathLength(real);
    return volumeDepth != 0 && real.size() > volumeDepth && isVolumeTrashName(real[volumeDepth]);
}

}  // namespace velmora
