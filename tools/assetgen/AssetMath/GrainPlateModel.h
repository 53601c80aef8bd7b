#pragma once

#include <cstdint>
#include <vector>

namespace tw::assetgen {

// A film-grain plate from the Boolean (germ-grain) model of a photographic
// emulsion (as in Newson, Delon and Galerne, "A Stochastic Film Grain Model for
// Resolution-Independent Rendering", 2017): developed silver grains are discs of
// log-normally distributed radius centred at the points of a Poisson process; the
// density seen at a point is the fraction of it the discs cover, viewed through
// the Gaussian point-spread of the printing or scanning lens.
//
// Each layer is made on a torus (discs wrap around the edges, the blur wraps
// too), so the plate tiles without seams. The layer's intensity λ follows from
// the wanted coverage c: 1 - exp(-λ π E[r²]) = c.
struct GrainPlateSpec {
    int size = 768;              // pixels per side
    double medianRadius = 0.55;  // grain radius, pixels (at 1080 lines, a fine 16 mm stock)
    double radiusSpread = 0.35;  // sigma of log(radius)
    double coverage = 0.5;       // share of the area the grains cover
    double blurSigma = 0.6;      // lens point-spread, pixels
    int supersampling = 4;       // subsamples per pixel side for the coverage
};

// One layer: size² values in row order with mean 0 and variance 1.
std::vector<float> grainLayer(const GrainPlateSpec& recipe, double radiusScale, std::uint64_t seed);

// The plate: three independent layers (the red-, green- and blue-sensitive
// emulsion layers of a colour stock, the blue one coarsest), interleaved RGB,
// each stored as 0.5 + g / 8 (four standard deviations to either end), clamped to 0...1.
std::vector<float> grainPlateRGB(const GrainPlateSpec& recipe, std::uint64_t seed);

inline constexpr float kPlateSignalScale = 8.0f;

} // namespace tw::assetgen
