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

// The two passes over an intermediate of their own, for callers that keep
// the rows pass's result only for the columns pass (with the same sigma and
// edges): where a row's pixels share one alpha (a glow's opaque working
// image), the row is kept as its colour alone, 12 bytes a pixel where an RGBA
// row takes 16, so a quarter fewer bytes are written and read back. The
// columns pass gives exactly the pixels gaussianBlurColumns gives over
// gaussianBlurRows's rows. The intermediate is not RGBA: read it only so, and
// write it in regions that span whole rows.
void gaussianBlurRowsForColumns(ConstFloatImageView source, OutputRegion region, float sigma,
                                EdgeMode edges = EdgeMode::clamp);
void gaussianBlurColumnsOfRows(ConstFloatImageView rows, OutputRegion region, float sigma,
                               EdgeMode edges = EdgeMode::clamp);

// Eight rows of gaussianBlurRowsForColumns (`region` is kRowGroup rows high,
// with clamped edges) over a source kept as halves: the floats it gives for
// the same halves turned into floats, read straight from the halves where the
// rows would otherwise be turned into float rows first. Only when the eight
// rows' pixels all hold one alpha and the vector path runs; answers false
// otherwise, having written nothing.
bool gaussianBlurRowGroup(ConstHalfImageView source, OutputRegion region, float sigma);

} // namespace tw::cvops
