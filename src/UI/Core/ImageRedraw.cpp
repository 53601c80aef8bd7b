#include "UI/Core/ImageRedraw.h"

#include "Platform/CV/Resampling.h"
#include "Platform/Image/IO/Orientation.h"
#include "Platform/Image/OpaqueImageOnFill.h"
#include "Platform/Image/PixelConversion.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

int pixelCount(double points) { return std::max(1, static_cast<int>(std::lround(points))); }

void premultiply(PixelBuffer& pixels) {
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) {
        const float alpha = std::clamp(pixels.rgba[i + 3], 0.0f, 1.0f);
        for (std::size_t c = 0; c < 3; ++c) pixels.rgba[i + c] *= alpha;
        pixels.rgba[i + 3] = alpha;
    }
}

void unpremultiply(PixelBuffer& pixels) {
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) {
        const float alpha = std::clamp(pixels.rgba[i + 3], 0.0f, 1.0f);
        for (std::size_t c = 0; c < 3; ++c) pixels.rgba[i + c] = alpha > 1e-7f ? pixels.rgba[i + c] / alpha : 0.0f;
        pixels.rgba[i + 3] = alpha;
    }
}

// Premultiplied colour with alpha 1 is the picture composited over black.
void flattenOverBlack(PixelBuffer& premultiplied) {
    for (std::size_t i = 3; i < premultiplied.rgba.size(); i += 4) premultiplied.rgba[i] = 1.0f;
}

PixelBuffer resampled(const PixelBuffer& premultiplied, int width, int height) {
    if (premultiplied.width == width && premultiplied.height == height) return premultiplied;
    PixelBuffer out(width, height);
    const cvops::ConstFloatImageView source{premultiplied.rgba.data(), premultiplied.width, premultiplied.height,
                                            static_cast<std::size_t>(premultiplied.width) * 4};
    const cvops::OutputRegion region{out.rgba.data(), static_cast<std::size_t>(width) * 4, 0, 0, width, height};
    cvops::resampleLanczos(source, region, width, height);
    return out;
}

// What an 8-bit sRGB bitmap keeps of the colours.
PixelBuffer quantizedToSRGB8(const PixelBuffer& pixels) {
    auto bytes = srgb8FromPixelBuffer(pixels, 4);
    if (!bytes) return pixels;
    auto back = pixelBufferFromSRGB8(*bytes, {pixels.width, pixels.height, 4, 0});
    return back ? std::move(*back) : pixels;
}

PixelBuffer overBlack(PixelBuffer pixels, int width, int height) {
    premultiply(pixels);
    flattenOverBlack(pixels);
    PixelBuffer out = resampled(pixels, width, height);
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 1.0f;
    return out;
}

} // namespace

PixelBuffer uprightPixels(const BitmapImage& image) {
    if (!image.pixels) return {};
    return applyExifOrientation(*image.pixels, exifOrientation(image.orientation));
}

BitmapImage downscaled(const BitmapImage& image, double maxDimension) {
    if (image.isNull()) return image;
    const PointSize size = image.size();
    const double longer = std::max(size.width, size.height);
    if (maxDimension >= longer) return image;
    const double ratio = maxDimension / longer;
    PixelBuffer drawn = overBlack(uprightPixels(image), pixelCount(size.width * ratio), pixelCount(size.height * ratio));
    return BitmapImage::make(std::move(drawn), 1.0, ImageOrientation::up, image.hasAlpha);
}

BitmapImage aspectFitted(const BitmapImage& image, double width, double height, double rendererScale) {
    if (image.isNull()) return image;
    const PointSize size = image.size();
    const double s = std::min(width / size.width, height / size.height);
    PixelBuffer pixels = uprightPixels(image);
    premultiply(pixels);
    PixelBuffer drawn =
        resampled(pixels, pixelCount(size.width * s * rendererScale), pixelCount(size.height * s * rendererScale));
    unpremultiply(drawn);
    return BitmapImage::make(std::move(drawn), rendererScale, ImageOrientation::up, image.hasAlpha);
}

BitmapImage redrawnInSRGB(const BitmapImage& image, double maxDimension) {
    if (image.isNull()) return image;
    const int longer = std::max(image.pixelWidth(), image.pixelHeight());
    if (maxDimension >= longer) return image;
    const double r = maxDimension / longer;
    PixelBuffer drawn = overBlack(*image.pixels, pixelCount(r * image.pixelWidth()), pixelCount(r * image.pixelHeight()));
    return BitmapImage::make(quantizedToSRGB8(drawn), image.scale, image.orientation, false);
}

BitmapImage opaqueImageOnFill(const BitmapImage& image) {
    if (image.isNull()) return image;
    return BitmapImage::make(opaqueImageOnFill(*image.pixels), image.scale, image.orientation, false);
}

} // namespace tw
