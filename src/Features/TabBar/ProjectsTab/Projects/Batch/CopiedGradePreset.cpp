#include "Features/TabBar/ProjectsTab/Projects/Batch/CopiedGradePreset.h"

#include <algorithm>

namespace tw {

PresetData presetFromProject(const ProjectData& project, std::span<const EditCollection> includedOptions, UUID id,
                             Date createdAt) {
    const auto included = [&](EditOption option) {
        return std::any_of(includedOptions.begin(), includedOptions.end(),
                           [option](const EditCollection& e) { return e.option == option; });
    };
    PresetData preset;
    preset.id = id;
    preset.filterName = project.filterDataName;
    preset.filterIntensity = project.filterIntensity;
    for (const EditCollection& entry : project.editCollection)
        if (included(entry.option)) preset.editCollection.push_back(entry);
    preset.createdAt = createdAt;
    preset.curves = project.curves;
    preset.hsl = project.hslAdjustments;
    preset.colorWheels = project.colorWheels;
    return preset;
}

} // namespace tw
