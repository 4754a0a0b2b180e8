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
//   the account's home                    -> /Users/<user name>
//   /home/<u>                             -> /Users/<u>        (and /home itself -> /Users)
//   /media/<u>/<v>, /run/media/<u>/<v>    -> /Volumes/<v>
//   /mnt/<v>                              -> /Volumes/<v>
//   the home trash's files folder         -> /Users/<user name>/.Trash
//   /Volumes/<v>/.Trash-<uid>/files       -> /Volumes/<v>/.Trashes/<uid>
//   the Videos folder                     -> /Users/<user name>/Movies
//
// Everything else is left as it is. Components are compared as bytes, as the file system does,
// and whole: /home/annex is not inside /home/ann. Mapped paths are only for the rules; file
// operations always use the real path. Immutable after construction, so any thread may use it.
class PathMapping {
  public:
    struct Places {
        std::string home{};          // absolute; the account's home folder
        std::string userName{};      // its name under /Users; the home's last name when empty
        uid_t uid = 0;               // picks the account's trash on other volumes
        std::string videosFolder{};  // absolute; empty for <home>/Videos
        std::string homeTrash{};     // absolute; the home trash folder, empty for
                                     // <home>/.local/share/Trash
    };

    explicit PathMapping(Places places);

    // The account's places with its freedesktop folders: the home trash in `dataHome`, the
    // Videos folder from user-dirs.dirs in `configHome`.
    static PathMapping forAccount(const UserAccount& account, std::string_view dataHome,
                                  std::string_view configHome);
    // The current account and environment.
    static PathMapping current();

    // Writes the mapped components of `real` ("/" first) into `mapped`, cleared first. The views
    // point into the strings `real` points into, into this mapping or into static text: keep
    // both alive while `mapped` is used. A relative path is copied unchanged.
    void map(std::span<const std::string_view> real, std::vector<std::string_view>& mapped) const;

    // True when `real` is a folder above a place the mapping moves (the home, the Videos folder,
    // the trash folders, the mounted disks): such a folder does not decide for everything inside
    // it, since that place is classified under its mapped path. Below a folder that holds
    // nothing, nothing holds, and a path maps to its parent's mapped path plus its own name.
    bool holdsRelocatedPlace(std::span<const std::string_view> real) const;

    // True for this account's trash folders and everything in them: the home trash folder and a
    // mounted disk's `.Trash-<uid>` at its top. What lies in their files/ folders maps to the
    // layout's trash; the folders themselves and info/, with the record that puts each item
    // back, have no place in that layout, yet must be kept just as carefully.
    bool isInTrashFolder(std::span<const std::string_view> real) const;

    const std::string& userName() const { return userName_; }

  private:
    std::vector<std::string> home_;
    std::vector<std::string> videos_;
    std::vector<std::string> homeTrashFiles_;
    std::vector<std::string> homeTrash_;
    std::string userName_;
    std::string volumeTrashName_;  // ".Trash-<uid>"
    std::string uidText_;
};

}  // namespace velmora
