#include "Platform/Image/ColorSpaceMath.h"
#include "Platform/Image/KernelParamAccess.h"
#include "Platform/Image/KernelRegistry.h"
#include "Rendering/Finishing/FinishingKernels.h"
#include "Rendering/Finishing/HSLBands.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tw::finishing {

// "hsl_fragment": per-band hue, saturation and luminance in the HSL model of the
// sRGB-encoded colour, the space the bands are named in.
//
// Band membership: the bands are centred at the hues 0 (red), 30 (orange),
// 60 (yellow), 120 (green), 180 (aqua), 240 (blue), 270 (purple) and 300
// (magenta) degrees. A colour of hue h between two neighbouring centres takes
// (1 - t) of the lower band's settings and t of the upper's, t the position of
// h between them, so the weights sum to one and a band never reaches past its
// neighbours' centres: moving one band leaves the hues at every other centre,
// and all hues beyond its neighbours, untouched.
//
// With the blended offsets (hue shift in radians, saturation s, luminance l):
//   H' = H + shift;   S' = clamp(S (1 + s), 0, 1);   L' = L + l S min(L, 1 - L)
// The luminance change scales with the colour's saturation (greys keep their
// level) and never leaves 0...1. Greys (no chroma) pass through. Colours beyond
// 0...1 are adjusted through their in-range part: the change computed for the
// clamped colour is added to the original, so extended values survive.
namespace {

constexpr std::array<float, 9> kCentres{0, 30, 60, 120, 180, 240, 270, 300, 360};
constexpr float kRadiansToDegrees = 57.29577951f;

float unit(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// Hue in degrees [0, 360) of a colour with chroma d > 0.
float hueDegrees(float r, float g, float b, float max, float d) {
    float h;
    if (max == r)
        h = (g - b) / d;
    else if (max == g)
        h = (b - r) / d + 2.0f;
    else
        h = (r - g) / d + 4.0f;
    h *= 60.0f;
    return h < 0.0f ? h + 360.0f : h;
}

// HSL to RGB without a sector index: f(n) = L - a max(-1, min(k - 3, 9 - k, 1)), k = (n + h/30) mod 12.
float hslChannel(float n, float h, float a, float l) {
    float k = n + h / 30.0f;
    if (k >= 12.0f) k -= 12.0f;
    if (k >= 12.0f) k -= 12.0f;
    return l - a * std::max(-1.0f, std::min({k - 3.0f, 9.0f - k, 1.0f}));
}

void adjustPixel(const HSLBands& s, const color::FastTransfer& srgb, const float* p, float* o) {
    const float er = srgb.encode(p[0]), eg = srgb.encode(p[1]), eb = srgb.encode(p[2]);
    const float r = unit(er), g = unit(eg), b = unit(eb);
    const float max = std::max({r, g, b}), min = std::min({r, g, b});
    const float d = max - min;
    o[3] = p[3];
    if (!(d > 1e-6f)) {
        std::copy(p, p + 3, o);
        return;
    }
    const float l = 0.5f * (max + min);
    const float sat = d / (1.0f - std::fabs(2.0f * l - 1.0f));
    const float h = hueDegrees(r, g, b, max, d);

    std::size_t k = 0;
    while (k < 7 && h >= kCentres[k + 1]) ++k;
    if (s.neutral[k]) {
        std::copy(p, p + 3, o);
        return;
    }
    const float t = (h - s.centre[k]) / s.width[k];
    const float shift = s.hueBase[k] + t * s.hueDelta[k];
    const float dSat = s.satBase[k] + t * s.satDelta[k];
    const float dLum = s.lumBase[k] + t * s.lumDelta[k];

    float h2 = h + shift;
    if (h2 < 0.0f) h2 += 360.0f;
    if (h2 >= 360.0f) h2 -= 360.0f;
    const float s2 = unit(sat * (1.0f + dSat));
    const float l2 = l + dLum * sat * std::min(l, 1.0f - l);
    const float a2 = s2 * std::min(l2, 1.0f - l2);
    o[0] = srgb.decode(er + hslChannel(0.0f, h2, a2, l2) - r);
    o[1] = srgb.decode(eg + hslChannel(8.0f, h2, a2, l2) - g);
    o[2] = srgb.decode(eb + hslChannel(4.0f, h2, a2, l2) - b);
}

void hslSpan(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams& params,
             const void* payload) {
    if (payload) {
        const auto& bands = *static_cast<const HSLBands*>(payload);
        if (finishingAvx2Available())
            hslSpanAvx2(bands, in[0], out, count);
        else
            hslSpanPortable(bands, in[0], out, count);
        return;
    }
    hslSpanPortable(HSLBands::fromParams(params), in[0], out, count);
}

// Only the bands a filter built (the payload) have a block form.
bool hslBlocks(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams&,
               const void* payload) {
    if (!payload || !finishingAvx2Available()) return false;
    hslBlocksAvx2(*static_cast<const HSLBands*>(payload), in[0], out, count);
    return true;
}

} // namespace

HSLBands HSLBands::fromParams(const KernelParams& params) {
    float hue[8], saturation[8], luminance[8];
    auto spread = [&](const char* lo, const char* hi, float* into) {
        const Float4 a = paramOr(params, lo, Float4{}), b = paramOr(params, hi, Float4{});
        for (std::size_t i = 0; i < 4; ++i) {
            into[i] = std::isfinite(a[i]) ? a[i] : 0.0f;
            into[i + 4] = std::isfinite(b[i]) ? b[i] : 0.0f;
        }
    };
    spread("hueAdjLo", "hueAdjHi", hue);
    spread("satAdjLo", "satAdjHi", saturation);
    spread("lumAdjLo", "lumAdjHi", luminance);
    for (float& h : hue) h *= kRadiansToDegrees;
    HSLBands bands{};
    for (std::size_t k = 0; k < 8; ++k) {
        const std::size_t next = (k + 1) % 8;
        bands.centre[k] = kCentres[k];
        bands.width[k] = kCentres[k + 1] - kCentres[k];
        bands.hueBase[k] = hue[k];
        bands.hueDelta[k] = hue[next] - hue[k];
        bands.satBase[k] = saturation[k];
        bands.satDelta[k] = saturation[next] - saturation[k];
        bands.lumBase[k] = luminance[k];
        bands.lumDelta[k] = luminance[next] - luminance[k];
        bands.neutral[k] = hue[k] == 0 && hue[next] == 0 && saturation[k] == 0 && saturation[next] == 0 &&
                           luminance[k] == 0 && luminance[next] == 0;
    }
    return bands;
}

void hslSpanPortable(const HSLBands& bands, const float* in, float* out, int count) {
    const color::FastTransfer& srgb = color::FastTransfer::forSpace(ColorSpace::sRGB);
    for (int i = 0; i < count; ++i) adjustPixel(bands, srgb, in + 4 * i, out + 4 * i);
}

void registerHSLKernel() {
    static const bool registered = [] {
        KernelRegistry::shared().registerPointKernel(kHSLKernel, hslSpan, {hslBlocks, true});
        return true;
    }();
    (void)registered;
}

} // namespace tw::finishing
