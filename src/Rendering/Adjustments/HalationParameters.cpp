/*
 * Turns a glow and a threshold setting into the numbers for a red-tinted halation or a neutral
 * bloom. compositeHalation() checks them with isFinite(), then feeds them to the extract, the
 * blurs and the composite.
 */
#include "Rendering/Adjustments/HalationParameters.h"

#include <algorithm>
#include <cmath>

namespace tw {

HalationParameters HalationParameters::halation(float glow, float threshold) {
    // Unlike in bloom(), the threshold is not clamped: 0 puts the knee at 0.3, 1 at 0.85.
    return {.kneeCenter = threshold * 0.55f + 0.3f,
            .kneeWidth = 0.18f,
            .crossBlend = {0.3f, 0.2f},
            .scalarKnee = false,
            .highlightEmphasis = 0.0f,
            .tailMix = {0.5f, 0.25f, 0.1f},
            .channelReturn = {1.0f, 0.38f, 0.14f},
            .gain = 2.4f,
            .blurSigmas = {glow * 0.01f + 0.002f, glow * 0.045f + 0.008f}};
}

HalationParameters HalationParameters::bloom(float glow, float threshold) {
    // A NaN threshold falls through to min(), which keeps it: isFinite() then stops the pass.
    const float kneeCenter = threshold <= 0.0f ? 0.1f : std::min(threshold, 1.0f) * 0.8f + 0.1f;
    // At glow 1 the sigmas are 0.013 and 0.075: 13 and 75 pixels on a picture 1000 high.
    return {.kneeCenter = kneeCenter,
            .kneeWidth = 0.12f,
            .crossBlend = {0.0f, 0.0f},
            .scalarKnee = true,
            .highlightEmphasis = 2.0f,
            .tailMix = {0.55f, 0.55f, 0.55f},
            .channelReturn = {1.0f, 1.0f, 1.0f},
            .gain = 3.0f,
            .blurSigmas = {glow * 0.01f + 0.003f, glow * 0.06f + 0.015f}};
}

bool HalationParameters::isFinite() const {
    // Listed by hand, so a new float field must be added here or it goes unchecked.
    const float values[] = {kneeCenter,       kneeWidth,        crossBlend[0],    crossBlend[1],
                            highlightEmphasis, tailMix[0],       tailMix[1],       tailMix[2],
                            channelReturn[0],  channelReturn[1], channelReturn[2], gain,
                            blurSigmas[0],     blurSigmas[1]};
    return std::all_of(std::begin(values), std::end(values), [](float v) { return std::isfinite(v); });
}

} // namespace tw
