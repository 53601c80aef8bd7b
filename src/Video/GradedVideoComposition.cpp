/*
 * Builds the player's graded composition and puts it on the player item. `buildGradedComposition`
 * reads the asset's colour and frame rate, wraps a preview renderer in a per-frame handler, and
 * passes the composition to `installComposition`, which sets tags, size and scale before
 * installing a copy. The optional signal ties the steps together: a graded frame fires it, every
 * early return fires it, and after an install a timer does so if no frame has. A caller waiting on
 * it is therefore released on failure too.
 */
#include "Video/GradedVideoComposition.h"

#include "Rendering/Crop/EvenPixelSize.h"
#include "Video/NominalFrameRate.h"
#include "Video/VideoExportColorMetadataLoading.h"

#include <cmath>

namespace tw {

namespace {

void fire(const std::shared_ptr<OnceSignal>& signal) {
    if (signal) signal->fire();
}

// The crop's output size for the clip's shown size.
std::pair<int, int> croppedRenderSize(const CropState& crop, int width, int height) {
    // An empty clip never reaches the crop arithmetic; the zero size makes `installComposition`
    // give up.
    if (width <= 0 || height <= 0) return {0, 0};
    const Size2D size = crop.outputSize({static_cast<double>(width), static_cast<double>(height)});
    return {static_cast<int>(size.width), static_cast<int>(size.height)};
}

// The player draws at most the preview budget: graded frames never exceed it,
// so a larger buffer would only hold an upscaled copy.
float previewRenderScale(int width, int height) {
    const double area = static_cast<double>(width) * height;
    const double budget = static_cast<double>(GradedFrameRenderer::kPreviewPixelBudget);
    // The scale applies to each side, hence the root of the area ratio. A 3840 x 2160 frame has
    // 8,294,400 pixels, nine times the budget, so the scale is about one third and the player
    // draws roughly 1280 x 720.
    return area > budget ? static_cast<float>(std::sqrt(budget / area)) : 1.0f;
}

} // namespace

Image renderGradedFrame(const WideColorVideoComposition::FrameRequest& request, const GradedFrameRenderer& renderer,
                        const std::shared_ptr<OnceSignal>& signal) {
    Image image = renderer.render(request.sourceImage, request.compositionTime,
                                  {request.renderWidth, request.renderHeight});
    // A blank frame, from a missing source or a released loader, must not count as the first
    // graded one, and neither must an original frame. Either would release the waiting editor
    // before the grade is on screen.
    const bool graded = request.sourceImage && !renderer.input().showOriginal && !renderer.input().loader.expired();
    if (graded) fire(signal);
    return image;
}

void setCompositionColorTags(WideColorVideoComposition& composition, const VideoExportColorMetadata& colorMetadata,
                             const VideoGrade& grade) {
    if (LutLoader::needsSourceColorFilter(colorMetadata, grade.edits, grade.baseLog)) {
        // All three are set to none explicitly, so that no tag already on the composition survives
        // to describe colours the grade has converted.
        composition.setColorPrimaries(std::nullopt);
        composition.setColorTransferFunction(std::nullopt);
        composition.setColorYCbCrMatrix(std::nullopt);
    } else {
        composition.setColorPrimaries(colorMetadata.colorPrimaries);
        composition.setColorTransferFunction(colorMetadata.transferFunction);
        composition.setColorYCbCrMatrix(colorMetadata.yCbCrMatrix);
    }
}

std::optional<VideoComposition> installComposition(WideColorVideoComposition& composition,
                                                   const GradedCompositionInput& input,
                                                   const VideoExportColorMetadata& colorMetadata) {
    const auto loader = input.loader.lock();
    // The comma expression fires the signal and then returns none; any new early exit here needs
    // the same, or the caller waits for a frame that will not come.
    if (!loader) return fire(input.signal), std::nullopt;
    setCompositionColorTags(composition, colorMetadata, input.grade);
    // The crop starts from the size the composition holds now and the result replaces it, so this
    // is meant to run once per composition.
    const auto [width, height] = croppedRenderSize(input.grade.crop, composition.renderWidth(), composition.renderHeight());
    composition.setRenderSize(width, height);
    if (width <= 0 || height <= 0 || !input.playerItem) return fire(input.signal), std::nullopt;
    composition.setRenderScale(previewRenderScale(width, height));
    // Copied only after the tags, size and scale are set, since the copy is what goes on the item
    // and what the caller gets back.
    VideoComposition installed = composition.immutableCopy();
    // With an order, the ticket decides whether this render may still replace what is on the item;
    // without one, the composition is set directly.
    const bool onItem = input.order ? input.order->install(input.playerItem, input.ticket, installed)
                                    : input.playerItem->setVideoComposition(installed).has_value();
    if (!onItem) return fire(input.signal), std::nullopt;
    // The timeout needs a clock. Without one the signal fires at once, so the caller is not left
    // depending on a frame that may never be drawn.
    if (input.signal && input.clock) input.signal->fireAfter(input.clock, kFirstFrameTimeout);
    else fire(input.signal);
    const_cast<LutLoader&>(*loader).sharedContext()->purgeCaches();
    return installed;
}

std::optional<VideoComposition> buildGradedComposition(const GradedCompositionInput& input) {
    const auto loader = input.loader.lock();
    if (!loader || !input.playerItem) return fire(input.signal), std::nullopt;
    const Asset& asset = input.playerItem->asset();
    const VideoExportColorMetadata colorMetadata = loadVideoExportColorMetadata(asset);
    // The values are positional and stop before `exportSize`, which stays empty. The renderer gets
    // the weak loader handle, not the locked one, so the composition does not keep the loader
    // alive.
    GradedFrameRenderer::Input rendererInput{
        input.loader, input.grade,
        StabilizationPlan::buildWarps(input.stabilization.strength, input.stabilization.analysis,
                                      input.stabilization.lockCamera),
        nominalFrameRate(asset), colorMetadata.isHDR(), input.showOriginal};
    // The handler below holds this pointer by value, so the renderer lives as long as the
    // composition can ask for frames.
    auto renderer = std::make_shared<const GradedFrameRenderer>(std::move(rendererInput),
                                                               GradedFrameRenderer::Budget::preview);
    auto context = const_cast<LutLoader&>(*loader).sharedContext();
    // Frames render on the threads that ask for them, with no hop through the
    // loader's queue: the player's lanes draw a few at once, which the
    // renderer (it keeps no state) and the render context allow.
    WideColorVideoComposition composition(
        asset, context, nullptr, colorMetadata.isHDR(),
        [renderer, signal = input.signal](const WideColorVideoComposition::FrameRequest& request)
            -> std::expected<Image, MediaError> { return renderGradedFrame(request, *renderer, signal); },
        WideColorVideoComposition::SourceFrames::byRows);
    return installComposition(composition, input, colorMetadata);
}

} // namespace tw
