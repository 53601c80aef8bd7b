#pragma once

#include "Platform/Image/ImageTypes.h"
#include "Platform/Image/KernelParamAccess.h"
#include "Rendering/Adjustments/BlacksWhitesCurve.h"

#include <algorithm>
#include <cmath>

namespace tw {

// The per-pixel arithmetic of the two local-adjustment kernels, in the working
// space (linear light, Rec.709 primaries). Slider values arrive scaled as
// LocalAdjustments::kernelUniforms gives them. In order:
//   tint       rgb = (M · rgb) / (largest row sum of M), so a tint never brightens;
//   temperature  red gain 2^(0.35 t), blue gain 2^(-0.35 t) (warmer for t > 0);
//   exposure   rgb · 2^ev (ev up to ±1.8 stops);
//   tones      a gain 2^e from the pixel's lightness L = Y^(1/2.2):
//              e = shadows · (1 - smoothstep(0, 0.6, L)) + highlights · smoothstep(0.4, 1, L);
//   blacks and whites  the global tools' own curve (BlacksWhitesCurve) at the
//              tools' strength, so a full mask moves the tones exactly as the
//              global sliders do;
//   contrast   luminance pushed around mid grey 0.18: rgb · (Y / 0.18)^(2c) for Y > 0;
//   saturation rgb = Y + (rgb - Y) · (1 + s);
//   sharpness  rgb + a · (input - 3x3 binomial blur of input), negative softening.
// The result is mixed with the input by the coverage; alpha is the input's.
struct LocalAdjustPixel {
    Float4 adjA{}, adjB{}, adjC{};
    Float4 tint0{1, 0, 0, 1}, tint1{0, 1, 0, 0}, tint2{0, 0, 1, 0};
    bool hasTint = false;
    BlacksWhitesCurve levels;

    static LocalAdjustPixel fromParams(const KernelParams& params) {
        LocalAdjustPixel p;
        p.adjA = paramOr(params, "adjA", Float4{});
        p.adjB = paramOr(params, "adjB", Float4{});
        p.adjC = paramOr(params, "adjC", Float4{});
        p.tint0 = paramOr(params, "tint0", p.tint0);
        p.tint1 = paramOr(params, "tint1", p.tint1);
        p.tint2 = paramOr(params, "tint2", p.tint2);
        p.hasTint = !(p.tint0 == Float4{1, 0, 0, 1} && p.tint1 == Float4{0, 1, 0, 0} && p.tint2 == Float4{0, 0, 1, 0});
        // The global pass caps the strength for its footprint; at the tools' footprint the cap is above it.
        p.levels = BlacksWhitesCurve::make(std::clamp(p.adjC[0], -1.0f, 1.0f), std::clamp(p.adjB[3], -1.0f, 1.0f),
                                           BlacksWhitesCurve::toolStrength, BlacksWhitesCurve::toolFootprint);
        return p;
    }

    bool needsNeighbourhood() const { return adjB[0] != 0.0f; }

    // `detail` is input minus its local blur (zeros when sharpness is 0).
    void apply(const float* in, const float* detail, float coverage, float* out) const {
        float rgb[3] = {in[0], in[1], in[2]};
        if (hasTint) applyTint(rgb);
        const float warm = adjA[3] * 0.35f;
        rgb[0] *= std::exp2(warm);
        rgb[2] *= std::exp2(-warm);
        const float luma = lumaOf(rgb);
        const float gain = std::exp2(adjA[0] + toneStops(luma * std::exp2(adjA[0])));
        for (float& c : rgb) c *= gain;
        if (!levels.isIdentity())
            for (float& c : rgb) c = levels(c);
        applyContrast(rgb);
        const float y = lumaOf(rgb);
        for (float& c : rgb) c = y + (c - y) * (1.0f + adjA[2]);
        for (int c = 0; c < 3; ++c) rgb[c] += adjB[0] * detail[c];
        const float k = std::clamp(coverage, 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c) out[c] = in[c] + k * (rgb[c] - in[c]);
        out[3] = in[3];
    }

private:
    static float lumaOf(const float* rgb) { return 0.2126f * rgb[0] + 0.7152f * rgb[1] + 0.0722f * rgb[2]; }

    static float smoothstep(float edge0, float edge1, float x) {
        const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
        return t * t * (3.0f - 2.0f * t);
    }

    void applyTint(float* rgb) const {
        const float scale = tint0[3] > 0.0f ? 1.0f / tint0[3] : 1.0f;
        const float r = tint0[0] * rgb[0] + tint0[1] * rgb[1] + tint0[2] * rgb[2];
        const float g = tint1[0] * rgb[0] + tint1[1] * rgb[1] + tint1[2] * rgb[2];
        const float b = tint2[0] * rgb[0] + tint2[1] * rgb[1] + tint2[2] * rgb[2];
        rgb[0] = r * scale;
        rgb[1] = g * scale;
        rgb[2] = b * scale;
    }

    float toneStops(float luma) const {
        const float lightness = std::clamp(std::pow(std::max(luma, 0.0f), 1.0f / 2.2f), 0.0f, 1.0f);
        return adjB[2] * (1.0f - smoothstep(0.0f, 0.6f, lightness)) + adjB[1] * smoothstep(0.4f, 1.0f, lightness);
    }

    void applyContrast(float* rgb) const {
        if (adjA[1] == 0.0f) return;
        const float y = lumaOf(rgb);
        if (!(y > 0.0f)) return;
        const float factor = std::pow(y / 0.18f, 2.0f * adjA[1]);
        for (int c = 0; c < 3; ++c) rgb[c] *= factor;
    }
};

} // namespace tw
