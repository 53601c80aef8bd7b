/*
 * Redraws bitmaps at another size, working in bands of rows that run in parallel. The usual path
 * turns the pixels upright, premultiplies them, resamples, and then either forces alpha to 1 or
 * divides it out again. Pictures that are already upright and opaque skip the first two steps and
 * are read in place. Colour has to be premultiplied before resampling, or the hidden colour of
 * transparent pixels would bleed into their neighbours.
 */
#include "UI/Core/ImageRedraw.h"

#include "Platform/CV/Resampling.h"
#include "Platform/Image/IO/Orientation.h"
#include "Platform/Image/OpaqueImageOnFill.h"
#include "Platform/Image/ParallelTiles.h"
#include "Platform/Image/PixelConversion.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace tw {

namespace {

// A very thin picture keeps at least one pixel: 0.3 rounds to 0 and is raised to 1.
int pixelCount(double points) { return std::max(1, static_cast<int>(std::lround(points))); }

// Every pixel on its own, so bands of rows run in parallel: a 24 MP photo
// redrawn on one thread held the editor's opening back by seconds.
template <class PerPixel>
void eachPixel(PixelBuffer& pixels, PerPixel perPixel) {
    // The callback runs on several bands at once, so perPixel may touch only the four floats it is
    // given and must not change shared state.
    forEachBand({pixels.width, pixels.height}, 0, [&](int first, int end) {
        float* p = pixels.pixel(0, first);
        float* const stop = p + static_cast<std::size_t>(end - first) * static_cast<std::size_t>(pixels.width) * 4;
        for (; p != stop; p += 4) perPixel(p);
    });
}

void premultiply(PixelBuffer& pixels) {
    eachPixel(pixels, [](float* p) {
        // Alpha is clamped before it is used and then stored, so colour and alpha stay consistent
        // even when the input lies outside 0...1.
        const float alpha = std::clamp(p[3], 0.0f, 1.0f);
        for (std::size_t c = 0; c < 3; ++c) p[c] *= alpha;
        p[3] = alpha;
    });
}

void unpremultiply(PixelBuffer& pixels) {
    eachPixel(pixels, [](float* p) {
        const float alpha = std::clamp(p[3], 0.0f, 1.0f);
        // Near-zero alpha would blow up the division, so such pixels become plain black. Clamping
        // also removes the overshoot that Lanczos, with its negative weights, can leave in alpha.
        for (std::size_t c = 0; c < 3; ++c) p[c] = alpha > 1e-7f ? p[c] / alpha : 0.0f;
        p[3] = alpha;
    });
}

// Premultiplied colour with alpha 1 is the picture composited over black.
void flattenOverBlack(PixelBuffer& premultiplied) {
    eachPixel(premultiplied, [](float* p) { p[3] = 1.0f; });
}

// Bands of output rows each resampled on their own give the same floats as the
// whole: every row's taps follow from its place in the output.
PixelBuffer resampled(const PixelBuffer& premultiplied, int width, int height) {
    // At equal size the result is a plain copy, so callers may change it without touching the
    // source.
    if (premultiplied.width == width && premultiplied.height == height) return premultiplied;
    // The buffer starts without defined contents; the bands together must write every row.
    PixelBuffer out = PixelBuffer::unfilled(width, height);
    const cvops::ConstFloatImageView source{premultiplied.rgba.data(), premultiplied.width, premultiplied.height,
                                            static_cast<std::size_t>(premultiplied.width) * 4};
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    forEachBand({width, height}, 0, [&](int first, int end) {
        // The pointer starts at this band's first row, while `first` tells the resampler where
        // that row lies in the whole output. The full width and height go along too, so that the
        // scale is the same for every band.
        const cvops::OutputRegion region{out.pixel(0, first), stride, 0, first, width, end - first};
        cvops::resampleLanczos(source, region, width, height);
    });
    return out;
}

// What an 8-bit sRGB bitmap keeps of the colours.
PixelBuffer quantizedToSRGB8(const PixelBuffer& pixels) {
    auto bytes = srgb8FromPixelBuffer(pixels, 4);
    // If either conversion fails, the picture is kept at full precision rather than lost.
    if (!bytes) return pixels;
    auto back = pixelBufferFromSRGB8(*bytes, {pixels.width, pixels.height, 4, 0});
    return back ? std::move(*back) : pixels;
}

// The upright picture premultiplied: read and premultiplied in one pass when
// it is stored upright, with no copy of it first.
PixelBuffer premultipliedUpright(const BitmapImage& image) {
    if (!image.pixels) return {};
    const int orientation = exifOrientation(image.orientation);
    // Only 2 to 8 need turning; upright (1) goes on to the single-pass copy below.
    if (orientation >= 2 && orientation <= 8) {
        PixelBuffer upright = applyExifOrientation(*image.pixels, orientation);
        premultiply(upright);
        return upright;
    }
    const PixelBuffer& stored = *image.pixels;
    PixelBuffer out = PixelBuffer::unfilled(stored.width, stored.height);
    forEachBand({stored.width, stored.height}, 0, [&](int first, int end) {
        const float* from = stored.pixel(0, first);
        float* to = out.pixel(0, first);
        const std::size_t count = static_cast<std::size_t>(end - first) * static_cast<std::size_t>(stored.width);
        for (std::size_t i = 0; i < count; ++i, from += 4, to += 4) {
            const float alpha = std::clamp(from[3], 0.0f, 1.0f);
            for (std::size_t c = 0; c < 3; ++c) to[c] = from[c] * alpha;
            to[3] = alpha;
        }
    });
    return out;
}

// The stored pixels themselves when they are upright and every alpha is 1:
// premultiplied they are the same floats, so a redraw reads them in place
// instead of from a copy as large as the photo (384 MB for 24 MP).
const PixelBuffer* opaqueUpright(const BitmapImage& image) {
    if (!image.pixels) return nullptr;
    const int orientation = exifOrientation(image.orientation);
    if (orientation >= 2 && orientation <= 8) return nullptr;
    const PixelBuffer& stored = *image.pixels;
    // Bands on different threads may write this flag. They only ever store false, so the order in
    // which they finish does not matter.
    std::atomic<bool> opaque = true;
    forEachBand({stored.width, stored.height}, 0, [&](int first, int end) {
        const float* p = stored.pixel(0, first);
        const std::size_t count = static_cast<std::size_t>(end - first) * static_cast<std::size_t>(stored.width);
        bool band = true;
        // The comparison is exact on purpose: at alpha 0.999 premultiplying would change the
        // colour, and the stored pixels could no longer stand in for the premultiplied ones.
        for (std::size_t i = 0; i < count; ++i) band &= p[4 * i + 3] == 1.0f;
        if (!band) opaque = false;
    });
    return opaque ? &stored : nullptr;
}

// Alpha is set to 1 before resampling to composite over black, and again afterwards because the
// filter's weighted sums can drift slightly from 1.
PixelBuffer overBlackPremultiplied(PixelBuffer premultiplied, int width, int height) {
    flattenOverBlack(premultiplied);
    PixelBuffer out = resampled(premultiplied, width, height);
    flattenOverBlack(out);
    return out;
}

// Takes straight pixels by value and premultiplies that copy, so the caller's picture stays
// unchanged. Nothing is turned here.
PixelBuffer overBlack(PixelBuffer pixels, int width, int height) {
    premultiply(pixels);
    flattenOverBlack(pixels);
    PixelBuffer out = resampled(pixels, width, height);
    flattenOverBlack(out);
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
    // A 4000 x 3000 point picture with maxDimension 1000 gets ratio 0.25 and becomes 1000 x 750
    // pixels.
    const double ratio = maxDimension / longer;
    const int width = pixelCount(size.width * ratio), height = pixelCount(size.height * ratio);
    PixelBuffer drawn;
    if (const PixelBuffer* opaque = opaqueUpright(image)) {
        drawn = resampled(*opaque, width, height);
        // The source is opaque already, so only the rounding left by the filter needs flattening.
        flattenOverBlack(drawn);
    } else {
        drawn = overBlackPremultiplied(premultipliedUpright(image), width, height);
    }
    return BitmapImage::make(std::move(drawn), 1.0, ImageOrientation::up, image.hasAlpha);
}

BitmapImage downscaledFromRows(int width, int height, const std::function<const float*(int y)>& rowOf,
                               double maxDimension, bool hasAlpha) {
    // Unlike downscaled(), there is no early return for a small picture: a maxDimension above the
    // longer side would enlarge it, so the caller decides beforehand.
    const double ratio = maxDimension / std::max(width, height);
    const int outWidth = pixelCount(width * ratio), outHeight = pixelCount(height * ratio);
    PixelBuffer drawn = PixelBuffer::unfilled(outWidth, outHeight);
    const std::size_t stride = static_cast<std::size_t>(outWidth) * 4;
    forEachBand({outWidth, outHeight}, 0, [&](int first, int end) {
        const cvops::OutputRegion region{drawn.pixel(0, first), stride, 0, first, outWidth, end - first};
        // Bands call rowOf at the same time, and neighbouring bands can ask for the same source
        // rows.
        cvops::resampleLanczos(width, height, rowOf, region, outWidth, outHeight);
    });
    flattenOverBlack(drawn);
    return BitmapImage::make(std::move(drawn), 1.0, ImageOrientation::up, hasAlpha);
}

BitmapImage aspectFitted(const BitmapImage& image, double width, double height, double rendererScale) {
    if (image.isNull()) return image;
    const PointSize size = image.size();
    // The tighter side decides: 400 x 200 points in a 100 x 100 box gives min(0.25, 0.5) = 0.25,
    // so 100 x 50 points, or 200 x 100 pixels at rendererScale 2.
    const double s = std::min(width / size.width, height / size.height);
    const int outWidth = pixelCount(size.width * s * rendererScale);
    const int outHeight = pixelCount(size.height * s * rendererScale);
    const PixelBuffer* opaque = opaqueUpright(image);
    PixelBuffer drawn = opaque ? resampled(*opaque, outWidth, outHeight)
                               : resampled(premultipliedUpright(image), outWidth, outHeight);
    // The result keeps its transparency, so colour goes back to straight alpha, the form the other
    // functions here expect when they premultiply.
    unpremultiply(drawn);
    return BitmapImage::make(std::move(drawn), rendererScale, ImageOrientation::up, image.hasAlpha);
}

BitmapImage redrawnInSRGB(const BitmapImage& image, double maxDimension) {
    if (image.isNull()) return image;
    // Measured in stored pixels, not in points as in downscaled(), because the pixels are not
    // turned and the image's scale is carried over.
    const int longer = std::max(image.pixelWidth(), image.pixelHeight());
    if (maxDimension >= longer) return image;
    const double r = maxDimension / longer;
    PixelBuffer drawn = overBlack(*image.pixels, pixelCount(r * image.pixelWidth()), pixelCount(r * image.pixelHeight()));
    return BitmapImage::make(quantizedToSRGB8(drawn), image.scale, image.orientation, false);
}

BitmapImage opaqueImageOnFill(const BitmapImage& image) {
    if (image.isNull()) return image;
    // The argument is a PixelBuffer, so this calls the pixel overload and not itself.
    return BitmapImage::make(opaqueImageOnFill(*image.pixels), image.scale, image.orientation, false);
}

} // namespace tw
