#include "Platform/Image/ColorSpaceMath.h"
#include "Platform/Image/KernelParamAccess.h"
#include "Platform/Image/KernelRegistry.h"
#include "Rendering/Finishing/FilmGrainPass.h"
#include "Rendering/Finishing/FinishingKernels.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace tw::finishing {

// "filmGrainFragment": adds plate grain to the picture in sRGB-encoded values,
// where grain of one size looks equally strong at every level.
//
// The plate (input 1) holds three independent grain fields, one per emulsion
// layer, each stored as 0.5 + g / 8 with g of mean 0 and variance 1 (see
// tools/assetgen). It tiles: reads wrap around.
//
// For the output pixel at uv = ((x + 0.5) / W, (y + 0.5) / H):
//   fine   A = plate(fract(uv · "layerAUVScale" · "plateFlip" + "plateOffset"))
//   coarse B = plate(fract(uv · "layerBUVScale" · "plateFlip" + "plateOffset" + "layerShift"))
// With r = "layerBWeight" and the tone response w(Y) of the pixel's encoded luma Y:
//   w(Y) = inverseNorm · Y / (Y + toe) · (1 - shoulder · Y²), at least 0
// (a rise out of the blacks and a fall toward white, peaking near 1 in the mid-tones),
// the coarse layer following tone less: wB = coarse + (1 - coarse) w.
//   layer_c = ((1 - r) w A_c + r wB B_c) / sqrt((1 - r)² + r²)      (variance kept while mixing)
//   mono    = (layer_r + layer_g + layer_b) / sqrt 3                 (grain common to all channels)
//   grain_c = mono + k · (layer_c - mean(layer)) · sqrt(3/2)         (plus colour grain)
// k = "chromaParams".x + "chromaParams".y · (1 - Y): colour film shows its dye
// clouds most in the shadows. Then, with t = "textureMix" (the share of grain that
// scales with the level instead of being added evenly):
//   encoded_c += "amplitude" · grain_c · ((1 - t) + 2 t · clamp(encoded_c, 0, 1))
// Alpha is kept. A parameter that is not finite, or an empty plate, copies the input.
// The constants and the plate come from the node's payload (FilmGrainPass.h).
namespace {

constexpr float kPlateSignalScale = 8.0f;
constexpr float kInverseSqrt3 = 0.57735027f;
constexpr float kSqrtThreeHalves = 1.22474487f;

float fract(float v) { return v - std::floor(v); }

// Bilinear read of the tiling plate at plate coordinates (u, v) in 0...1, wrapping at the edges.
void samplePlate(const KernelInput& plate, float u, float v, float* out) {
    const float px = fract(u) * static_cast<float>(plate.width) - 0.5f;
    const float py = fract(v) * static_cast<float>(plate.height) - 0.5f;
    const float fx = std::floor(px), fy = std::floor(py);
    const float tx = px - fx, ty = py - fy;
    auto wrap = [](float i, int n) {
        int k = static_cast<int>(std::clamp(i, -1.0f, static_cast<float>(n)));
        if (k < 0) k += n;
        if (k >= n) k -= n;
        return k;
    };
    const int x0 = wrap(fx, plate.width), x1 = wrap(fx + 1.0f, plate.width);
    const int y0 = wrap(fy, plate.height), y1 = wrap(fy + 1.0f, plate.height);
    auto at = [&](int x, int y) { return plate.rgba + static_cast<std::size_t>(y) * plate.rowStride + static_cast<std::size_t>(x) * 4; };
    const float *p00 = at(x0, y0), *p10 = at(x1, y0), *p01 = at(x0, y1), *p11 = at(x1, y1);
    for (int c = 0; c < 3; ++c) {
        const float top = p00[c] + tx * (p10[c] - p00[c]);
        const float bottom = p01[c] + tx * (p11[c] - p01[c]);
        out[c] = ((top + ty * (bottom - top)) - 0.5f) * kPlateSignalScale;
    }
}

float toneResponse(const FilmGrainPass& g, float luma) {
    const float rise = luma / std::max(luma + g.toe, 1e-6f);
    return std::max(g.inverseNorm * rise * (1.0f - g.shoulder * luma * luma), 0.0f);
}

void grainPixel(const FilmGrainPass& g, const KernelInput& plate, const color::FastTransfer& srgb, float u, float v,
                const float* p, float* o) {
    float e[3];
    for (int c = 0; c < 3; ++c) e[c] = srgb.encode(p[c]);
    const float luma = std::clamp(0.2126f * e[0] + 0.7152f * e[1] + 0.0722f * e[2], 0.0f, 1.0f);
    float a[3], b[3];
    samplePlate(plate, u * g.scaleAx * g.flipx + g.offsetx, v * g.scaleAy * g.flipy + g.offsety, a);
    samplePlate(plate, u * g.scaleBx * g.flipx + g.offsetx + g.shiftx, v * g.scaleBy * g.flipy + g.offsety + g.shifty, b);
    const float w = toneResponse(g, std::isnan(luma) ? 0.0f : luma);
    const float wB = g.coarse + (1.0f - g.coarse) * w;
    float layer[3];
    for (int c = 0; c < 3; ++c) layer[c] = ((1.0f - g.weightB) * w * a[c] + g.weightB * wB * b[c]) * g.layerNorm;
    const float sum = layer[0] + layer[1] + layer[2];
    const float mono = sum * kInverseSqrt3;
    const float mean = sum / 3.0f;
    const float k = g.chromaBase + g.chromaShadow * (1.0f - luma);
    for (int c = 0; c < 3; ++c) {
        const float grain = mono + k * (layer[c] - mean) * kSqrtThreeHalves;
        const float texture = (1.0f - g.textureMix) + 2.0f * g.textureMix * std::clamp(e[c], 0.0f, 1.0f);
        o[c] = srgb.decode(e[c] + g.amplitude * grain * texture);
    }
    o[3] = p[3];
}

void grainSpan(const float* const* in, float* out, int count, int x, int y, ImageSize size, const KernelParams&,
               const void* payload) {
    const auto* pass = static_cast<const FilmGrainPass*>(payload);
    if (!pass || !pass->usable) {
        std::memcpy(out, in[0], static_cast<std::size_t>(count) * 4 * sizeof(float));
        return;
    }
    if (finishingAvx2Available())
        filmGrainSpanAvx2(*pass, in[0], out, count, x, y, size);
    else
        filmGrainSpanPortable(*pass, in[0], out, count, x, y, size);
}

// A pass that draws nothing copies its input: the RGBA form does that.
bool grainBlocks(const float* const* in, float* out, int count, int x, int y, ImageSize size, const KernelParams&,
                 const void* payload) {
    const auto* pass = static_cast<const FilmGrainPass*>(payload);
    if (!pass || !pass->usable || !finishingAvx2Available()) return false;
    filmGrainBlocksAvx2(*pass, in[0], out, count, x, y, size);
    return true;
}

} // namespace

FilmGrainPass FilmGrainPass::make(const KernelParams& params, std::shared_ptr<const PixelBuffer> plate) {
    const Float2 a = paramOr(params, "layerAUVScale", Float2{}), b = paramOr(params, "layerBUVScale", Float2{});
    const Float2 shift = paramOr(params, "layerShift", Float2{}), offset = paramOr(params, "plateOffset", Float2{});
    const Float2 flip = paramOr(params, "plateFlip", Float2{1, 1});
    const Float4 tone = paramOr(params, "toneParams", Float4{});
    const Float2 chroma = paramOr(params, "chromaParams", Float2{});
    FilmGrainPass g{a[0], a[1], b[0], b[1], shift[0], shift[1], offset[0], offset[1], flip[0], flip[1],
                    paramOr(params, "layerBWeight", 0.0f), paramOr(params, "amplitude", 0.0f),
                    paramOr(params, "textureMix", 0.0f), tone[0], tone[1], tone[2], tone[3], chroma[0], chroma[1], 1.0f,
                    false, std::move(plate)};
    static std::atomic<std::uint64_t> made{0};
    g.serial = ++made;
    const float r = g.weightB;
    g.layerNorm = 1.0f / std::sqrt((1.0f - r) * (1.0f - r) + r * r); // (1 - r)² + r² is at least 1/2
    const float all[] = {g.scaleAx, g.scaleAy, g.scaleBx, g.scaleBy, g.shiftx, g.shifty, g.offsetx, g.offsety,
                         g.flipx, g.flipy, g.weightB, g.amplitude, g.textureMix, g.toe, g.shoulder, g.inverseNorm,
                         g.coarse, g.chromaBase, g.chromaShadow, g.layerNorm};
    g.usable = g.plate && g.plate->width > 0 && g.plate->height > 0 &&
               std::all_of(std::begin(all), std::end(all), [](float v) { return std::isfinite(v); });
    return g;
}

void filmGrainSpanPortable(const FilmGrainPass& pass, const float* in, float* out, int count, int x, int y,
                           ImageSize size) {
    const color::FastTransfer& srgb = color::FastTransfer::forSpace(ColorSpace::sRGB);
    const KernelInput plate = pass.plateView();
    const float width = static_cast<float>(size.width), height = static_cast<float>(size.height);
    const float v = (y + 0.5f) / height;
    for (int i = 0; i < count; ++i)
        grainPixel(pass, plate, srgb, (x + i + 0.5f) / width, v, in + 4 * i, out + 4 * i);
}

void registerFilmGrainKernel() {
    static const bool registered = [] {
        KernelRegistry::shared().registerPointKernel(kFilmGrainKernel, grainSpan, {grainBlocks, true, 1});
        return true;
    }();
    (void)registered;
}

} // namespace tw::finishing
