#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/tree/scan_progress.hpp"
#include "engine/tree/scan_tree.hpp"

namespace velmora::bench {

// Figures are printed one per line as "name value", so scripts can compare runs.
inline void printFigure(std::string_view name, std::int64_t value) {
    std::printf("%.*s %lld\n", static_cast<int>(name.size()), name.data(),
                static_cast<long long>(value));
}

inline void printFigure(std::string_view name, double value) {
    std::printf("%.*s %.6f\n", static_cast<int>(name.size()), name.data(), value);
}

// The process's peak resident set, from /proc/self/status (VmHWM); 0 when unreadable.
std::int64_t peakRssBytes();
// The process's resident set now (VmRSS); 0 when unreadable.
std::int64_t currentRssBytes();

// A new folder in `parent` (the system's temporary folder when empty); nothing, with a word on
// stderr, when none can be made. The caller removes it.
std::optional<std::string> makeTemporaryFolder(const std::string& parent = {});

// The arguments of a command that takes "PATH [--list]"; nothing when they are not of that form.
struct PathAndList {
    std::string_view path;
    bool list = false;
};
std::optional<PathAndList> pathAndListArguments(std::span<char* const> arguments);

// One timed scan of PATH as the program runs it. The path is made absolute first, so that the
// rules that read the tree's paths see the whole path.
struct TimedScan {
    std::shared_ptr<ScanTree> tree;
    double seconds = 0;
};
// `walkers`: that many walker threads from the start, no more added; 0 for the program's own
// choice.
TimedScan timedScan(std::string_view path, ScanProgress& progress, std::size_t walkers = 0);

// The time since the launcher (compare-scan) launched this program, when it said when: it gives
// that time in VELMORA_BENCH_LAUNCH_NS as CLOCK_MONOTONIC nanoseconds, so the program's own start
// can be told apart from its scan.
std::optional<double> secondsSinceLaunch();

class Stopwatch {
  public:
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace velmora::bench
