#pragma once

#include "Platform/CV/FloatImageView.h"

namespace tw::cvops {

// Gaussian blur with standard deviation `sigma` (pixels) of `source`, written for
// `region` of an output the size of the source, with OpenCV's kernel for that
// sigma (and its treatment of a single-pixel side) and our own sums. Any region
// gives the same pixels as blurring the whole image at once, so callers may
// split the work in bands. A sigma at or below 0.01 copies the source.
void gaussianBlur(ConstFloatImageView source, OutputRegion region, float sigma, EdgeMode edges = EdgeMode::clamp);

// The same blur in its two directions: `gaussianBlurRows` along each row of the
// region, `gaussianBlurColumns` down the columns. The columns pass over a whole
// image blurred by rows gives exactly the pixels of `gaussianBlur` (the same
// kernel and the same float sums in the same order), but each pass reads only
// the rows it writes (rows) or the first pass's finished rows (columns), where
// `gaussianBlur` filters every row of the source for any region. Regions must span whole rows for the rows pass to see its edges.
void gaussianBlurRows(ConstFloatImageView source, OutputRegion region, float sigma, EdgeMode edges = EdgeMode::clamp);
// The rows above and below its own that an output row of the columns pass reads.
int gaussianColumnsReach(float sigma);
void gaussianBlurColumns(ConstFloatImageView source, OutputRegion region, float sigma,
                         EdgeMode edges = EdgeMode::clamp);

} // namespace tw::cvops
