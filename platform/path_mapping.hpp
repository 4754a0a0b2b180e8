#pragma once

#include <sys/types.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct UserAccount;

// Splits a path into components: "/" first for an absolute path, then one name per folder or
// file. Empty pieces and "." are skipped and ".." drops the name before it (never the "/"), as a
// standardized path has them. The views point into `path`; `components` is cleared first.
void splitPath(std::string_view path, std::vector<std::string_view>& components);

// Turns the components of a real path into the layout the classification rules are written for:
//
//   the account's home, /home/<u>           -> /Users/<user name>, /Users/<u> (/home -> /Users)
//   a home trash's files folder             -> <home>/.Trash
//   the user folders of user-dirs.dirs      -> <home>/Desktop, Documents, Downloads, Music,
//                                              Pictures, Movies, Public
//   the cache folder ($XDG_CACHE_HOME)      -> <home>/Library/Caches
//   the data folder ($XDG_DATA_HOME)        -> <home>/Library/Application Support
//     its keyrings                          -> <home>/Library/Keychains
//   ~/.var/app/<id> (Flatpak)               -> <home>/Library/Containers/<id>, its cache, data
//                                              and config -> Data/Library/Caches,
//                                              Application Support, Preferences
//   ~/.config/gcloud                        -> <home>/.gcloud
//   /media/<u>/<v>, /run/media/<u>/<v>      -> /Volumes/<v>
//   /mnt/<v>                                -> /Volumes/<v>
//   /Volumes/<v>/.Trash-<uid>/files         -> /Volumes/<v>/.Trashes/<uid>, for any uid
//
// The account's own folders come from its environment and user-dirs.dirs (localised names
// included); other homes use the default names. Places the rules already know where Linux keeps
// them stay there: the trash folder itself, ~/.cache/huggingface, and the data folder's pnpm
// store goes where the rules look for it. Everything else is left as it is. Components are
// compared as bytes, as the file system does, and whole: /home/annex is not inside /home/ann.
// Mapped paths are only for the rules; file operations always use the real path. Immutable after
// construction, so any thread may use it.
class PathMapping {
  public:
    // The account's places; an empty folder takes its default inside `home`.
    struct Places {
        std::string home{};          // absolute; the account's home folder
        std::string resolvedHome{};  // absolute; where `home` leads when a link is on its path
                                     // (its places are the home's there too), else empty
        std::string userName{};      // its name under /Users; the home's last name when empty
        uid_t uid = 0;               // picks the account's trash folders on other disks
        std::string videosFolder{};  // absolute; empty for <home>/Videos
        std::string homeTrash{};     // absolute; the home trash folder, empty for
                                     // <dataHome>/Trash
        std::string dataHome{};      // absolute; empty for <home>/.local/share
        std::string cacheHome{};     // absolute; empty for <home>/.cache
        std::string desktopFolder{};
        std::string documentsFolder{};
        std::string downloadsFolder{};
        std::string musicFolder{};
        std::string picturesFolder{};
        std::string publicFolder{};
    };

    explicit PathMapping(Places places);

    // The account's places with its freedesktop folders: the data folder and the home trash in
    // `dataHome`, the user folders from user-dirs.dirs in `configHome`, the cache folder in
    // `cacheHome` (empty: <home>/.cache).
    static PathMapping forAccount(const UserAccount& account, std::string_view dataHome,
                                  std::string_view configHome, std::string_view cacheHome = {});
    // The current account and environment.
    static PathMapping current();

    // Writes the mapped components of `real` ("/" first) into `mapped`, cleared first. The views
    // point into the strings `real` points into, into this mapping or into static text: keep
    // both alive while `mapped` is used. A relative path is copied unchanged.
    void map(std::span<const std::string_view> real, std::vector<std::string_view>& mapped) const;

    // True when `real` is a folder above a place the mapping moves (a home, its trash, user,
    // cache, data and Flatpak folders, the mounted disks and their trash folders): such a folder
    // does not decide for everything inside it, since that place is classified under its mapped
    // path. Below a folder that holds nothing, nothing holds, and a path maps to its parent's
    // mapped path plus its own name.
    bool holdsRelocatedPlace(std::span<const std::string_view> real) const;

    // True for the trash folders of this and every other account and everything in them: the
    // home trash folder, another home's ~/.local/share/Trash, and a mounted disk's
    // `.Trash-<uid>` at its top, whatever the uid. What lies in their files/ folders maps to the
    // layout's trash; the folders themselves and info/, with the record that puts each item
    // back, have no place in that layout, yet must be kept just as carefully.
    bool isInTrashFolder(std::span<const std::string_view> real) const;

    const std::string& userName() const { return userName_; }

    // One place that moves: components of the real path, "/" first, and of its mapped path. An
    // empty real component matches any one name; the n-th empty mapped component stands for the
    // name the n-th one matched.
    struct Relocation {
        std::vector<std::string> real;
        std::vector<std::string> mapped;
    };

  private:
    std::vector<Relocation> account_;     // the account's own places; tried first
    std::vector<Relocation> others_;      // every other home under /home, by default names
    std::vector<std::string> homeTrash_;  // the account's trash folder; empty without a home
    std::vector<std::string> homeTrashResolved_;  // the same through the home's resolved path
    std::string volumeTrashName_;                 // ".Trash-<uid>"
    std::string userName_;
};

}  // namespace velmora
