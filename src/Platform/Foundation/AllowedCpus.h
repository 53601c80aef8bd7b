#pragma once

namespace tw {

// The CPUs the calling thread may run on: hardware_concurrency() counts every
// CPU of the machine, also those a CPU set (taskset, a container's cpuset)
// keeps the process off. Worker counts sized by the machine instead put
// several threads on each allowed CPU, each with its own working memory.
unsigned allowedCpuCount();

} // namespace tw
