#include "Platform/Image/CpuFeatures.h"

#include <cstdlib>

namespace tw {

bool cpuHasAvx2Fma() {
#if defined(__x86_64__) || defined(__i386__)
    // TINTWELL_DISABLE_AVX2=1 runs the portable kernels, to compare or measure them.
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
                            std::getenv("TINTWELL_DISABLE_AVX2") == nullptr;
    return has;
#else
    return false;
#endif
}

bool cpuHasAvx512() {
#if defined(__x86_64__)
    // TINTWELL_DISABLE_AVX512=1 keeps to the AVX2 rows, to compare or measure them.
    static const bool has = cpuHasAvx2Fma() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
                            std::getenv("TINTWELL_DISABLE_AVX512") == nullptr;
    return has;
#else
    return false;
#endif
}

} // namespace tw
