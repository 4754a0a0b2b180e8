#include "platform/xdg_folders.hpp"

#include <cstdlib>

#include "platform/user_account.hpp"

namespace velmora {

std::string baseFolder(const char* value, std::string_view home, std::string_view fallback) {
    std::string folder;
    if (value != nullptr && value[0] == '/') {
        folder = value;
    } else {
        folder = std::string(home);
        if (folder.empty() || folder.back() != '/') {
            folder += '/';
        }
        folder += fallback;
    }
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

std::string configHome() {
    return baseFolder(std::getenv("XDG_CONFIG_HOME"), UserAccount::current().home, ".config");
}

std::string dataHome() {
    return baseFolder(std::getenv("XDG_DATA_HOME"), UserAccount::current().home, ".local/share");
}

}  // namespace velmora
