#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/PhotoGrade.h"

namespace tw {

PhotoGrade PhotoGrade::of(const PanelReducerState& panel) {
    const auto& look = panel.selectedFilter();
    return PhotoGrade{
        .lookName = look ? std::optional<std::string>(look->name) : std::nullopt,
        .lookIntensity = panel.selectedFilterIntensity(),
        .edits = panel.editCollection(),
        .baseLog = panel.currentBaseLog(),
        .curves = panel.curves(),
        .hsl = panel.hslAdjustments(),
        .wheels = panel.colorWheels(),
        .masks = panel.masks(),
        .crop = panel.crop(),
    };
}

PhotoGrade PhotoGrade::of(const ProjectData& project) {
    return PhotoGrade{
        .lookName = project.filterDataName,
        .lookIntensity = project.filterIntensity,
        .edits = project.editCollection,
        .baseLog = project.baseLog,
        .curves = project.curves,
        .hsl = project.hslAdjustments,
        .wheels = project.colorWheels,
        .masks = project.masks,
        .crop = project.crop,
    };
}

} // namespace tw
