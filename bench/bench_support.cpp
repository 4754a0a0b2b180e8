#include "bench/bench_support.hpp"

#include <fstream>
#include <string>

namespace velmora::bench {

std::int64_t peakRssBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stoll(line.substr(6)) * 1024;
        }
    }
    return 0;
}

}  // namespace velmora::bench
