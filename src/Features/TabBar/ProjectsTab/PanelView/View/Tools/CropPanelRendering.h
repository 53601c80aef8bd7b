#pragma once

#include "Rendering/Crop/CropState.h"

#include <string>

namespace tw {

// What the crop panel watches of the stored crop: everything but the
// rectangle, plus whether the rectangle is the whole picture. Dragging the
// frame on the picture thus redraws the panel only when it starts or stops
// covering everything.
struct CropPanelKey {
    CropState crop;
    bool isIdentity = false;

    static CropPanelKey make(const CropState& crop);
    friend bool operator==(const CropPanelKey&, const CropPanelKey&) = default;
};

// The crop panel's read-outs, from the stored crop.
struct CropPanelRendering {
    // The tilt as the user sees it: the stored tilt is negated under a single flip.
    static float dialValue(const CropState& crop);
    // One decimal, halves away from zero; "0°" when that rounds to zero, and a
    // true minus sign (U+2212) below it.
    static std::string tiltText(float degrees);
    static bool showsReset(const CropState& crop);
    // Guides frame the reels interface, so they are offered only at 9:16.
    static bool showsGuides(const CropState& crop);
    // Whether the tile of `tileAspect` is the chosen one shown in its turned form.
    static bool tileIsSwapped(CropAspect tileAspect, const CropState& crop);
};

} // namespace tw
