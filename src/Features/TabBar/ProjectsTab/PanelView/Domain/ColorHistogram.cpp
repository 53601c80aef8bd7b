#include "Features/TabBar/ProjectsTab/PanelView/Domain/ColorHistogram.h"

#include "Platform/CV/Resampling.h"
#include "Platform/Image/PixelConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tw {

namespace {

// What drawing into the zero-filled, alpha-less sampling bitmap does to a pixel.
PixelBuffer overBlack(const PixelBuffer& image) {
    PixelBuffer out = image;
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
        const float alpha = std::clamp(out.rgba[i + 3], 0.0f, 1.0f);
        for (std::size_t c = 0; c < 3; ++c) out.rgba[i + c] *= alpha;
        out.rgba[i + 3] = 1.0f;
    }
    return out;
}

PixelBuffer resampled(const PixelBuffer& image, ImageSize size) {
    if (image.width == size.width && image.height == size.height) return image;
    PixelBuffer out(size.width, size.height);
    const cvops::ConstFloatImageView source{image.rgba.data(), image.width, image.height,
                                            static_cast<std::size_t>(image.width) * 4};
    const cvops::OutputRegion region{out.rgba.data(), static_cast<std::size_t>(size.width) * 4, 0, 0, size.width,
                                     size.height};
    cvops::resampleLanczos(source, region, size.width, size.height);
    return out;
}

std::vector<double> fractions(const std::array<std::uint64_t, ColorHistogram::binCount>& counts, double total) {
    std::vector<double> out(counts.size());
    std::transform(counts.begin(), counts.end(), out.begin(), [total](std::uint64_t n) { return static_cast<double>(n) / total; });
    return out;
}

std::vector<double> mix(std::span<const double> a, std::span<const double> b, double weight) {
    std::vector<double> out(std::min(a.size(), b.size()));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = weight * a[i] + (1.0 - weight) * b[i];
    return out;
}

} // namespace

ColorHistogram::ColorHistogram(std::vector<double> red, std::vector<double> green, std::vector<double> blue,
                               std::vector<double> alpha)
    : bins_(std::make_shared<const Bins>(Bins{std::move(red), std::move(green), std::move(blue), std::move(alpha)})) {}

ImageSize ColorHistogram::sampledSize(int width, int height, int maxDimension) {
    if (width <= 0 || height <= 0 || maxDimension <= 0) return {};
    if (std::max(width, height) <= maxDimension) return {width, height};
    // Integer arithmetic: a float scale puts the longer side at 339 for some sizes.
    const auto scaled = [maxDimension](int side, int longer) {
        return static_cast<int>(static_cast<std::int64_t>(side) * maxDimension / longer);
    };
    if (width >= height) return {maxDimension, scaled(height, width)};
    return {scaled(width, height), maxDimension};
}

std::optional<ColorHistogram> ColorHistogram::make(const PixelBuffer& image, int maxDimension) {
    const ImageSize size = sampledSize(image.width, image.height, maxDimension);
    if (size.isEmpty() || image.rgba.size() < image.pixelCount() * 4) return std::nullopt;
    const auto bytes = srgb8FromPixelBuffer(resampled(overBlack(image), size), 4);
    if (!bytes) return std::nullopt;
    std::array<std::uint64_t, binCount> red{}, green{}, blue{}, alpha{};
    for (std::size_t i = 0; i + 3 < bytes->size(); i += 4) {
        ++red[(*bytes)[i]];
        ++green[(*bytes)[i + 1]];
        ++blue[(*bytes)[i + 2]];
        ++alpha[0]; // the skipped byte of the zero-filled bitmap
    }
    const double total = static_cast<double>(size.width) * static_cast<double>(size.height);
    return ColorHistogram(fractions(red, total), fractions(green, total), fractions(blue, total), fractions(alpha, total));
}

ColorHistogram ColorHistogram::blended(const ColorHistogram& other, double weight) const {
    return ColorHistogram(mix(red(), other.red(), weight), mix(green(), other.green(), weight),
                          mix(blue(), other.blue(), weight), mix(alpha(), other.alpha(), weight));
}

std::shared_ptr<RenderContext> ColorHistogram::sharedContext() {
    static const std::shared_ptr<RenderContext> context = RenderContext::create();
    return context;
}

std::vector<double> smoothedHistogramValues(std::span<const double> values, int radius) {
    if (values.size() < 2) return {values.begin(), values.end()};
    const auto count = static_cast<std::ptrdiff_t>(values.size());
    const std::ptrdiff_t r = std::max(radius, 0);
    std::vector<double> out(values.size());
    for (std::ptrdiff_t k = 0; k < count; ++k) {
        const std::ptrdiff_t first = std::max<std::ptrdiff_t>(0, k - r);
        const std::ptrdiff_t last = std::min(count - 1, k + r);
        double sum = 0;
        for (std::ptrdiff_t i = first; i <= last; ++i) sum += values[static_cast<std::size_t>(i)];
        out[static_cast<std::size_t>(k)] = std::sqrt(sum / static_cast<double>(last - first + 1));
    }
    const double peak = *std::max_element(out.begin(), out.end());
    if (peak > 0) {
        for (double& v : out) v /= peak;
    }
    return out;
}

} // namespace tw
