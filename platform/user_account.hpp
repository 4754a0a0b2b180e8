#pragma once

#include <sys/types.h>

#include <string>

namespace velmora {

// The account this process runs as, read from the user database. Components take these values
// injected (so tests use a temporary home); this is where the real ones come from.
struct UserAccount {
    std::string home;  // without a trailing slash; "/" only when the home is the root itself
    std::string name;  // login name; empty when the database has no entry
    uid_t uid = 0;

    // The current user (`getuid`): the database's home, else $HOME, else "/".
    static UserAccount current();
};

}  // namespace velmora
