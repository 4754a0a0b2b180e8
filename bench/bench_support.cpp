/*
 * Gives the bench commands their common measurements and argument reading: memory figures from
 * /proc/self/status, temporary folders, the PATH and --list form, and a timed scan. Bad arguments
 * and a missing launch time come back as an empty optional, which leaves the response to the
 * caller.
 */
#include "bench/bench_support.hpp"

#include "engine/tree/scanner.hpp"

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace velmora::bench {

namespace {

// A figure of /proc/self/status given in kB ("VmHWM:"), in bytes; 0 when unreadable.
std::int64_t statusBytes(std::string_view key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(key)) {
            // The number is read past leading blanks and ends at " kB": "VmRSS: 2048 kB" gives
            // 2,097,152.
            return std::stoll(line.substr(key.size())) * 1024;
        }
    }
    return 0;
}

}  // namespace

std::int64_t peakRssBytes() {
    return statusBytes("VmHWM:");
}

std::int64_t currentRssBytes() {
    return statusBytes("VmRSS:");
}

std::optional<std::string> makeTemporaryFolder(const std::string& parent) {
    std::string folder =
        (parent.empty() ? std::filesystem::temp_directory_path().string() : parent) +
        "/velmora-bench-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        std::fprintf(stderr, "velmora-bench: no temporary folder\n");
        return std::nullopt;
    }
    return folder;
}

std::optional<PathAndList> pathAndListArguments(std::span<char* const> arguments) {
    std::optional<std::string_view> path;
    bool list = false;
    for (const std::string_view argument : arguments) {
        if (argument == "--list") {
            list = true;
        } else if (!path && !argument.starts_with("--")) {
            path = argument;
        } else {
            // Reached by a second path or an unknown option. --list may stand before or after the
            // path.
            return std::nullopt;
        }
    }
    if (!path) {
        return std::nullopt;
    }
    // The path is a view into the argument's own text, which must outlive the result.
    return PathAndList{*path, list};
}

std::optional<double> secondsSinceLaunch() {
    const char* launched = std::getenv("VELMORA_BENCH_LAUNCH_NS");
    if (launched == nullptr) {
        return std::nullopt;
    }
    // On Linux steady_clock reads CLOCK_MONOTONIC, which processes share, so the launcher's time
    // can be subtracted.
    const auto since = std::chrono::steady_clock::now().time_since_epoch() -
                       std::chrono::nanoseconds(std::strtoll(launched, nullptr, 10));
    return std::chrono::duration<double>(since).count();
}

TimedScan timedScan(std::string_view path, ScanProgress& progress, std::size_t walkers) {
    // Built once, before the watch starts, and shared by later scans.
    static const detail::ScanCalls system;
    TimedScan result;
    Stopwatch watch;
    result.tree = detail::scanTree(path, progress, system, walkers);
    result.seconds = watch.seconds();
    return result;
}

}  // namespace velmora::bench
