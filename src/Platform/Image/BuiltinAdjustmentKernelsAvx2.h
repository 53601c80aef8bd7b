#pragma once

// The AVX2 versions of the per-pixel built-in adjustments
// (BuiltinAdjustmentKernelsAvx2.cpp, compiled with -mavx2 -mfma). Callers check
// cpuHasAvx2Fma() first; the maths is documented in BuiltinAdjustmentKernels.cpp.
// With `blocks`, `in` and `out` are channel blocks (ChannelBlocks.h) instead of RGBA.
namespace tw::builtin_avx2 {

void saturation(float saturation, const float* in, float* out, int count, bool blocks = false);
void contrast(float contrast, const float* in, float* out, int count, bool blocks = false);
void vibrance(float amount, const float* in, float* out, int count, bool blocks = false);
// `shadow` and `highlight` already clamped, `highlight` as 1 - the amount.
void highlightShadow(float shadow, float highlight, const float* in, float* out, int count, bool blocks = false);

} // namespace tw::builtin_avx2
