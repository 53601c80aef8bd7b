#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/PhotoExportRender.h"

#include "Platform/Image/HalfPixelRows.h"
#include "Platform/Image/IO/ImageDecoder.h"
#include "Platform/Image/IO/ImageProbe.h"
#include "Rendering/Crop/CropStage.h"
#include "UI/Core/ImageRedraw.h"
#include "UI/Core/RenderedImage.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

namespace tw {

std::optional<Image> photoRenderSource(const BitmapImage& photo) {
    if (photo.isNull() || photo.pixelWidth() <= 0 || photo.pixelHeight() <= 0) return std::nullopt;
    return clampedToTextureLimit(Image::fromPixels(uprightPixels(photo), true));
}

std::optional<Image> decodedPhotoRenderSource(PixelBuffer pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return std::nullopt;
    auto rows = std::make_shared<const HalfPixelRows>(pixels);
    pixels = PixelBuffer(); // the float decode goes before the render takes its buffers
    return clampedToTextureLimit(Image::fromRows(std::move(rows), true));
}

bool cropLeavesImageUnchanged(const CropState& crop) {
    if (crop.isIdentity()) return true;
    constexpr double tolerance = 1e-6;
    const Rect2D& r = crop.rect;
    return crop.turns() == 0 && !crop.flipH && !crop.flipV && crop.tilt == 0.0f &&
           std::abs(r.x) < tolerance && std::abs(r.y) < tolerance && std::abs(r.width - 1) < tolerance &&
           std::abs(r.height - 1) < tolerance;
}

std::optional<Image> gradedPhotoExport(const PhotoExportInput& in) {
    Image image = in.source;
    std::vector<Mask> masks = in.masks;
    if (!cropLeavesImageUnchanged(in.crop)) {
        // No pixel budget: the export keeps the crop's full size.
        CroppedFrame cropped = applyCrop(in.crop, in.source, in.masks, 0, true);
        if (!cropped.image.isNull()) image = std::move(cropped.image);
        masks = std::move(cropped.masks);
    }
    const LutLoader& loader = *in.loader;
    image = loader.applyExposureComp(image, in.edits, in.baseLog);
    image = loader.applyLUT(image, in.edits, in.baseLog);
    image = LutLoader::applyCoreImageLUT(image, in.look, in.intensity);
    image = loader.applyBasicAdjustments(image, in.edits);
    if (!masks.empty()) image = LutLoader::applyMasks(image, masks);
    image = loader.applyHalation(image, in.edits);
    return loader.applyFinishingPass(image, in.edits, in.hsl, in.curves, false, in.wheels, 0, true);
}

PhotoExportInput withFullSizeSource(PhotoExportInput input) {
    if (!input.file || input.source.isNull()) return input;
    // The header says whether the file holds more, before a decode costs hundreds of megabytes.
    const auto probe = probeImage(*input.file);
    if (!probe) return input;
    const ImageSize stored = probe->uprightSize();
    const int held = std::max(input.source.width(), input.source.height());
    if (std::max(stored.width, stored.height) <= held) return input;
    auto decoded = decodeImage(*input.file);
    if (!decoded || std::max(decoded->pixels.width, decoded->pixels.height) <= held) return input;
    // The decoder has turned the pixels upright.
    auto source = decodedPhotoRenderSource(std::move(decoded->pixels));
    if (!source) return input;
    input.source = std::move(*source);
    return input;
}

namespace {

// What an export gives when its grade renders nothing: the picture ungraded,
// from the full-size source when the file gave one, else the editor's copy.
BitmapImage ungraded(const PhotoExportInput& in, const PhotoExportInput& given) {
    if (in.source.isSameImage(given.source)) return in.fallback;
    try {
        PixelBuffer pixels = RenderContext::create()->render(in.source);
        if (pixels.width > 0 && pixels.height > 0)
            return BitmapImage::make(std::move(pixels), in.fallback.scale, ImageOrientation::up, in.fallback.hasAlpha);
    } catch (const std::exception&) {
    }
    return in.fallback;
}

} // namespace

BitmapImage renderPhotoExport(const PhotoExportInput& given) {
    const PhotoExportInput in = withFullSizeSource(given);
    if (!in.loader || in.source.isNull()) return ungraded(in, given);
    try {
        const std::optional<Image> graded = gradedPhotoExport(in);
        if (!graded) return ungraded(in, given);
        PixelBuffer pixels = in.loader->sharedContext()->render(*graded);
        if (pixels.width <= 0 || pixels.height <= 0) return ungraded(in, given);
        return BitmapImage::make(std::move(pixels), in.scale, ImageOrientation::up, false);
    } catch (const std::exception&) {
        return ungraded(in, given);
    }
}

SharedImage exportPreview(const BitmapImage& rendered, const BitmapImage& editorCopy) {
    if (editorCopy.isNull()) return rendered.pixels;
    const PointSize copy = editorCopy.size();
    return downscaled(rendered, std::max(copy.width, copy.height)).pixels;
}

} // namespace tw
