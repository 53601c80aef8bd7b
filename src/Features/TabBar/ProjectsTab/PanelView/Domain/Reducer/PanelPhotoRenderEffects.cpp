// The photo preview render and the look thumbnails.
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelReducerSupport.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelRenderEffects.h"
#include "Platform/Image/Filters.h"

#include <cmath>

namespace tw::panel_effects {

namespace A = PanelActions;
using Action = PanelReducer::Action;

namespace {

struct Grade {
    const std::optional<FilterData>& look;
    double intensity;
    const std::vector<EditCollection>& edits;
    CurrentBaseLog baseLog;
    const CurvePointsByChannel& curves;
    const HSLAdjustments& hsl;
    const ColorWheelsAdjustments& wheels;
    const std::vector<Mask>& masks;
};

// The chain in its fixed order; masks only when there are any.
std::optional<Image> graded(const LutLoader& loader, Image image, const Grade& grade) {
    image = loader.applyExposureComp(image, grade.edits, grade.baseLog);
    image = loader.applyLUT(image, grade.edits, grade.baseLog);
    image = LutLoader::applyCoreImageLUT(image, grade.look, grade.intensity);
    image = loader.applyBasicAdjustments(image, grade.edits);
    if (!grade.masks.empty()) image = LutLoader::applyMasks(image, grade.masks);
    image = loader.applyHalation(image, grade.edits);
    return loader.applyFinishingPass(image, grade.edits, grade.hsl, grade.curves, false, grade.wheels, 0, true);
}

// An uncropped still scaled into the preview budget; the still itself when it
// is below the budget or the scale yields nothing.
Image withinBudget(const Image& image) {
    const ImageSize target = previewSizeWithinBudget(image.size());
    if (target == image.size()) return image;
    const float scale = static_cast<float>(target.height) / static_cast<float>(image.height());
    const float aspect = static_cast<float>(target.width) / (static_cast<float>(image.width()) * scale);
    Image scaled = filters::lanczosScale(image, scale, aspect);
    return scaled.isNull() ? image : scaled;
}

} // namespace

PhotoRenderRequest photoRenderRequest(const PanelReducer::State& state) {
    return PhotoRenderRequest{
        .loader = state.lutLoader,
        .image = state.originalImage(),
        .look = state.selectedFilter(),
        .intensity = state.selectedFilterIntensity(),
        .edits = state.appliedEditCollection(),
        .baseLog = state.currentBaseLog(),
        .curves = state.curves(),
        .hsl = state.hslAdjustments(),
        .wheels = state.colorWheels(),
        .masks = state.masksHidingPeekedMask(),
        .crop = state.effectiveCrop(),
    };
}

ImageSize previewSizeWithinBudget(ImageSize size) {
    const std::int64_t pixels = static_cast<std::int64_t>(size.width) * size.height;
    if (pixels <= 0 || pixels < kPreviewPixelBudget) return size;
    const double factor = std::sqrt(static_cast<double>(kPreviewPixelBudget) / static_cast<double>(pixels));
    const auto even = [factor](int side) { return std::max(2, static_cast<int>(side * factor) / 2 * 2); };
    return ImageSize{even(size.width), even(size.height)};
}

PanelEffect photoRender(PhotoRenderRequest request) {
    return PanelEffect::run([request = std::move(request)](Send<Action> send, std::stop_token) {
        if (!request.image || !request.loader) return;
        const LutLoader& loader = *request.loader;
        const Image source = Image::fromPixels(request.image, true);
        Image working = source;
        std::vector<Mask> masks = request.masks;
        if (request.crop.isIdentity()) {
            working = withinBudget(source);
        } else {
            CroppedFrame cropped = LutLoader::applyCrop(request.crop, source, request.masks, kPreviewPixelBudget, false);
            working = std::move(cropped.image);
            masks = std::move(cropped.masks);
        }
        const Grade grade{request.look, request.intensity, request.edits, request.baseLog,
                          request.curves, request.hsl, request.wheels, masks};
        const std::optional<Image> result = graded(loader, working, grade);
        if (!result || result->isNull()) return;
        send(Action{A::previewImageUpdated{*result, request.generation}});
        send(Action{A::cropRendered{request.crop, request.generation}});
    });
}

std::vector<EditCollection> thumbnailEditCollection(CurrentBaseLog baseLog) {
    if (baseLog != CurrentBaseLog::appleLog) return {};
    EditCollection source;
    source.option = EditOption::source;
    source.intensity = 0;
    source.glow = 0.5f;
    source.threshold = 0.4833f;
    source.roughness = 0.5f;
    source.size = 0.5f;
    source.direction = 0;
    source.blurMode = BlurMode::spin;
    source.blurCenterX = 0.5f;
    source.blurCenterY = 0.5f;
    source.blurRadius = 0.25f;
    return {source};
}

PanelEffect lookThumbnails(LookThumbnailsRequest request) {
    return PanelEffect::run([request = std::move(request)](Send<Action> send, std::stop_token stop) {
        if (!request.loader || request.sourceImage.isNull() || !request.sourceImage.node().pixels) return;
        const SharedImage shrunk = downscaledThumbnailSource(request.sourceImage.node().pixels);
        const Image source = Image::fromPixels(shrunk, true);
        const std::vector<EditCollection> edits = thumbnailEditCollection(request.baseLog);
        const std::vector<Mask> noMasks;
        const std::shared_ptr<RenderContext> context = request.loader->sharedContext();
        for (const FilterData& look : request.looks) {
            if (stop.stop_requested()) return;
            const std::optional<FilterData> candidate = look;
            const Grade grade{candidate, request.intensity, edits, request.baseLog,
                              request.curves, request.hsl, request.wheels, noMasks};
            SharedImage thumbnail;
            if (const std::optional<Image> result = graded(*request.loader, source, grade); result && !result->isNull()) {
                try {
                    thumbnail = std::make_shared<const PixelBuffer>(context->render(*result));
                } catch (const std::exception&) {
                    thumbnail = nullptr;
                }
            }
            context->purgeCaches();
            // A failed look still gets its entry, with an empty picture.
            send(Action{A::loadedPreview{look, thumbnail ? thumbnail : std::make_shared<const PixelBuffer>()}});
        }
    });
}

} // namespace tw::panel_effects
