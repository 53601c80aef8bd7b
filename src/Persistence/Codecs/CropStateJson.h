#pragma once

#include "Platform/Foundation/JsonFwd.h"
#include "Platform/Foundation/JsonReader.h"
#include "Rendering/Crop/CropState.h"

namespace tw {

// A crop's own JSON object: "quarterTurns", "flipH", "flipV", "tilt", "rect"
// ([[x, y], [width, height]]), "aspect" (its raw name), "isAspectSwapped",
// "showsGuides", written in that order. Every key is optional on reading and an
// absent one keeps the default; a wrong-typed value fails, except "aspect",
// where anything but a known name gives `free`. Nothing is normalised or clamped.
Json cropStateJson(const CropState& crop);
json::Result<CropState> cropStateFromJson(const Json& object);

} // namespace tw
