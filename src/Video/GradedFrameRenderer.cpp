/*
 * Turns one source frame into its graded image in two steps: geometry (warp, crop, resize), then
 * the colour stages, each fed the image of the one before. `render` builds that image, and
 * `renderPixels` and `renderRows` draw it through the loader's shared context. The loader is held
 * weakly and locked per call, so a frame in progress keeps it alive, while a later one may find it
 * gone. The methods that render are const and store nothing between frames. `gradedSize` works out
 * the size without rendering, and the pixel and row paths rely on it for their blank frames.
 */
#include "Video/GradedFrameRenderer.h"

#include "Platform/Image/Filters.h"
#include "Rendering/Crop/EvenPixelSize.h"
#include "Video/ResizeForExport.h"

#include <cmath>

namespace tw {

namespace {

Image blankImage(ImageSize size) {
    return Image::fromPixels(PixelBuffer(std::max(size.width, 0), std::max(size.height, 0)));
}

ImageSize toImageSize(Size2D size) {
    return {static_cast<int>(size.width), static_cast<int>(size.height)};
}

// The identity crop's preview size: scaled by √(budget / pixels), each side
// truncated and then lowered to even.
ImageSize identityPreviewSize(ImageSize source, std::int64_t budget) {
    // Widened before multiplying, so that large sides do not overflow int.
    const auto pixels = static_cast<std::int64_t>(source.width) * source.height;
    if (pixels <= budget) return source;
    const double scale = std::sqrt(static_cast<double>(budget) / static_cast<double>(pixels));
    // Halving as an int and doubling again drops an odd pixel. With a budget of 921,600, a 4032 x
    // 3024 source scales by about 0.2749 to 1108.5 x 831.4 and ends as 1108 x 830. The floor of 2
    // keeps a very thin picture from losing a side.
    const auto even = [](double side) { return std::max(2, static_cast<int>(side) / 2 * 2); };
    return {even(source.width * scale), even(source.height * scale)};
}

} // namespace

GradedFrameRenderer::GradedFrameRenderer(Input input, Budget budget) : input_(std::move(input)), budget_(budget) {
    // Tests `input_`, since the parameter has been moved from. A plan exists only when there is a
    // non-empty export size, which is what lets `geometryAtOutputSize` dereference that size once
    // it has seen a plan.
    if (budget_ != Budget::fullSize || !input_.exportSize || input_.exportSize->isEmpty()) return;
    const Size2D target{static_cast<double>(input_.exportSize->width), static_cast<double>(input_.exportSize->height)};
    // The target is captured by value because the plan keeps the callback after this constructor
    // returns. It ignores its argument: whatever the crop measures, the answer is the export size.
    exportCrop_ = std::make_shared<const CropStagePlan>(input_.grade.crop, input_.grade.masks,
                                                        [target](Size2D) { return target; });
}

std::weak_ptr<const LutLoader> GradedFrameRenderer::sharedLoader() {
    // The deleter does nothing, as this handle does not own the loader. Being static, it keeps one
    // strong reference, without which the returned weak pointer would expire at once.
    static const std::shared_ptr<const LutLoader> handle(&LutLoader::shared(), [](const LutLoader*) {});
    return handle;
}

ImageSize GradedFrameRenderer::gradedSize(ImageSize sourceSize) const {
    // The same condition under which the constructor builds a crop plan, so the size given here
    // agrees with the path the frame takes.
    if (budget_ == Budget::fullSize && input_.exportSize && !input_.exportSize->isEmpty()) return *input_.exportSize;
    const CropState& crop = input_.grade.crop;
    const bool warps = input_.stabilization != nullptr;
    // With stabilisation even an identity crop takes the general route below, because the warp is
    // applied together with the crop.
    if (crop.isIdentity() && !warps) {
        return budget_ == Budget::preview ? identityPreviewSize(sourceSize, kPreviewPixelBudget) : sourceSize;
    }
    Size2D size = crop.outputSize({static_cast<double>(sourceSize.width), static_cast<double>(sourceSize.height)});
    const double area = size.width * size.height;
    if (budget_ == Budget::preview && area > static_cast<double>(kPreviewPixelBudget)) {
        const double f = std::sqrt(static_cast<double>(kPreviewPixelBudget) / area);
        // One factor for both sides keeps the aspect ratio; the square root is needed because the
        // budget limits the area, not a side.
        size = evenPixelSize(size.width * f, size.height * f);
    }
    return toImageSize(size);
}

std::optional<StabilizationWarp> GradedFrameRenderer::warpAt(const MediaTime& time) const {
    if (!input_.stabilization || !time.isNumeric()) return std::nullopt;
    return input_.stabilization->warp(time.seconds());
}

GradedFrameRenderer::Geometry GradedFrameRenderer::applyGeometry(const Image& source, const MediaTime& time) const {
    const VideoGrade& g = input_.grade;
    const std::optional<StabilizationWarp> warp = warpAt(time);
    if (!warp && g.crop.isIdentity()) {
        if (budget_ == Budget::fullSize) return {source, g.masks};
        const ImageSize size = identityPreviewSize(source.size(), kPreviewPixelBudget);
        // A source already within the budget passes through without being resampled.
        if (size == source.size()) return {source, g.masks};
        const Image resized = filters::resample(source, size);
        // If resampling gives no image, the frame goes on at its source size instead of being
        // lost.
        return {resized ? resized : source, g.masks};
    }
    const bool unlimited = budget_ == Budget::fullSize;
    // The masks go through the crop with the picture and come back adjusted to it, so the returned
    // pair must be used together; the original masks would no longer fit the cropped image.
    CroppedFrame cropped = LutLoader::applyCrop(g.crop, source, g.masks, kPreviewPixelBudget, unlimited, warp);
    return {std::move(cropped.image), std::move(cropped.masks)};
}

GradedFrameRenderer::Geometry GradedFrameRenderer::geometryAtOutputSize(const Image& source,
                                                                         const MediaTime& time) const {
    if (!exportCrop_) return applyGeometry(source, time);
    CropStagePlan::Applied cropped = exportCrop_->apply(source, warpAt(time));
    // Masks are in normalised picture coordinates, so a resize leaves them valid.
    return {resizeForExport(cropped.image, *input_.exportSize), std::move(cropped.masks)};
}

Image GradedFrameRenderer::grade(const LutLoader& loader, const Geometry& geometry, const MediaTime& time) const {
    const VideoGrade& g = input_.grade;
    // The original view leaves before exposure, look, masks and finishing, keeping only the
    // `applyLUT` stage.
    if (input_.showOriginal) return loader.applyLUT(geometry.image, g.edits, g.baseLog);
    const std::int64_t frameIndex = LutLoader::decimatedFrameIndex(time, input_.frameRate);
    // Without an intensity in the grade, the loader's current value is read for each frame, so two
    // frames of one clip can differ if it changes between them.
    const double intensity = g.filterIntensity.value_or(loader.intensity.load());
    Image image = loader.applyExposureComp(geometry.image, g.edits, g.baseLog);
    image = loader.applyLUT(image, g.edits, g.baseLog);
    image = LutLoader::applyCoreImageLUT(image, g.look, intensity);
    image = loader.applyBasicAdjustments(image, g.edits);
    // Uses the masks that came out of the geometry step, not those in `g`, which still refer to
    // the uncropped picture.
    if (!geometry.masks.empty()) image = LutLoader::applyMasks(image, geometry.masks);
    image = loader.applyHalation(image, g.edits);
    auto finished = loader.applyFinishingPass(image, g.edits, g.hslAdjustments, g.colorCurves, input_.isHDR,
                                              g.colorWheels, frameIndex, false);
    // When the finishing pass returns nothing, the image from the stage before it is the result.
    return finished ? *finished : image;
}

Image GradedFrameRenderer::render(const std::optional<Image>& source, const MediaTime& time,
                                  ImageSize renderSize) const {
    const auto loader = input_.loader.lock();
    if (!loader || !source || source->isNull()) return blankImage(renderSize);
    return grade(*loader, geometryAtOutputSize(*source, time), time);
}

PixelBuffer GradedFrameRenderer::renderPixels(const PixelBuffer& source, const MediaTime& time) const {
    PixelBuffer pixels;
    renderPixels(source, time, pixels);
    return pixels;
}

void GradedFrameRenderer::renderPixels(const PixelBuffer& source, const MediaTime& time, PixelBuffer& into) const {
    const auto loader = input_.loader.lock();
    // Worked out before the checks, so that a blank result has the same size as a graded one.
    const ImageSize size = gradedSize({source.width, source.height});
    if (!loader || source.pixelCount() == 0) {
        into = PixelBuffer(size.width, size.height);
        return;
    }
    // The graph lives only for this render, so it may borrow the caller's pixels.
    const std::shared_ptr<const PixelBuffer> borrowed(std::shared_ptr<const void>(), &source);
    // The borrowed pointer has no owner and frees nothing, so `source` must stay alive and
    // unchanged until the context has drawn the lazy image below.
    const Image image = render(Image::fromPixels(borrowed), time, size);
    // The context is created lazily behind the loader's lock; that is not a
    // change of the loader a const handle should forbid.
    const_cast<LutLoader&>(*loader).sharedContext()->render(image, into);
}

bool GradedFrameRenderer::renderRows(const Image& source, const MediaTime& time, RowSink& sink) const {
    const auto loader = input_.loader.lock();
    // This lock also keeps the loader alive while `render` takes its own, so the image cannot turn
    // blank between the two.
    if (!loader || source.isNull()) return false;
    const Image image = render(source, time, gradedSize(source.size()));
    return const_cast<LutLoader&>(*loader).sharedContext()->renderRows(image, sink);
}

} // namespace tw
