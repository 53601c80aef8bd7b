#pragma once

#include "Persistence/Records/PresetData.h"
#include "Persistence/Records/ProjectData.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/UUID.h"

#include <span>

namespace tw {

// A copied grade as a preset the panel can apply: the project's look,
// intensity, curves, HSL and colour wheels, and those of its edit entries
// whose tools are among `includedOptions` (an edit list whose tools count).
PresetData presetFromProject(const ProjectData& project, std::span<const EditCollection> includedOptions, UUID id,
                             Date createdAt);

} // namespace tw
