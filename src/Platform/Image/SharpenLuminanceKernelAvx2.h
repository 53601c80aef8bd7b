#pragma once

#include <cstddef>

// The inner loops of the luminance sharpen for CPUs with AVX2 and FMA
// (SharpenLuminanceKernelAvx2.cpp, compiled with -mavx2 -mfma); callers check
// cpuHasAvx2Fma() first. Taps are symmetric, 2 reach + 1 of them.
namespace tw::sharpen_avx2 {

// out[i] = Rec.709 luminance of RGBA pixel i.
void luminanceRow(const float* rgba, float* out, int count);
// out[i] = sum over k of taps[k] from[i + k * stride]: a row (stride 1) or a
// column of rows (stride = the row length) through the blur.
void convolve(const float* from, std::size_t stride, const float* taps, int reach, float* out, int count);
// out = in + weight (L - blurred) on red, green and blue; alpha kept.
void addDetail(const float* in, const float* blurred, float weight, float* out, int count);

} // namespace tw::sharpen_avx2
