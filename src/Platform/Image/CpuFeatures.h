#pragma once

namespace tw {

// Whether this CPU runs the kernels' AVX2 files (AVX2 and FMA); checked once.
// Kernels ask before they call into code compiled with -mavx2 -mfma. Setting
// TINTWELL_DISABLE_AVX2 in the environment answers no.
bool cpuHasAvx2Fma();

} // namespace tw
