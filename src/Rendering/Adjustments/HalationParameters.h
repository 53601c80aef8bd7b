#pragma once

#include "Platform/Image/ImageTypes.h"

namespace tw {

// What shapes one glow: the knee and colour of the highlight extract, and how
// the two blurred scales return over the picture.
struct HalationParameters {
    float kneeCenter = 0;        // extract "kneeCenter"
    float kneeWidth = 0;         // extract "kneeWidth"
    Float2 crossBlend{};         // extract "crossBlend"
    bool scalarKnee = false;     // extract "scalarKnee" (1.0 or 0.0)
    float highlightEmphasis = 0; // extract "highlightEmphasis"
    Float3 tailMix{};            // composite "tailMix" (a fourth lane 0)
    Float3 channelReturn{};      // composite "channelReturn" (a fourth lane 0)
    float gain = 0;              // composite "gain"
    Float2 blurSigmas{};         // near and far blur sigmas, fractions of the picture's height

    // The film halation look: a red-orange glow with a long red tail. `glow` widens
    // it, `threshold` (0...1) raises the knee.
    static HalationParameters halation(float glow, float threshold);
    // Bloom: a neutral glow of the highlights' own colour.
    static HalationParameters bloom(float glow, float threshold);

    // Every number finite: what the glow pass requires before it builds anything.
    bool isFinite() const;

    friend bool operator==(const HalationParameters&, const HalationParameters&) = default;
};

} // namespace tw
