/*
 * Turns the grain sliders, a seed and the output size into the grain kernel's constants. The size
 * slider passes through grainScale and layersFor to give two layer scales and a blend weight,
 * while a SplitMix64 stream seeded per call places and mirrors the plate. One polynomial of the
 * amount drives both the amplitude and the damping of the chroma terms. kernelParams then packs
 * the results by name.
 */
#include "Rendering/Finishing/GrainLayerParameters.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

constexpr double kCoarseScale = 1.681792830507429; // 2^0.75
constexpr double kFineScale = 0.6597539553864471;  // 2^-0.6

// Grain scale exponent from the size slider, along the measured size curve.
double grainScale(float size) {
    const double u = (double(size) - 0.1) / 0.9;
    const double x = u > 0 ? 10.0 * std::min(u, 1.0) : 0.0; // NaN and below-minimum sizes take the curve's start
    // The cap at 9 keeps i + 1 inside the eleven-point curve: size 1 gives x = 10, i = 9 and a
    // fraction of 1, which is the last point.
    const int i = std::min(static_cast<int>(x), 9);
    const double t = kGrainSizeCurve[i] + (x - i) * (kGrainSizeCurve[i + 1] - kGrainSizeCurve[i]);
    return std::exp2((t - 0.5) * 1.5);
}

struct Layers {
    double scaleA, scaleB, weightB;
    Float2 shift;
};

// Grain coarser than the plate mixes in a coarse layer; finer grain shrinks the
// fine layer and fades the plate's own scale in as the second layer.
Layers layersFor(double h) {
    if (h > 1) {
        // q is the logarithmic position of h between 1 and kCoarseScale; at the top of the size
        // curve h is 2^0.21, so q is 0.28 and the coarse weight 0.154.
        const double q = std::log(h) / std::log(kCoarseScale);
        const double r = q <= 0 ? 0.0 : (q > 1 ? 0.55 : 0.55 * q);
        return {1.0, kCoarseScale, r, {0.0f, 0.61f}};
    }
    const double q = std::log(h / kFineScale) / std::log(1 / kFineScale);
    if (q >= 1) return {1.0, 1.0, 1.0, {0.0f, 0.0f}};
    return {kFineScale, 1.0, q <= 0 ? 0.0 : q, {0.37f, 0.0f}};
}

float plateOffset(std::uint64_t z, int plateSize) {
    // The top 24 bits give a fraction below 1, snapped down to a whole plate pixel: 0.3 of 768
    // becomes 230 / 768.
    const double fraction = static_cast<double>(z >> 40) / 16777216.0;
    return static_cast<float>(std::floor(fraction * plateSize) / plateSize);
}

float flip(std::uint64_t z) { return (z >> 63) != 0 ? 1.0f : -1.0f; }

Float2 chromaFactor(double c) {
    // The negated test also sends NaN to zero. The pieces below meet at 0.5 (1 and 1) and at 1 (6
    // and 2.5); 0.75 gives 3.5 and 1.75.
    if (!(c > 0)) return {0.0f, 0.0f};
    if (c <= 0.5) return {static_cast<float>(2 * c), static_cast<float>(2 * c)};
    if (c <= 1) return {static_cast<float>(1 + 5 * (2 * c - 1)), static_cast<float>(1 + 1.5 * (2 * c - 1))};
    return {6.0f, 2.5f};
}

} // namespace

double grainResolutionGain(int height, const FilmGrainRecipe& recipe) {
    const double y = height <= 360 ? std::log2(360.0 / 1080.0) : std::log2(std::min(height, 2160) / 1080.0);
    for (std::size_t i = 1; i < kGrainResolutionBreakpoints.size(); ++i) {
        const double y1 = std::log2(kGrainResolutionBreakpoints[i] / 1080.0);
        if (y <= y1) {
            const double y0 = std::log2(kGrainResolutionBreakpoints[i - 1] / 1080.0);
            // With the standard recipe, height 900 lies between 720 and 1080: t is about 0.55 and
            // the gain about 1.021.
            const double t = (y - y0) / (y1 - y0);
            return recipe.resolutionGain[i - 1] + t * (recipe.resolutionGain[i] - recipe.resolutionGain[i - 1]);
        }
    }
    return recipe.resolutionGain.back();
}

GrainLayerParameters grainLayerParameters(std::uint32_t seed, float amount, float size, float color, int width,
                                          int height, const FilmGrainRecipe& recipe) {
    GrainLayerParameters p;
    const Layers layers = layersFor(grainScale(size));
    const double plate = std::max(recipe.plateSize, 1);
    // f follows the height, so a layer of scale 1 on a 768 plate repeats 1080 / 768 = 1.41 times
    // vertically at any height from 54 up; below that the floor holds f.
    const double f = std::max(height / 1080.0, 0.05);
    p.layerAUVScale = {static_cast<float>(width / (f * layers.scaleA * plate)),
                       static_cast<float>(height / (f * layers.scaleA * plate))};
    p.layerBUVScale = {static_cast<float>(width / (f * layers.scaleB * plate)),
                       static_cast<float>(height / (f * layers.scaleB * plate))};
    p.layerShift = layers.shift;
    p.layerBWeight = static_cast<float>(layers.weightB);

    SplitMix64 generator(static_cast<std::uint64_t>(seed) * SplitMix64::kIncrement);
    // The draw order fixes a seed's look: the first two values place the plate, the last two
    // mirror it.
    const std::uint64_t z1 = generator.next(), z2 = generator.next(), z3 = generator.next(), z4 = generator.next();
    p.plateOffset = {plateOffset(z1, recipe.plateSize), plateOffset(z2, recipe.plateSize)};
    p.plateFlip = {flip(z3), flip(z4)};

    const double a = amount;
    // The top term acts only above 50: with the standard recipe, amount 50 gives about 5.18 and
    // amount 100 about 19.48.
    const double poly = a > 0 ? recipe.amountLinear * a + recipe.amountQuadratic * a * a + recipe.amountCubic * a * a * a +
                                    recipe.amountTop * std::pow(std::max(a - 50, 0.0), 3)
                              : 0.0;
    p.amplitude = static_cast<float>(grainResolutionGain(height, recipe) * poly / 255 * recipe.calibration);
    p.textureMix = 0;
    p.toneParams = {static_cast<float>(recipe.toneToe), static_cast<float>(recipe.toneShoulder),
                    static_cast<float>(recipe.toneInverseNorm), static_cast<float>(recipe.toneCoarse)};
    const Float2 c = chromaFactor(color);
    // Stays at 1.392 until poly passes 4.38625, then falls with its inverse square root, to about
    // 0.66 at amount 100.
    const double n = 1.392 / std::sqrt(std::max(poly / 4.38625, 1.0));
    p.chromaParams = {static_cast<float>(c[0] * recipe.chromaBase * n), static_cast<float>(c[1] * recipe.chromaShadow * n)};
    return p;
}

KernelParams GrainLayerParameters::kernelParams() const {
    return {{"layerAUVScale", layerAUVScale}, {"layerBUVScale", layerBUVScale}, {"layerShift", layerShift},
            {"plateOffset", plateOffset},     {"plateFlip", plateFlip},         {"layerBWeight", layerBWeight},
            {"amplitude", amplitude},         {"textureMix", textureMix},       {"toneParams", toneParams},
            {"chromaParams", chromaParams}};
}

} // namespace tw
