#include "Platform/Image/ChannelBlocks.h"

#include "Platform/Image/PixelFormatRounding.h"

#include <cstring>

#if defined(__x86_64__)
#include "Platform/Image/Avx2Channels.h"

#include <immintrin.h>

namespace tw {

namespace {

using avx2::loadBlock;
using avx2::storeBlock;

__attribute__((target("avx,f16c"))) inline __m256 throughHalf(__m256 v) {
    return _mm256_cvtph_ps(_mm256_cvtps_ph(v, _MM_FROUND_TO_NEAREST_INT));
}

} // namespace

__attribute__((target("avx2"))) void blocksFromPixels(const float* rgba, float* blocks, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) storeBlock(blocks + 4 * i, avx2::loadChannels(rgba + 4 * i));
    if (i == count) return;
    alignas(32) float tail[32] = {};
    std::memcpy(tail, rgba + 4 * i, static_cast<std::size_t>(count - i) * 4 * sizeof(float));
    storeBlock(blocks + 4 * i, avx2::loadChannels(tail));
}

__attribute__((target("avx2,f16c"))) void blocksFromHalves(const std::uint16_t* rgba, float* blocks, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const auto* h = reinterpret_cast<const __m128i*>(rgba + 4 * i);
        storeBlock(blocks + 4 * i,
                   avx2::toChannels(_mm256_cvtph_ps(_mm_loadu_si128(h)), _mm256_cvtph_ps(_mm_loadu_si128(h + 1)),
                                    _mm256_cvtph_ps(_mm_loadu_si128(h + 2)), _mm256_cvtph_ps(_mm_loadu_si128(h + 3))));
    }
    if (i == count) return;
    // The last pixels as halvesToFloats takes a span's end, one by one past its last eight.
    alignas(32) float tail[32] = {};
    halvesToFloats(rgba + 4 * i, tail, static_cast<std::size_t>(count - i) * 4);
    storeBlock(blocks + 4 * i, avx2::loadChannels(tail));
}

__attribute__((target("avx2"))) void pixelsFromBlocks(const float* blocks, float* rgba, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) avx2::storeChannels(rgba + 4 * i, loadBlock(blocks + 4 * i));
    if (i == count) return;
    alignas(32) float tail[32];
    avx2::storeChannels(tail, loadBlock(blocks + 4 * i));
    std::memcpy(rgba + 4 * i, tail, static_cast<std::size_t>(count - i) * 4 * sizeof(float));
}

__attribute__((target("avx2"))) void zeroBlockPixels(float* blocks, int from, int count) {
    if (from >= count) return;
    int i = from & ~7;
    if (i != from) {
        // Keep the lanes of pixels before `from` in this block.
        const __m256 keep = avx2::lanesBelow(from - i);
        float* block = blocks + 4 * i;
        for (int c = 0; c < 32; c += 8) _mm256_storeu_ps(block + c, _mm256_and_ps(keep, _mm256_loadu_ps(block + c)));
        i += 8;
    }
    if (i < count) std::memset(blocks + 4 * i, 0, blockFloats(count - i) * sizeof(float));
}

__attribute__((target("avx2,f16c"))) void roundBlocksToHalf(float* blocks, int count, bool alpha) {
    if (count <= 0) return;
    const std::size_t floats = blockFloats(count);
    const std::size_t channels = alpha ? 32 : 24;
    // roundToFormat takes the floats eight at a time and the last four of an
    // odd count one by one, which keeps a NaN's payload the vector rounding
    // would cut: the last pixel of an odd count is rounded as they are.
    const int last = count - 1, inBlock = last % 8;
    const int lane = inBlock % 2 == 0 ? inBlock / 2 : 4 + inBlock / 2;
    float* const lastBlock = blocks + 4 * (last - inBlock);
    float original[4] = {};
    if (count % 2 != 0)
        for (std::size_t c = 0; c < channels; c += 8) original[c / 8] = lastBlock[c + static_cast<std::size_t>(lane)];
    for (std::size_t i = 0; i < floats; i += 32)
        for (std::size_t c = 0; c < channels; c += 8)
            _mm256_storeu_ps(blocks + i + c, throughHalf(_mm256_loadu_ps(blocks + i + c)));
    if (count % 2 == 0) return;
    for (std::size_t c = 0; c < channels; c += 8)
        lastBlock[c + static_cast<std::size_t>(lane)] = roundToHalf(original[c / 8]);
}
} // namespace tw

#else

namespace tw {
// Never called: channel blocks need AVX2.
void blocksFromPixels(const float*, float*, int) {}
void blocksFromHalves(const std::uint16_t*, float*, int) {}
void pixelsFromBlocks(const float*, float*, int) {}
void zeroBlockPixels(float*, int, int) {}
void roundBlocksToHalf(float*, int, bool) {}
} // namespace tw

#endif
