/*
 * Blurs a float image in place in two passes: rows from the input into a scratch buffer, then
 * columns back into the input. Both passes share one kernel whose taps sum to 1, so a flat image
 * keeps its level. The buffer must hold width * height values in row order.
 */
#include "assetgen/AssetMath/WrappedBlur.h"

#include <cmath>

namespace tw::assetgen {

namespace {

std::vector<double> gaussianTaps(double sigma) {
    // Sigma 1.5 gives a radius of 5 and so 11 taps.
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<double> taps(static_cast<std::size_t>(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += taps[static_cast<std::size_t>(i + radius)] = std::exp(-0.5 * i * i / (sigma * sigma));
    for (double& t : taps) t /= sum;
    return taps;
}

} // namespace

void wrappedGaussianBlur(std::vector<float>& values, int width, int height, double sigma) {
    // The negated test also turns away NaN.
    if (!(sigma > 0)) return;
    const std::vector<double> taps = gaussianTaps(sigma);
    const int radius = static_cast<int>(taps.size() / 2);
    std::vector<float> scratch(values.size());
    auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            // The second modulo fixes C++'s negative remainders: at width 8, column -2 becomes 6.
            // It also holds when the radius exceeds the width.
            for (int k = -radius; k <= radius; ++k) sum += taps[static_cast<std::size_t>(k + radius)] * values[at(((x + k) % width + width) % width, y)];
            scratch[at(x, y)] = static_cast<float>(sum);
        }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            for (int k = -radius; k <= radius; ++k) sum += taps[static_cast<std::size_t>(k + radius)] * scratch[at(x, ((y + k) % height + height) % height)];
            values[at(x, y)] = static_cast<float>(sum);
        }
}

} // namespace tw::assetgen
