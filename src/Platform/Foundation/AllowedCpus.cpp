#include "Platform/Foundation/AllowedCpus.h"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace tw {

unsigned allowedCpuCount() {
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
        return std::min(hardware, static_cast<unsigned>(CPU_COUNT(&set)));
#endif
    return hardware;
}

} // namespace tw
