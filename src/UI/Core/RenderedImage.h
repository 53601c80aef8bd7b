#pragma once

#include "Platform/Image/Image.h"
#include "Platform/Image/RenderContext.h"
#include "UI/Core/BitmapImage.h"

#include <expected>
#include <memory>
#include <optional>

namespace tw {

// The lazy image kept within the largest texture side the renderer accepts
// (16384): larger images are Lanczos-scaled by 16382 / longer side. No value for
// an image without a size.
std::optional<Image> clampedToTextureLimit(const Image& image);

// Renders a lazy image into a picture (scale 1, upright) with `context`, or the
// grade renderer's shared context when none is given. No value for an image
// that cannot be rendered (a null or empty image).
std::optional<BitmapImage> makeBitmapImage(const Image& image, std::shared_ptr<RenderContext> context = nullptr);

} // namespace tw
