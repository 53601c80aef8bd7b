#pragma once

// The AVX2 versions of the per-pixel adjustment kernels (AdjustmentKernelsAvx2.cpp,
// compiled with -mavx2 -mfma). Callers check cpuHasAvx2Fma() first. The portable
// kernels read their parameters into these constants once per span and keep
// the cases the fast path does not cover (degenerate or non-finite settings).
namespace tw::adjustments_avx2 {

struct VignetteConstants {
    float amount;          // -1...1
    float inner;           // smoothstep edges on the normalised distance
    float inverseSpan;     // 1 / (outer - inner), outer > inner
    float centreX, centreY;
    float invHalfDiagonal;
};
void vignette(const VignetteConstants& k, const float* in, float* out, int count, int x, int y);

// With `blocks`, `in` and `out` are channel blocks (ChannelBlocks.h) instead of RGBA.
void highlightAdjust(float amount, const float* in, float* out, int count, bool blocks = false);

struct BlacksWhitesConstants {
    float blacks, whites; // already times the strength
    float footprint;      // 1...4
    float lift;           // max(blacks, 0)
    bool square;          // footprint == 2
};
void blacksWhites(const BlacksWhitesConstants& k, const float* in, float* out, int count, bool blocks = false);

} // namespace tw::adjustments_avx2
