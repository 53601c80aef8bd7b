#include "Platform/Image/BuiltinAdjustmentKernels.h"
#include "Platform/Image/BuiltinAdjustments.h"
#include "Platform/Image/CpuFeatures.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/KernelSampling.h"
#include "Platform/Image/SharpenLuminanceKernelAvx2.h"
#include "Platform/Image/SimdFloat4.h"
#include "Platform/Image/ToneMath.h"

#include <algorithm>
#include <cstring>

namespace tw {

namespace {

// sum[i] += tap * from[i] for i < count, four at a time.
void accumulate(float* __restrict sum, const float* __restrict from, float tap, std::size_t count) {
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) simd::store(sum + i, simd::load(sum + i) + simd::load(from + i) * tap);
    for (; i < count; ++i) sum[i] += tap * from[i];
}

// Luminance sharpening (Core Image's CISharpenLuminance: "increases image
// detail by sharpening; it operates on the luminance of the image, the
// chrominance remains unaffected"). Unsharp masking of luminance: with L the
// Rec.709 luminance and Lb its Gaussian blur (sigma "inputRadius", edges
// clamped), every channel gets w (L - Lb) added, so channel differences, hence
// chroma, are untouched. For sharpness s >= 0, w = s. Negative values soften:
// w = 2^s - 1 lies in (-1, 0), which moves the luminance toward its blur and
// never past it (s = -1 is half way, -2 three quarters).
//
// Only the luminance is blurred, one channel instead of four, separably: each
// band of rows blurs the rows it needs horizontally into per-thread scratch,
// then vertically, then adds the detail. A band that follows the one above it
// on the thread (KernelRegion::followsBandAbove) takes the 2 reach rows the
// two share from that scratch instead of blurring them again.
void sharpenRegion(std::span<const KernelInput> in, float* out, std::size_t outRowStride, KernelRegion region,
                   ImageSize, const KernelParams&, const void* payload) {
    const auto& sharpen = *static_cast<const SharpenPayload*>(payload);
    const KernelInput& source = in[0];
    const int reach = sharpen.reach;
    const int width = source.width;
    const int rows = region.height + 2 * reach;
    const auto taps = static_cast<std::size_t>(2 * reach + 1);
    const auto columns = static_cast<std::size_t>(region.width);
    const bool avx2 = cpuHasAvx2Fma();

    // What the scratch rows hold: the horizontal blur of rows [keptFirst,
    // keptFirst + keptRows) (before clamping) of which node's band.
    struct Kept {
        const SharpenPayload* sharpen = nullptr;
        const void* source = nullptr;
        int x = 0, width = 0, first = 0, rows = 0;
    };
    thread_local std::vector<float> padded, horizontal, blurred, rowFloats;
    thread_local Kept kept;
    const int firstRow = region.y - reach;
    // An input kept as halves is read a row at a time into floats.
    const void* const pixels = source.halves ? static_cast<const void*>(source.halves) : source.rgba;
    if (source.halves) rowFloats.resize(static_cast<std::size_t>(width) * 4);
    const bool shares = region.followsBandAbove && kept.sharpen == &sharpen && kept.source == pixels &&
                        kept.x == region.x && kept.width == region.width && kept.first + kept.rows == firstRow + 2 * reach;
    int firstToBlur = 0;
    if (shares) { // moved before the scratch is sized for this band, which may be shorter
        std::memmove(horizontal.data(), horizontal.data() + static_cast<std::size_t>(kept.rows - 2 * reach) * columns,
                     static_cast<std::size_t>(2 * reach) * columns * sizeof(float));
        firstToBlur = 2 * reach;
    }
    kept = {&sharpen, pixels, region.x, region.width, firstRow, rows};
    padded.resize(static_cast<std::size_t>(width + 2 * reach));
    horizontal.resize(static_cast<std::size_t>(rows) * columns);
    blurred.resize(columns);

    for (int r = firstToBlur; r < rows; ++r) {
        const int y = std::clamp(region.y - reach + r, 0, source.height - 1);
        const float* p = rowPixels(source, 0, y, width, rowFloats.data());
        float* row = padded.data() + reach;
        if (avx2)
            sharpen_avx2::luminanceRow(p, row, width);
        else
            for (int x = 0; x < width; ++x) row[x] = tone::luminance(p + 4 * x);
        std::fill_n(padded.begin(), reach, padded[static_cast<std::size_t>(reach)]);
        std::fill_n(padded.begin() + reach + width, reach, padded[static_cast<std::size_t>(reach + width - 1)]);
        float* __restrict h = horizontal.data() + static_cast<std::size_t>(r) * columns;
        const float* __restrict start = padded.data() + region.x;
        if (avx2) {
            sharpen_avx2::convolve(start, 1, sharpen.taps.data(), reach, h, region.width);
            continue;
        }
        std::fill_n(h, columns, 0.0f);
        for (std::size_t k = 0; k < taps; ++k) accumulate(h, start + k, sharpen.taps[k], columns);
    }
    for (int row = 0; row < region.height; ++row) {
        const float* column = horizontal.data() + static_cast<std::size_t>(row) * columns;
        const float* p = rowPixels(source, region.x, region.y + row, region.width, rowFloats.data());
        float* o = out + static_cast<std::size_t>(row) * outRowStride;
        if (avx2) {
            sharpen_avx2::convolve(column, columns, sharpen.taps.data(), reach, blurred.data(), region.width);
            sharpen_avx2::addDetail(p, blurred.data(), sharpen.detailWeight, o, region.width);
            continue;
        }
        std::fill(blurred.begin(), blurred.end(), 0.0f);
        float* __restrict sum = blurred.data();
        for (std::size_t k = 0; k < taps; ++k) accumulate(sum, column + k * columns, sharpen.taps[k], columns);
        for (std::size_t x = 0; x < columns; ++x, p += 4, o += 4) {
            const float detail = sharpen.detailWeight * (tone::luminance(p) - blurred[x]);
            for (int c = 0; c < 3; ++c) o[c] = p[c] + detail;
            o[3] = p[3];
        }
    }
}

} // namespace

void registerSharpenLuminanceKernel(KernelRegistry& registry) {
    registry.registerRowSharingRegionKernel(builtin::sharpenLuminance, sharpenRegion, InputPixels::floatsOrHalves);
    registry.declareRowReach(builtin::sharpenLuminance, [](const KernelParams&, const void* payload) {
        return static_cast<const SharpenPayload*>(payload)->reach;
    });
}

} // namespace tw
