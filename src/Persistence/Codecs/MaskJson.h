#pragma once

#include "Platform/Foundation/JsonFwd.h"
#include "Platform/Foundation/JsonReader.h"
#include "Rendering/Masks/Mask.h"

namespace tw {

// A mask's own JSON object, keys in this order:
//   "id" (upper-case UUID, required), "source" (required), "feather", "invert",
//   "adjustments", "label", "isEnabled" (optional: 0, false, all 0, 0, true).
// "source" holds exactly one of {"shape": {"_0": geometry}} and
// {"brush": {"_0": [stroke, ...]}}; a geometry is {"centre": [x, y],
// "halfSize": [x, y], "rotation", "shape": 0 | 1 | 2}, all required; a stroke
// is {"points": [[x, y], ...], "width"} with an optional "isEraser".
// A negative or unusable feather reads as 0. The brush revision is not stored:
// a mask read back has revision 0.
Json maskJson(const Mask& mask);
json::Result<Mask> maskFromJson(const Json& object);

// The ten local values, then "temperatureScale" 2. Every key is optional
// (absent is 0); without a scale of 2 or more the temperature is on the legacy
// scale and is re-mapped.
Json localAdjustmentsJson(const LocalAdjustments& adjustments);
json::Result<LocalAdjustments> localAdjustmentsFromJson(const Json& object);

} // namespace tw
