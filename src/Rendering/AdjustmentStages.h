#pragma once

#include "Platform/Image/Image.h"
#include "Rendering/EditCollection.h"

#include <span>

namespace tw {

// The basic adjustments: exposure, saturation, contrast, shadows, highlights,
// blacks and whites, temperature and tint, hue, vibrance, sharpness and
// vignette, in that order, each only when its entry's intensity is not 0. A
// tool whose value is not finite is skipped, as is a filter that yields nothing.
Image applyBasicAdjustments(const Image& image, std::span<const EditCollection> edits);

// The glow stage: halation, the glitch TV look and bloom, in that order, each
// only for an intensity above 0 (halation and bloom also need a strength above
// 0.001). A glow with a value that is not finite leaves its input as it is.
Image applyHalation(const Image& image, std::span<const EditCollection> edits);

} // namespace tw
