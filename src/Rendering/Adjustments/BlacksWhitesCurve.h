#pragma once

#include "Platform/Image/ToneMath.h"

#include <algorithm>
#include <cmath>

namespace tw {

// The tone curve of the Blacks and Whites tools, one channel at a time, shared
// by the global pass and the local adjustments so that a mask covering the
// picture moves the same tones by the same amount. On the gamma-2 encoding p
// of linear light with q = p clamped to 0...1:
//   p' = p + strength (blacks (1 - q)^f + whites q^f),   f = footprint.
// A crushed black stops at 0 rather than going negative; values already below
// 0 (out of gamut) only follow a lift, so the curve stays continuous at 0.
struct BlacksWhitesCurve {
    // The strength and footprint the grade's tools use.
    static constexpr float toolStrength = 0.18f;
    static constexpr float toolFootprint = 2.0f;

    float blacks = 0; // blacks level times strength
    float whites = 0; // whites level times strength
    float footprint = toolFootprint;
    float lift = 0;   // max(blacks, 0)
    bool square = true;

    // `strength` is the effective one (already capped for the footprint).
    static BlacksWhitesCurve make(float blacksLevel, float whitesLevel, float strength, float footprint) {
        BlacksWhitesCurve c;
        c.blacks = blacksLevel * strength;
        c.whites = whitesLevel * strength;
        c.footprint = std::clamp(footprint, 1.0f, 4.0f);
        c.square = c.footprint == 2.0f;
        c.lift = std::max(c.blacks, 0.0f);
        return c;
    }

    bool isIdentity() const { return blacks == 0.0f && whites == 0.0f; }

    float operator()(float v) const {
        if (!(v >= 0.0f)) return v < 0.0f ? tone::linearFromPerceptual(tone::perceptual(v) + lift) : v;
        const float e = std::sqrt(v);
        const float q = std::min(e, 1.0f), r = 1.0f - q;
        const float low = square ? r * r : tone::fastPow01(r, footprint);
        const float high = square ? q * q : tone::fastPow01(q, footprint);
        const float shifted = std::max(0.0f, e + blacks * low + whites * high);
        return shifted * shifted;
    }
};

} // namespace tw
