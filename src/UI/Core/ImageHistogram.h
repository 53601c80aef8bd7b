#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/ColorHistogram.h"
#include "Platform/Image/Image.h"
#include "Platform/Image/RenderContext.h"

#include <memory>
#include <optional>

namespace tw {

// The colour histogram of a lazy image (the panel's filtered preview): rendered
// with `context`, or the grade renderer's shared context when none is given, and
// sampled at most 340 pixels on its longer side. No value when the image cannot
// be rendered or sampled.
std::optional<ColorHistogram> histogram(const Image& image, std::shared_ptr<RenderContext> context = nullptr);

inline constexpr int histogramSampleDimension = 340;

} // namespace tw
