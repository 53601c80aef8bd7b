/*
 * Prepares lazy images for display: one function shrinks those too large for a texture, the other
 * renders to a bitmap. Neither calls the other, so a caller that needs the limit applies it before
 * rendering.
 */
#include "UI/Core/RenderedImage.h"

#include "Platform/Image/Filters.h"
#include "Rendering/LutLoader.h"

#include <algorithm>

namespace tw {

namespace {

constexpr int kTextureLimit = 16384;
// Two pixels below the limit, so rounding of the scaled size cannot cross it.
constexpr double kClampedSide = 16382;

} // namespace

std::optional<Image> clampedToTextureLimit(const Image& image) {
    if (image.isNull() || image.size().isEmpty()) return std::nullopt;
    const int side = std::max(image.width(), image.height());
    if (side <= kTextureLimit) return image;
    // For 20000 x 10000 the factor is 16382 / 20000 = 0.8191, giving about 16382 x 8191.
    return filters::lanczosScale(image, static_cast<float>(kClampedSide / side));
}

std::optional<BitmapImage> makeBitmapImage(const Image& image, std::shared_ptr<RenderContext> context) {
    if (image.isNull() || image.size().isEmpty()) return std::nullopt;
    if (!context) context = LutLoader::shared().sharedContext();
    PixelBuffer pixels = context->render(image);
    // A render that yields no pixels is reported as no value, not as an empty picture.
    if (pixels.width <= 0 || pixels.height <= 0) return std::nullopt;
    return BitmapImage::make(std::move(pixels), 1.0, ImageOrientation::up, !image.node().isOpaque);
}

} // namespace tw
