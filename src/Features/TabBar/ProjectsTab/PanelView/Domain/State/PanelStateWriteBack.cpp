// The project with the current grade written into it, and its preview picture.
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"

#include "Persistence/BatchGroups/BatchWriteGeneration.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/DependencyValues.h"

namespace tw {

namespace {

SharedImage renderedPreview(LutLoader& loader, const Image& preview) {
    try {
        return std::make_shared<const PixelBuffer>(loader.sharedContext()->render(preview));
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

ProjectData PanelReducerState::makeUpdatedProject(bool includePreview) const {
    ProjectData updated = project();
    updated.editDate = dependency<DateKey>().now();
    updated.revision = batchWriteGeneration().next();
    const auto& look = selectedFilter();
    updated.filterDataName = look ? std::optional<std::string>(look->name) : std::nullopt;
    updated.editCollection = editCollection();
    updated.baseLog = currentBaseLog();
    updated.filterIntensity = selectedFilterIntensity();
    updated.curves = curves();
    updated.hslAdjustments = hslAdjustments();
    updated.colorWheels = colorWheels();
    updated.masks = masks();
    updated.crop = crop();
    updated.trim = trim();
    updated.stabilization = stabilization();
    if (!includePreview) return updated;
    if (cropNeedsRender()) {
        if (SharedImage preview = projectPreviewImage()) updated.previewImage = std::move(preview);
    } else if (currentFilteredPreview) {
        // A preview that fails to render is dropped rather than left showing an older grade.
        updated.previewImage = renderedPreview(*lutLoader, *currentFilteredPreview);
    }
    return updated;
}

ProjectData PanelReducerState::savedProjectTakenNow() const {
    ProjectData taken = project();
    taken.revision = batchWriteGeneration().next();
    return taken;
}

bool PanelReducerState::cropNeedsRender() const {
    if (isCropping()) return true;
    if (isCropPreviewStale()) return true;
    return renderedCrop() != crop();
}

SharedImage PanelReducerState::projectPreviewImage() const {
    SharedImage source = originalImage();
    if (!source) return source;
    // Everything but the look and the curves is untouched.
    const auto restIsNeutral = [this] {
        return appliedEditCollection().empty() && hslAdjustments().isNeutral() && colorWheels().isNeutral() &&
               masks().empty() && crop().isIdentity();
    };
    const auto curvesAreDefault = [this] { return curvePointsByChannelEqual(curves(), defaultCurves()); };
    const auto& look = selectedFilter();
    if (!look && restIsNeutral() && curvesAreDefault()) return source;
    if (look && !trimPreviewsStale()) {
        for (const FilteredPreview& preview : filterPreviews()) {
            if (preview.name != look->name) continue;
            // The thumbnail shows the look alone: it stands for the grade only when
            // nothing else, the curves included, is edited.
            if (preview.image && selectedFilterIntensity() == 100 && restIsNeutral() && curvesAreDefault())
                return preview.image;
            break;
        }
    }
    return renderGradedImage(source);
}

} // namespace tw
