// The whole grade of the panel rendered onto one still.
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"

namespace tw {

namespace {

std::optional<Image> gradedImage(const LutLoader& loader, const Image& source, const PanelReducerState& state) {
    const auto& look = state.selectedFilter();
    const auto& edits = state.editCollection();
    const CurrentBaseLog baseLog = state.currentBaseLog();
    const auto& curves = state.curves();
    const auto& hsl = state.hslAdjustments();
    const auto& wheels = state.colorWheels();
    const auto& masks = state.masks();
    const auto& crop = state.crop();
    const double intensity = state.selectedFilterIntensity();

    // The full crop size: a saved preview has no pixel budget.
    const CroppedFrame cropped = LutLoader::applyCrop(crop, source, masks, 0, true);
    Image image = loader.applyExposureComp(cropped.image, edits, baseLog);
    image = loader.applyLUT(image, edits, baseLog);
    image = LutLoader::applyCoreImageLUT(image, look, intensity);
    image = loader.applyBasicAdjustments(image, edits);
    if (!cropped.masks.empty()) image = LutLoader::applyMasks(image, cropped.masks);
    image = loader.applyHalation(image, edits);
    return loader.applyFinishingPass(image, edits, hsl, curves, false, wheels, 0, true);
}

} // namespace

SharedImage PanelReducerState::renderGradedImage(const SharedImage& source) const {
    if (!source) return originalImage();
    const std::optional<Image> graded = gradedImage(*lutLoader, Image::fromPixels(source, true), *this);
    const std::shared_ptr<RenderContext> context = lutLoader->sharedContext();
    SharedImage result;
    if (graded) {
        try {
            result = std::make_shared<const PixelBuffer>(context->render(*graded));
        } catch (const std::exception&) {
            result = nullptr;
        }
    }
    context->purgeCaches();
    return result ? result : originalImage();
}

} // namespace tw
