/*
 * Supplies the numeric helpers behind the corrections: cutting a clip into segments, fitting
 * lines, smoothing a path and turning a correction into a matrix. gaussianSmooth leans on lineFit
 * to make up samples past the ends, and softenWeights leans on gaussianSmooth. The functions work
 * on their arguments alone and keep no state, so they can be called in any order.
 */
#include "Stabilization/StabilizationTrajectory.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tw {

std::int64_t roundedFrames(double value) {
    if (!std::isfinite(value)) return 0;
    constexpr double kLimit = 9.0e15;
    // The clamp keeps the value within what llround can return, as a result out of range is
    // unspecified. The limit also lies below 2^53, where a double still holds whole numbers
    // exactly.
    return std::llround(std::clamp(value, -kLimit, kLimit));
}

StabilizationTrajectory::Matrix2 StabilizationTrajectory::Correction::linear() const {
    const double scale = std::exp(zoom), c = std::cos(angle), s = std::sin(angle);
    // R·S with R = [[c, -s], [s, c]] and S = [[1 + stretch, shear], [shear, 1 - stretch]].
    return {scale * (c * (1 + stretch) - s * shear), scale * (c * shear - s * (1 - stretch)),
            scale * (s * (1 + stretch) + c * shear), scale * (s * shear + c * (1 - stretch))};
}

StabilizationTrajectory::Matrix2 StabilizationTrajectory::Correction::inverseLinear() const {
    const double scale = std::exp(-zoom), c = std::cos(angle), s = std::sin(angle);
    // The reciprocal of S's determinant, (1 + stretch)(1 - stretch) - shear². It is 1 for a plain
    // rotation and zoom, and the inverse exists only while stretch² + shear² differs from 1.
    const double k = 1.0 / (1 - stretch * stretch - shear * shear);
    // S⁻¹·Rᵀ with S⁻¹ = k·[[1 - stretch, -shear], [-shear, 1 + stretch]] and Rᵀ = [[c, s], [-s, c]].
    const double a = k * (1 - stretch), b = -k * shear, d = k * (1 + stretch);
    return {scale * (a * c - b * s), scale * (a * s + b * c), scale * (b * c - d * s), scale * (b * s + d * c)};
}

std::vector<StabilizationTrajectory::Segment> StabilizationTrajectory::segments(std::int64_t count,
                                                                                std::span<const std::int64_t> cuts) {
    if (count <= 0) return {};
    std::vector<std::int64_t> starts{0};
    // Cuts may come unsorted, repeated or out of range: with count 10, the cuts 7, 3, 7, 0, 12
    // leave starts 0, 3, 7 and the segments [0, 3), [3, 7), [7, 10).
    for (std::int64_t cut : cuts)
        if (cut >= 1 && cut <= count - 1) starts.push_back(cut);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    std::vector<Segment> result;
    for (std::size_t i = 0; i < starts.size(); ++i)
        result.push_back({starts[i], i + 1 < starts.size() ? starts[i + 1] : count});
    return result;
}

std::pair<double, double> StabilizationTrajectory::lineFit(std::span<const double> values, std::int64_t from,
                                                           std::int64_t to) {
    const double n = static_cast<double>(to - from);
    if (to - from <= 0) return {0, 0};
    if (to - from == 1) return {values[static_cast<std::size_t>(from)], 0};
    double si = 0, sv = 0, sii = 0, siv = 0;
    for (std::int64_t i = from; i < to; ++i) {
        const double v = values[static_cast<std::size_t>(i)], x = static_cast<double>(i);
        si += x;
        sv += v;
        sii += x * x;
        siv += x * v;
    }
    const double denominator = n * sii - si * si;
    if (std::abs(denominator) <= 1e-12) return {sv / n, 0};
    // For the values 1, 3, 5 at indices 0 to 2 the sums are si 3, sv 9, sii 5 and siv 13, so the
    // denominator is 6, b is (39 - 27) / 6 = 2 and a is 1.
    const double b = (n * siv - si * sv) / denominator;
    return {(sv - b * si) / n, b};
}

std::vector<double> StabilizationTrajectory::gaussianSmooth(std::span<const double> values, std::int64_t radius,
                                                            bool extrapolateStart, bool extrapolateEnd) {
    const auto n = static_cast<std::int64_t>(values.size());
    if (radius < 1 || n < 2) return {values.begin(), values.end()};
    const double sigma = static_cast<double>(radius) / 2.0;
    std::vector<double> kernel;
    double sum = 0;
    for (std::int64_t t = -radius; t <= radius; ++t) {
        kernel.push_back(std::exp(-static_cast<double>(t * t) / (2 * sigma * sigma)));
        sum += kernel.back();
    }
    // With weights that total 1, a constant path comes out unchanged.
    for (double& w : kernel) w /= sum;

    const std::int64_t fitLength = std::min(radius + 1, n);
    // A slope of 0 makes the same line formula repeat the end value. Both fits use absolute
    // indices, so sample() can pass i straight in, even when it is negative or past n.
    const auto head = extrapolateStart ? lineFit(values, 0, fitLength) : std::pair{values.front(), 0.0};
    const auto tail = extrapolateEnd ? lineFit(values, n - fitLength, n) : std::pair{values.back(), 0.0};
    auto sample = [&](std::int64_t i) {
        if (i < 0) return head.first + head.second * static_cast<double>(i);
        if (i >= n) return tail.first + tail.second * static_cast<double>(i);
        return values[static_cast<std::size_t>(i)];
    };
    std::vector<double> result(values.size());
    for (std::int64_t i = 0; i < n; ++i) {
        double acc = 0;
        for (std::int64_t t = -radius; t <= radius; ++t) acc += kernel[static_cast<std::size_t>(t + radius)] * sample(i + t);
        result[static_cast<std::size_t>(i)] = acc;
    }
    return result;
}

double StabilizationTrajectory::percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 1.0;
    std::sort(values.begin(), values.end());
    // NaN is caught first because clamp would let it through, and converting it to an index is
    // undefined.
    const double f = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    // Picks an existing element instead of interpolating: of four values at fraction 0.5, ⌊1.5⌋ =
    // 1 gives the second smallest.
    return values[static_cast<std::size_t>(std::floor(static_cast<double>(values.size() - 1) * f))];
}

std::vector<double> StabilizationTrajectory::softenWeights(std::span<const double> weights, std::int64_t radius) {
    if (std::none_of(weights.begin(), weights.end(), [](double w) { return w < 1; }))
        return {weights.begin(), weights.end()};
    const auto n = static_cast<std::int64_t>(weights.size());
    std::vector<double> spread(weights.size());
    for (std::int64_t i = 0; i < n; ++i) {
        // Widening each dip by the radius first lets it keep its full depth through the smoothing.
        // With radius 2, a lone 0 at index 10 spreads to 8 ... 12, so all five taps at index 10
        // read 0; the fade back to 1 lies outside that spot.
        const auto first = weights.begin() + std::max<std::int64_t>(0, i - radius);
        const auto last = weights.begin() + std::min(n, i + radius + 1);
        spread[static_cast<std::size_t>(i)] = *std::min_element(first, last);
    }
    return gaussianSmooth(spread, radius, false, false);
}

} // namespace tw
