/*
 * Builds a film-grain plate by stamping random discs on a finely divided wrapping grid, counting
 * the covered subsamples of each pixel, then blurring and normalising the result. The RGB plate
 * runs this once per channel with its own seed and grain size and maps the values around mid-grey.
 * Distances are in pixels in the recipe but in subsamples while stamping.
 */
#include "assetgen/AssetMath/GrainPlateModel.h"

#include "assetgen/AssetMath/Random.h"
#include "assetgen/AssetMath/WrappedBlur.h"

#include <algorithm>
#include <cmath>

namespace tw::assetgen {

namespace {

constexpr double kPi = 3.141592653589793;

// The remainder keeps the sign of i in C++, so n is added before the second one: for n = 8, -1
// gives -1, then 7. Needs n > 0.
int wrapIndex(int i, int n) { return ((i % n) + n) % n; }

// Marks the subsamples a disc covers on a torus of side n (subsample units).
void stampDisc(std::vector<std::uint8_t>& covered, int n, double cx, double cy, double r) {
    // The bounds stay unwrapped so that distances are measured to the real centre; only the write
    // wraps.
    const int x0 = static_cast<int>(std::floor(cx - r)), x1 = static_cast<int>(std::ceil(cx + r));
    const int y0 = static_cast<int>(std::floor(cy - r)), y1 = static_cast<int>(std::ceil(cy + r));
    for (int y = y0; y <= y1; ++y) {
        const double dy = y + 0.5 - cy;
        for (int x = x0; x <= x1; ++x) {
            const double dx = x + 0.5 - cx;
            // Sets a mark and does not add, so overlapping discs count once, as the coverage
            // formula assumes.
            if (dx * dx + dy * dy <= r * r)
                covered[static_cast<std::size_t>(wrapIndex(y, n)) * static_cast<std::size_t>(n) +
                        static_cast<std::size_t>(wrapIndex(x, n))] = 1;
        }
    }
}

void normalise(std::vector<float>& values) {
    double sum = 0, sum2 = 0;
    for (float v : values) sum += v;
    const double mean = sum / static_cast<double>(values.size());
    for (float v : values) sum2 += (v - mean) * (v - mean);
    const double deviation = std::sqrt(sum2 / static_cast<double>(values.size()));
    // A layer of equal values has no deviation; it becomes all zeros instead of dividing by zero.
    const double scale = deviation > 0 ? 1.0 / deviation : 0.0;
    for (float& v : values) v = static_cast<float>((v - mean) * scale);
}

} // namespace

std::vector<float> grainLayer(const GrainPlateSpec& recipe, double radiusScale, std::uint64_t seed) {
    const int n = recipe.size * recipe.supersampling;
    const double median = recipe.medianRadius * radiusScale;
    // The mean of r² for a log-normal radius. The defaults give 0.55² · exp(0.245) ≈ 0.386.
    const double meanSquare = median * median * std::exp(2 * recipe.radiusSpread * recipe.radiusSpread);
    // Grains per square pixel, about 0.571 with the defaults, or some 337,000 on the plate.
    // Coverage must stay below 1, where the logarithm has no finite value.
    const double intensity = -std::log(1 - recipe.coverage) / (kPi * meanSquare);
    const auto grains = static_cast<long>(std::lround(intensity * recipe.size * recipe.size));

    Random random(seed);
    std::vector<std::uint8_t> covered(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0);
    for (long g = 0; g < grains; ++g) {
        // The order of the draws, x, y, then radius, is part of the result: changing it changes
        // the plate for a given seed.
        const double cx = random.uniform(0, n), cy = random.uniform(0, n);
        const double r = median * std::exp(recipe.radiusSpread * random.normal()) * recipe.supersampling;
        stampDisc(covered, n, cx, cy, r);
    }

    std::vector<float> layer(static_cast<std::size_t>(recipe.size) * static_cast<std::size_t>(recipe.size), 0.0f);
    const int ss = recipe.supersampling;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            layer[static_cast<std::size_t>(y / ss) * static_cast<std::size_t>(recipe.size) + static_cast<std::size_t>(x / ss)] +=
                covered[static_cast<std::size_t>(y) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x)];
    // The sums are counts of 0 to supersampling², left undivided because normalising removes the
    // scale. It has to follow the blur, which lowers the variance.
    wrappedGaussianBlur(layer, recipe.size, recipe.size, recipe.blurSigma);
    normalise(layer);
    return layer;
}

std::vector<float> grainPlateRGB(const GrainPlateSpec& recipe, std::uint64_t seed) {
    // Grain size changes but coverage doesn't, since each layer works out its own grain count from
    // the scaled radius.
    const double radiusScales[3] = {1.0, 0.9, 1.15};
    std::vector<float> plate(static_cast<std::size_t>(recipe.size) * static_cast<std::size_t>(recipe.size) * 3);
    for (std::size_t c = 0; c < 3; ++c) {
        const std::vector<float> layer = grainLayer(recipe, radiusScales[c], seed + 1 + c);
        for (std::size_t i = 0; i < layer.size(); ++i)
            plate[3 * i + c] = std::clamp(0.5f + layer[i] / kPlateSignalScale, 0.0f, 1.0f);
    }
    return plate;
}

} // namespace tw::assetgen
