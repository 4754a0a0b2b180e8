/*
 * Reads the thread's voluntary context switches from getrusage; the sign check keeps the unsigned
 * cast from wrapping.
 */
#include "platform/thread_waits.hpp"

#include <sys/resource.h>

namespace velmora {

std::uint64_t threadWaits() {
    rusage usage{};
    if (::getrusage(RUSAGE_THREAD, &usage) != 0 || usage.ru_nvcsw < 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(usage.ru_nvcsw);
}

}  // namespace velmora
