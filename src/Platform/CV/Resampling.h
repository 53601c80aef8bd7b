#pragma once

#include "Platform/CV/FloatImageView.h"

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace tw::cvops {

// Resampling of `source` to an output of `outputWidth` x `outputHeight`, written
// for `region` of that output. Pixel centres map onto each other
// (source x = (x + 0.5) * sourceWidth / outputWidth - 0.5), edges are clamped.

// Bilinear interpolation (OpenCV's linear warp).
void resampleBilinear(ConstFloatImageView source, OutputRegion region, int outputWidth, int outputHeight);

// The same over a source kept as IEEE halves, whose rows `toFloats` turns into
// floats (`count` halves to as many floats): the floats resampleBilinear gives
// for the source so turned, though each row the region weighs is turned alone,
// right before its sums, and no row it does not weigh is read.
using HalvesToFloats = void (*)(const std::uint16_t* halves, float* floats, std::size_t count);
void resampleBilinear(ConstHalfImageView source, OutputRegion region, int outputWidth, int outputHeight,
                      HalvesToFloats toFloats);

// The source rows that output rows [firstRow, firstRow + rowCount) of a
// bilinear resampling from `sourceHeight` to `outputHeight` rows read, as
// runs [first, end) from top to bottom; rows between runs are never read.
void bilinearSourceRows(int sourceHeight, int outputHeight, int firstRow, int rowCount,
                        std::vector<std::pair<int, int>>& runs);

// Separable Lanczos-3. When shrinking, the kernel is widened by the shrink factor
// so it also filters out what the smaller grid cannot hold (OpenCV's fixed 8-tap
// Lanczos aliases there), as Core Image's Lanczos scale transform does.
void resampleLanczos(ConstFloatImageView source, OutputRegion region, int outputWidth, int outputHeight);

// The same over a `sourceWidth` x `sourceHeight` source that `rowOf(y)` gives a
// row at a time (4 floats a pixel, read before the next call on that thread):
// the floats resampleLanczos gives for the whole source, though only the rows
// the region weighs are asked for, each once, from top to bottom.
using SourceRows = std::function<const float*(int y)>;
void resampleLanczos(int sourceWidth, int sourceHeight, const SourceRows& rowOf, OutputRegion region, int outputWidth,
                     int outputHeight);

// Row-major 3x3 homography taking output pixel positions to source pixel
// positions (pixel centres at integer coordinates).
using Homography = std::array<double, 9>;

enum class Interpolation { bilinear, bicubic, lanczos4 };

// Writes `region` of a warped output: each output pixel samples the source at
// `outputToSource` of its position.
void warpPerspective(ConstFloatImageView source, OutputRegion region, const Homography& outputToSource,
                     Interpolation interpolation = Interpolation::bilinear, EdgeMode edges = EdgeMode::transparent);

} // namespace tw::cvops
