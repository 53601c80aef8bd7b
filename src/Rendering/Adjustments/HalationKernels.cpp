#include "Platform/Image/KernelParamAccess.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/SimdFloat4.h"
#include "Platform/Image/ToneMath.h"
#include "Rendering/Adjustments/AdjustmentKernels.h"
#include "Rendering/Adjustments/StretchedSampling.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

// Positive and finite, else 0: a glow only ever adds light, and a NaN pixel must not spread.
float light(float v) { return v > 0.0f && v < 3.0e38f ? v : 0.0f; }

struct Knee {
    float low, high, centre, emphasis;
    // The share of a value above the knee: smoothstep over centre +- width, with
    // the part above the centre emphasised by 1 + emphasis * (v - centre).
    float operator()(float v) const { return tone::smoothstep(low, high, v) * (1.0f + emphasis * std::max(v - centre, 0.0f)); }
};

// Halation extract, at the output's (reduced) size. Each output pixel reads the
// input at its stretched position (a 2x2 box at exactly half size), then:
// - the knee passes what lies above "kneeCenter", softened over +-"kneeWidth";
//   with "scalarKnee" 1 one weight from the luminance scales all channels (a
//   glow of the highlight's own colour), else each channel passes on its own;
// - "highlightEmphasis" boosts each value by 1 + emphasis * (v - centre) above
//   the centre, so the brightest points glow more than in proportion;
// - "crossBlend" (a, b) scatters light toward the deepest layer of the film:
//   red gains a green + b blue, green gains b blue.
// Alpha is 1; the composite uses the picture's own.
void halationExtractRegion(std::span<const KernelInput> in, float* out, std::size_t outRowStride, KernelRegion region,
                           ImageSize size, const KernelParams& params, const void*) {
    const float centre = paramOr(params, "kneeCenter", 0.5f);
    const float width = std::max(paramOr(params, "kneeWidth", 0.1f), 0.0f);
    const Float2 cross = paramOr(params, "crossBlend", Float2{0.0f, 0.0f});
    const bool scalar = paramOr(params, "scalarKnee", 0.0f) > 0.5f;
    const Knee knee{centre - width, centre + width, centre, paramOr(params, "highlightEmphasis", 0.0f)};
    thread_local std::vector<StretchedColumn> columns;
    stretched::fillColumns(in[0], size.width, region.x, region.width, columns);
    for (int row = 0; row < region.height; ++row) {
        const StretchedRow source = stretched::row(in[0], size.height, region.y + row);
        float* o = out + static_cast<std::size_t>(row) * outRowStride;
        for (int col = 0; col < region.width; ++col, o += 4) {
            const simd::Float4 s = stretched::sample(source, columns[static_cast<std::size_t>(col)]);
            float v[3] = {light(s[0]), light(s[1]), light(s[2])};
            if (scalar) {
                const float k = knee(tone::luminance(v));
                for (float& c : v) c *= k;
            } else {
                for (float& c : v) c *= knee(c);
            }
            o[0] = v[0] + cross[0] * v[1] + cross[1] * v[2];
            o[1] = v[1] + cross[1] * v[2];
            o[2] = v[2];
            o[3] = 1.0f;
        }
    }
}

// Halation composite over [picture, near glow, far glow] (the glows smaller,
// stretched bilinearly). Per channel c:
//   g = gain * channelReturn_c * ((1 - tailMix_c) near_c + tailMix_c far_c)
//   out_c = in_c + intensity * g / (1 + g)
// The glow is added as light; g / (1 + g) rolls it off so a large bright area
// gains at most one unit of light instead of the full gain. Alpha is the picture's.
void halationCompositeRegion(std::span<const KernelInput> in, float* out, std::size_t outRowStride,
                             KernelRegion region, ImageSize size, const KernelParams& params, const void*) {
    const float intensity = paramOr(params, "intensity", 0.0f);
    const Float4 tail = paramOr(params, "tailMix", Float4{0, 0, 0, 0});
    const Float4 ret = paramOr(params, "channelReturn", Float4{1, 1, 1, 0});
    const float gain = paramOr(params, "gain", 1.0f);
    // Per lane: g = nearWeight * near + farWeight * far; alpha lanes weigh 0.
    const simd::Float4 farWeight{gain * ret[0] * tail[0], gain * ret[1] * tail[1], gain * ret[2] * tail[2], 0.0f};
    const simd::Float4 nearWeight =
        simd::Float4{gain * ret[0], gain * ret[1], gain * ret[2], 0.0f} - farWeight;
    const simd::Float4 zero = simd::splat(0.0f), one = simd::splat(1.0f), largest = simd::splat(3.0e38f);
    thread_local std::vector<StretchedColumn> nearColumns, farColumns;
    thread_local std::vector<float> nearScratch, farScratch;
    stretched::fillColumns(in[1], size.width, region.x, region.width, nearColumns);
    stretched::fillColumns(in[2], size.width, region.x, region.width, farColumns);
    const KernelInput& picture = in[0];
    for (int row = 0; row < region.height; ++row) {
        const int y = region.y + row;
        const float* near = stretched::blendRow(in[1], size.height, y, nearScratch);
        const float* far = stretched::blendRow(in[2], size.height, y, farScratch);
        const float* p = picture.rgba + static_cast<std::size_t>(y) * picture.rowStride +
                         static_cast<std::size_t>(region.x) * 4;
        float* o = out + static_cast<std::size_t>(row) * outRowStride;
        for (int col = 0; col < region.width; ++col, o += 4, p += 4) {
            const auto c = static_cast<std::size_t>(col);
            simd::Float4 g = nearWeight * stretched::sampleBlended(near, nearColumns[c]) +
                             farWeight * stretched::sampleBlended(far, farColumns[c]);
            g = (g > zero && g < largest) ? g : zero; // also drops NaN
            const simd::Float4 pixel = simd::load(p);
            simd::Float4 result = pixel + intensity * g / (one + g);
            result[3] = pixel[3];
            simd::store(o, result);
        }
    }
}

} // namespace

void registerHalationKernels(KernelRegistry& registry) {
    registry.registerRegionKernel(kernel::halationExtract, halationExtractRegion);
    registry.registerRegionKernel(kernel::halationComposite, halationCompositeRegion);
}

} // namespace tw
