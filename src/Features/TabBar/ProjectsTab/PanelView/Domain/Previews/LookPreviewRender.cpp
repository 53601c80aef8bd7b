#include "Features/TabBar/ProjectsTab/PanelView/Domain/Previews/LookPreviewRender.h"

#include <exception>

namespace tw {

std::optional<PixelBuffer> renderLookPreview(LutLoader& loader, const std::shared_ptr<const PixelBuffer>& source,
                                             const FilterData& look, const std::vector<EditCollection>& edits,
                                             CurrentBaseLog baseLog) {
    if (!source || source->width <= 0 || source->height <= 0) return std::nullopt;
    Image image = Image::fromPixels(source, true);
    image = loader.applyExposureComp(image, edits, baseLog);
    image = loader.applyLUT(image, edits, baseLog);
    image = LutLoader::applyCoreImageLUT(image, look, loader.intensity.load());
    image = loader.applyBasicAdjustments(image, edits);
    image = loader.applyHalation(image, edits);
    const std::optional<Image> finished =
        loader.applyFinishingPass(image, edits, std::nullopt, std::nullopt, false, std::nullopt, 0, true);
    const std::shared_ptr<RenderContext> context = loader.sharedContext();
    std::optional<PixelBuffer> rendered;
    if (finished && !finished->isNull()) {
        try {
            rendered = context->render(*finished);
        } catch (const std::exception&) {
            rendered.reset();
        }
    }
    context->purgeCaches();
    return rendered;
}

} // namespace tw
