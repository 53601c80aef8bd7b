#pragma once

#include "Platform/Image/PixelBuffer.h"
#include "Rendering/CurrentBaseLog.h"
#include "Rendering/EditCollection.h"
#include "Rendering/FilterData.h"
#include "Rendering/LutLoader.h"

#include <memory>
#include <optional>
#include <vector>

namespace tw {

// One look on the picture through the render chain in its fixed order, with
// the preview's base edits only: no crop, masks, curves, HSL or wheels, so a
// preview shows the look and nothing of the user's own grade. The look runs
// at the loader's current intensity. The shared context reclaims its caches
// after every look, so memory comes back look by look. None when the chain
// yields nothing or the render fails.
std::optional<PixelBuffer> renderLookPreview(LutLoader& loader, const std::shared_ptr<const PixelBuffer>& source,
                                             const FilterData& look, const std::vector<EditCollection>& edits,
                                             CurrentBaseLog baseLog);

} // namespace tw
