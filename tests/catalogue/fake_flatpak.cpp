// A scripted stand-in for the flatpak program in tests. Appends its arguments, one per line and
// then an empty line, to the file named by VELMORA_FAKE_FLATPAK_LOG, then acts as
// VELMORA_FAKE_FLATPAK_MODE says:
//   remove   removes the folder named by VELMORA_FAKE_FLATPAK_REMOVE and exits 0
//   succeed  exits 0 and touches nothing
//   fail     writes flatpak-like lines to standard error and exits 1
//   cancel   ends itself with SIGINT, as a user's interrupt does
//   hang     waits two minutes
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::string log = variable("VELMORA_FAKE_FLATPAK_LOG"); !log.empty()) {
        std::ofstream out(log, std::ios::app);
        for (int i = 1; i < argc; ++i) {
            out << argv[i] << '\n';
        }
        out << '\n';
    }
    const std::string mode = variable("VELMORA_FAKE_FLATPAK_MODE");
    if (mode == "remove") {
        std::error_code ignored;
        std::filesystem::remove_all(variable("VELMORA_FAKE_FLATPAK_REMOVE"), ignored);
        return 0;
    }
    if (mode == "succeed") {
        return 0;
    }
    if (mode == "fail") {
        std::cerr << "Looking for matches…\n"
                  << "error: Flatpak system operation Uninstall not allowed for user\n\n";
        return 1;
    }
    if (mode == "cancel") {
        ::signal(SIGINT, SIG_DFL);
        ::raise(SIGINT);
        return 2;
    }
    if (mode == "hang") {
        ::sleep(120);
        return 0;
    }
    std::cerr << "error: unknown mode\n";
    return 3;
}
