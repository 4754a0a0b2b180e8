/*
 * Describes the account of the real user id: name and home come from the user database, with
 * fallbacks for the home, which is standardized last.
 */
#include "platform/user_account.hpp"

#include "platform/standardized_path.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace velmora {
UserAccount UserAccount::current() {
    UserAccount account;
    account.uid = getuid();
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no suggestion.
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A missing entry also returns 0, but with found null. The strings of a found entry lie in
    // buffer, so they are copied while it lives.
    if (getpwuid_r(account.uid, &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr) {
        account.name = found->pw_name != nullptr ? found->pw_name : "";
        if (found->pw_dir != nullptr && found->pw_dir[0] == '/') {
            account.home = found->pw_dir;
        }
    }
    if (account.home.empty()) {
        const char* home = std::getenv("HOME");
        account.home = home != nullptr && home[0] == '/' ? home : "/";
    }
    account.home = standardizedPath(account.home);
    return account;
}

}  // namespace velmora
