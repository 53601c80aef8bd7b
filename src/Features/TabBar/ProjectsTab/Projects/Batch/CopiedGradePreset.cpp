#include "Features/TabBar/ProjectsTab/Projects/Batch/CopiedGradePreset.h"

namespace tw {

PresetData presetFromProject(const ProjectData& project, UUID id, Date createdAt) {
    PresetData preset;
    preset.id = id;
    preset.name = kCopiedGradeName;
    preset.filterName = project.filterDataName;
    preset.filterIntensity = project.filterIntensity;
    for (const EditCollection& entry : project.editCollection)
        if (entry.option != EditOption::source) preset.editCollection.push_back(entry);
    preset.createdAt = createdAt;
    preset.curves = project.curves;
    preset.hsl = project.hslAdjustments;
    preset.colorWheels = project.colorWheels;
    return preset;
}

} // namespace tw
