#pragma once

namespace tw {

// Whether this CPU runs the kernels' AVX2 files (AVX2 and FMA); checked once.
// Kernels ask before they call into code compiled with -mavx2 -mfma. Setting
// TINTWELL_DISABLE_AVX2 in the environment answers no.
bool cpuHasAvx2Fma();

// Whether this CPU runs the AVX-512 rows (F, BW, DQ and VL) on top of AVX2;
// checked once. Setting TINTWELL_DISABLE_AVX512 in the environment answers no
// (the AVX2 rows run), and so does anything that turns AVX2 off.
bool cpuHasAvx512();

} // namespace tw
