/*
 * Takes the calling thread's block-input count from getrusage, turning failure or a negative value
 * into zero.
 */
#include "platform/thread_disk_reads.hpp"

#include <sys/resource.h>

namespace velmora {

std::uint64_t threadDiskReads() {
    rusage usage{};
    if (::getrusage(RUSAGE_THREAD, &usage) != 0 || usage.ru_inblock < 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(usage.ru_inblock);
}

}  // namespace velmora
