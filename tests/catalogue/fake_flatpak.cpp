// A scripted stand-in for the flatpak program in tests. Appends its arguments, one per line and
// then an empty line, to the file named by VELMORA_FAKE_FLATPAK_LOG, then acts as
// VELMORA_FAKE_FLATPAK_MODE says:
//   remove   removes the folder named by VELMORA_FAKE_FLATPAK_REMOVE and exits 0
//   succeed  exits 0 and touches nothing
//   fail     writes flatpak-like lines to standard error and exits 1
//   refuse   writes a long refusal of several lines (a progress line redrawn, blank lines,
//            indented ones) to standard error and exits 1
//   cancel   ends itself with SIGINT, as a user's interrupt does
//   hang     waits two minutes
//   stubborn ignores SIGTERM, starts a helper that ignores it too, writes its process id to the
//            file named by VELMORA_FAKE_FLATPAK_READY and waits; after two minutes the helper
//            removes the folder named by VELMORA_FAKE_FLATPAK_REMOVE
//   late     writes VELMORA_FAKE_FLATPAK_READY, then waits; asked to stop (SIGTERM), it removes
//            the folder first and then exits 0
#include <signal.h>
#include <unistd.h>

#include <sys/wait.h>

#include <csignal>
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

volatile std::sig_atomic_t stopAsked = 0;

void askStop(int) {
    stopAsked = 1;
}

void removeTheApp() {
    std::error_code ignored;
    std::filesystem::remove_all(variable("VELMORA_FAKE_FLATPAK_REMOVE"), ignored);
}

// Written whole under another name first, so the test never reads half an id.
void sayReady() {
    const std::string ready = variable("VELMORA_FAKE_FLATPAK_READY");
    std::ofstream(ready + ".part") << ::getpid();
    std::filesystem::rename(ready + ".part", ready);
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
    if (mode == "refuse") {
        std::cerr
            << "Uninstalling…\r\x1b[KUninstalling… 0%\r\x1b[KUninstalling… 100%\n"
            << "Warning: Could not unmount revokefs-fuse filesystem at /var/tmp/flatpak-cache: "
               "device or resource busy\n\n"
            << "error: Failed to uninstall org.videolan.VLC: Flatpak system operation "
               "Uninstall not allowed for user\n"
            << "    Ask an administrator to remove it.\r\n";
        return 1;
    }
    if (mode == "cancel") {
        ::signal(SIGINT, SIG_DFL);
        ::raise(SIGINT);
        return 2;
    }
    if (mode == "stubborn") {
        ::signal(SIGTERM, SIG_IGN);
        if (::fork() == 0) {
            ::sleep(120);
            removeTheApp();
            ::_exit(0);
        }
        sayReady();
        ::sleep(120);
        ::wait(nullptr);
        return 0;
    }
    if (mode == "late") {
        ::signal(SIGTERM, askStop);
        sayReady();
        while (stopAsked == 0) {
            ::pause();
        }
        removeTheApp();
        return 0;
    }
    if (mode == "hang") {
        ::sleep(120);
        return 0;
    }
    std::cerr << "error: unknown mode\n";
    return 3;
}
