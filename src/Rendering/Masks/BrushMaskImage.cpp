/*
 * Turns a mask's brush strokes into a grey coverage image. It picks a raster size from the aspect
 * and asks the cache; on a miss it draws the strokes in order, blurs the result and stores it.
 * Softness comes from two steps that both scale with the feather: nested rings of changing grey,
 * then a light Gaussian blur that smooths the steps between them. The feather is capped before the
 * key is built, so values above the cap share one raster.
 */
#include "Rendering/Masks/BrushMaskImage.h"

#include "Platform/CV/GaussianBlur.h"
#include "Rendering/Masks/GreyCanvas.h"
#include "Rendering/Masks/MaskKernels.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <vector>

namespace tw {

namespace {

// With 24 rings, neighbouring greys differ by 1/24, about 11 of 255 levels.
constexpr int kRingCount = 24;

std::uint64_t mixHash(std::uint64_t hash, std::uint64_t value) {
    // FNV-1a over the value's eight bytes.
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xFFu;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// Each point count goes in before its points, so the same points split differently among strokes
// feed the hash differently. Floats go in by bit pattern: 0.0 and -0.0 compare equal but hash
// apart, which costs no more than a repeated drawing.
std::uint64_t strokesHash(const BrushStrokes& strokes) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const BrushStroke& stroke : strokes) {
        hash = mixHash(hash, stroke.points.size());
        for (const Float2& p : stroke.points)
            hash = mixHash(hash, (std::uint64_t{std::bit_cast<std::uint32_t>(p[0])} << 32) |
                                     std::bit_cast<std::uint32_t>(p[1]));
        hash = mixHash(hash, std::bit_cast<std::uint32_t>(stroke.width));
        hash = mixHash(hash, stroke.isEraser ? 1 : 0);
    }
    return hash;
}

// to_chars writes the shortest text that reads back as the same float, so two different feathers
// do not share a text. It adds no terminator, hence the explicit end.
std::string shortestFloat(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

// Widths shrink towards the nominal width while the grey climbs to 1, so each ring paints over the
// middle of the one before. With 512 rows, width 0.1, band 48 and 24 rings, nominal is 51.2: the
// first ring is 147.2 wide at grey 1/24, the last 55.2 wide at grey 1. An eraser runs from 23/24
// down to 0.
std::vector<GreyCanvas::Pass> ringPasses(const BrushStroke& stroke, float band, int rows, int rings) {
    std::vector<GreyCanvas::Pass> passes;
    passes.reserve(static_cast<std::size_t>(rings));
    const float nominal = static_cast<float>(rows) * stroke.width;
    for (int i = 0; i < rings; ++i) {
        const float step = static_cast<float>(i + 1) / static_cast<float>(rings);
        const float grow = band * (1.0f - static_cast<float>(i) / static_cast<float>(rings));
        // A stroke thinner than one pixel is drawn around a one pixel core, so it does not fade
        // out of the raster.
        const float lineWidth = nominal >= 1.0f ? nominal + 2.0f * grow : 2.0f * grow + 1.0f;
        passes.push_back({lineWidth, stroke.isEraser ? 1.0f - step : step});
    }
    return passes;
}

// The blur takes four float channels, so the grey is copied into three of them with alpha 1 and
// read back from the first.
GreyImage blurred(const GreyImage& raster, float sigma) {
    const std::size_t pixels = raster.pixels.size();
    std::vector<float> source(pixels * 4), target(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        const float v = static_cast<float>(raster.pixels[i]) / 255.0f;
        source[4 * i] = source[4 * i + 1] = source[4 * i + 2] = v;
        source[4 * i + 3] = 1.0f;
    }
    const std::size_t stride = static_cast<std::size_t>(raster.width) * 4;
    cvops::gaussianBlur({source.data(), raster.width, raster.height, stride},
                        {target.data(), stride, 0, 0, raster.width, raster.height}, sigma);
    GreyImage result(raster.width, raster.height);
    for (std::size_t i = 0; i < pixels; ++i)
        result.pixels[i] = static_cast<std::uint8_t>(std::lround(std::clamp(target[4 * i], 0.0f, 1.0f) * 255.0f));
    return result;
}

} // namespace

// Aspect 1.5 gives 768 columns, 0.01 rounds to 5 and is raised to 8, and 10 would give 5120 and is
// capped at 4096. The limits are tested on the float, since casting a float outside the range of
// int is undefined.
BrushRasterSize brushRasterSize(float aspect) {
    const float columns = std::round(aspect * static_cast<float>(kBrushRasterHeight));
    const int width = columns >= static_cast<float>(kBrushRasterMaxWidth) ? kBrushRasterMaxWidth
                      : columns > 8.0f                                     ? static_cast<int>(columns)
                                                                           : 8; // NaN lands here too
    return {width, kBrushRasterHeight};
}

std::string brushRasterKey(const Mask& mask, const BrushStrokes& strokes, BrushRasterSize size, float feather) {
    return mask.id.uuidString() + "|" + std::to_string(strokesHash(strokes)) + "|" + std::to_string(strokes.size()) +
           "|" + std::to_string(size.width) + "x" + std::to_string(size.height) + "|" + shortestFloat(feather);
}

GreyImage rasteriseBrushStrokes(const BrushStrokes& strokes, float aspect, float feather, BrushRasterSize size) {
    GreyCanvas canvas(size.width, size.height);
    // How far the softness reaches beyond the nominal edge, in pixels: feather 0.5 gives 0.3 * 0.5
    // * 512 = 76.8.
    const float band = 0.3f * feather * static_cast<float>(size.height);
    const int rings = band >= 1.0f ? kRingCount : 1;
    std::vector<Float2> pixelPoints;
    // Stored order matters: an eraser takes away only what was painted before it, and later paint
    // covers it again.
    for (const BrushStroke& stroke : strokes) {
        if (stroke.points.empty()) continue;
        pixelPoints.clear();
        // Stored x is in picture heights, so dividing by the aspect gives the fraction across the
        // picture. With aspect 2 and 1024 columns, a stored x of 1 lands at column 512.
        for (const Float2& p : stroke.points)
            pixelPoints.push_back({static_cast<float>(size.width) * (p[0] / aspect), p[1] * static_cast<float>(size.height)});
        const auto passes = ringPasses(stroke, band, size.height, rings);
        canvas.strokePath(pixelPoints, passes,
                          stroke.isEraser ? GreyCanvas::Blend::darken : GreyCanvas::Blend::lighten);
    }
    return std::move(canvas).takeImage();
}

std::optional<Image> brushMaskImage(const Mask& mask, const BrushStrokes& strokes, float aspect,
                                    BrushRasterCache& cache) {
    if (strokes.empty() || !std::isfinite(aspect) || !(aspect > 0.0f)) return std::nullopt;
    const float feather = std::min(mask.feather, 0.7f);
    const BrushRasterSize size = brushRasterSize(aspect);
    // An eighth of the soft band, so feather 0.5 gives 9.6 pixels. Below half a pixel the blur is
    // skipped.
    const float radius = 0.3f * feather * static_cast<float>(size.height) * 0.125f;
    const std::string key = brushRasterKey(mask, strokes, size, feather);
    if (auto hit = cache.image(key, strokes)) return hit;

    GreyImage raster = rasteriseBrushStrokes(strokes, aspect, feather, size);
    if (radius >= 0.5f) raster = blurred(raster, radius);
    Image image = greyBitmapImage(std::make_shared<const GreyImage>(std::move(raster)));
    // A failed image is not cached, so the next request draws again.
    if (!image) return std::nullopt;
    // Counted as the RGBA8 texture the mask stands for, four bytes a pixel; the
    // node itself holds one byte a pixel.
    cache.insert(key, strokes, image, static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4);
    return image;
}

} // namespace tw
