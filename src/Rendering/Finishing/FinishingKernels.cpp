/*
 * Answers from a cached CPU check whether both AVX2 and FMA exist; other architectures get false.
 */
#include "Rendering/Finishing/FinishingKernels.h"

namespace tw::finishing {

bool finishingAvx2Available() {
#if defined(__x86_64__)
    static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return available;
#else
    return false;
#endif
}

} // namespace tw::finishing
