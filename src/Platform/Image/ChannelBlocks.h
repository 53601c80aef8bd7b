#pragma once

#include <cstddef>
#include <cstdint>

namespace tw {

// Spans of pixels as channel blocks (PointBlockKernel, KernelRegistry.h): each
// block of 32 floats holds eight pixels as four runs of eight, red, green,
// blue, alpha, in the lanes' order 0 2 4 6 1 3 5 7 (Avx2Channels.h). Block b
// starts at float 32 b, which is where pixel 8 b starts in RGBA too.
// Everything here needs AVX2 (and F16C for the rounding): callers check
// cpuHasAvx2Fma() first.

inline constexpr std::size_t blockFloats(int pixelCount) {
    return static_cast<std::size_t>((pixelCount + 7) / 8) * 32;
}

// `count` RGBA pixels into blocks; lanes past `count` in the last block are zero.
void blocksFromPixels(const float* rgba, float* blocks, int count);
// `count` RGBA pixels of IEEE halves into blocks, the floats halvesToFloats
// gives (PixelFormatRounding.h); lanes past `count` in the last block are zero.
void blocksFromHalves(const std::uint16_t* rgba, float* blocks, int count);
// `count` pixels out of blocks into RGBA; nothing past them is written.
void pixelsFromBlocks(const float* blocks, float* rgba, int count);
// Pixels [from, count) of a block span set to transparent black.
void zeroBlockPixels(float* blocks, int from, int count);
// The first `count` pixels' values rounded to the nearest half (as
// roundToHalf); with `alpha` false the alpha runs are left as they are.
void roundBlocksToHalf(float* blocks, int count, bool alpha);

} // namespace tw
