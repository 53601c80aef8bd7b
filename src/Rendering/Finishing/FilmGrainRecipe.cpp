/*
 * Holds the one set of film-grain constants, built on the first call and shared by reference
 * afterwards; grainLayerParameters reads its amount, tone and chroma values, and
 * grainResolutionGain pairs its six gains with kGrainResolutionBreakpoints by index.
 */
#include "Rendering/Finishing/FilmGrainRecipe.h"

namespace tw {

const FilmGrainRecipe& FilmGrainRecipe::standard() {
    static const FilmGrainRecipe recipe{
        .plateName = "GrainPlate16mm",
        .plateSize = 768,
        .amountLinear = 0.05688176388888888,
        .amountQuadratic = 0.0007401670833333334,
        .amountCubic = 0.000003850152777777778,
        .amountTop = 0.000020328,
        .calibration = 1.003,
        .toneToe = 0.13,
        .toneShoulder = 0.55,
        .toneInverseNorm = 1.3508249397483822,
        .toneCoarse = 0.5,
        .chromaBase = 0.12,
        .chromaShadow = 0.16,
        .resolutionGain = {1.116, 1.137, 1.046, 1.0, 1.065, 1.076},
    };
    return recipe;
}

} // namespace tw
