#pragma once

#include "Persistence/Records/PresetData.h"
#include "Persistence/Records/ProjectData.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/UUID.h"


namespace tw {

inline constexpr const char* kCopiedGradeName = "Copied grade";

// A copied grade as a preset the panel can apply, never stored: the project's
// look, intensity, curves, HSL and colour wheels, and its edit entries in their
// order except the per-clip ones (the source profile belongs to each clip's own
// footage). Entries the receiving panel has not touched are kept too, so a
// pasted grade is the whole grade.
PresetData presetFromProject(const ProjectData& project, UUID id, Date createdAt);

} // namespace tw
