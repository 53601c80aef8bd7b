#pragma once

// The AVX2 versions of the per-pixel built-in adjustments
// (BuiltinAdjustmentKernelsAvx2.cpp, compiled with -mavx2 -mfma). Callers check
// cpuHasAvx2Fma() first; the maths is documented in BuiltinAdjustmentKernels.cpp.
namespace tw::builtin_avx2 {

void saturation(float saturation, const float* in, float* out, int count);
void contrast(float contrast, const float* in, float* out, int count);
void vibrance(float amount, const float* in, float* out, int count);
// `shadow` and `highlight` already clamped, `highlight` as 1 - the amount.
void highlightShadow(float shadow, float highlight, const float* in, float* out, int count);

} // namespace tw::builtin_avx2
