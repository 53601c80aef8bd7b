#include "Platform/Image/ColorCurvesFilter.h"

#include "Platform/Image/ColorSpaceMath.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/NodeBuilder.h"

#include <cmath>
#include <memory>
#include <vector>

namespace tw {

namespace {

constexpr const char* kColorCurves = "CIColorCurves";

struct ColorCurvesPayload {
    std::vector<float> table; // n entries of (r, g, b)
    int entries = 0;
    float low = 0;
    float scale = 1; // (n - 1) / (high - low)
    ColorSpace colorSpace = ColorSpace::itur709;
};

inline float lookup(const ColorCurvesPayload& curves, float v, int channel) {
    const float last = static_cast<float>(curves.entries - 1);
    float t = (v - curves.low) * curves.scale;
    t = t > 0.0f ? (t < last ? t : last) : 0.0f; // also sends NaN to 0
    int i = static_cast<int>(t);
    i = i < curves.entries - 2 ? i : curves.entries - 2;
    const float* entry = curves.table.data() + 3 * i + channel;
    const float f = t - static_cast<float>(i);
    return entry[0] + f * (entry[3] - entry[0]);
}

struct LinearTransfer {
    float encode(float v) const { return v; }
    float decode(float v) const { return v; }
};

struct CurveTransfer {
    const color::FastTransfer& curve;
    float encode(float v) const { return curve.encode(v); }
    float decode(float v) const { return curve.decode(v); }
};

template <class Transfer>
void applyCurves(const ColorCurvesPayload& curves, const Transfer& transfer, const float* in, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        const float* p = in + 4 * i;
        float* o = out + 4 * i;
        for (int c = 0; c < 3; ++c) o[c] = transfer.decode(lookup(curves, transfer.encode(p[c]), c));
        o[3] = p[3];
    }
}

void colorCurvesSpan(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams&,
                     const void* payload) {
    const auto& curves = *static_cast<const ColorCurvesPayload*>(payload);
    if (curves.colorSpace == ColorSpace::extendedLinearSRGB)
        applyCurves(curves, LinearTransfer{}, in[0], out, count);
    else
        applyCurves(curves, CurveTransfer{color::FastTransfer::forSpace(curves.colorSpace)}, in[0], out, count);
}

void registerColorCurvesKernel() {
    static const bool registered = [] {
        KernelRegistry::shared().registerPointKernel(kColorCurves, colorCurvesSpan);
        return true;
    }();
    (void)registered;
}

} // namespace

namespace filters {

Image colorCurves(const Image& input, std::span<const float> curvesData, Float2 domain, ColorSpace colorSpace) {
    registerColorCurvesKernel();
    if (!input) return {};
    if (curvesData.size() % 3 != 0 || curvesData.size() < 6) return {};
    const float width = domain[1] - domain[0];
    if (!std::isfinite(domain[0]) || !std::isfinite(domain[1]) || !std::isfinite(width) || width == 0.0f) return {};
    auto payload = std::make_shared<ColorCurvesPayload>();
    payload->table.assign(curvesData.begin(), curvesData.end());
    payload->entries = static_cast<int>(curvesData.size() / 3);
    payload->low = domain[0];
    payload->scale = static_cast<float>(payload->entries - 1) / width;
    payload->colorSpace = colorSpace;
    return makeImage({.name = kColorCurves,
                      .params = {{"inputCurvesDomain", domain}, {"inputCurvesCount", std::int32_t{payload->entries}}},
                      .inputs = {input},
                      .size = input.size(),
                      .payload = std::move(payload),
                      .colorSpace = colorSpace});
}

} // namespace filters

} // namespace tw
