#pragma once

#include <array>
#include <string>

namespace tw {

// The measured constants of the film-grain look: the plate, the response of
// grain strength to the slider, the tone and chroma shaping and the gain per
// output resolution.
struct FilmGrainRecipe {
    std::string plateName;
    int plateSize = 0;
    double amountLinear = 0;
    double amountQuadratic = 0;
    double amountCubic = 0;
    double amountTop = 0;
    double calibration = 0;
    double toneToe = 0;
    double toneShoulder = 0;
    double toneInverseNorm = 0;
    double toneCoarse = 0;
    double chromaBase = 0;
    double chromaShadow = 0;
    std::array<double, 6> resolutionGain{};

    // The one recipe the program uses (16 mm stock). Built once.
    static const FilmGrainRecipe& standard();
};

// Image heights (pixels) at which resolutionGain is measured.
inline constexpr std::array<double, 6> kGrainResolutionBreakpoints{360, 540, 720, 1080, 1440, 2160};
// Grain size response: the slider's size (0.1...1 in ten steps) to a scale exponent.
inline constexpr std::array<double, 11> kGrainSizeCurve{0.1,    0.2026, 0.2367, 0.2627, 0.2854, 0.3067,
                                                       0.3281, 0.3514, 0.3788, 0.4239, 0.64};

} // namespace tw
