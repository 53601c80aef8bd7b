#pragma once

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/StabilizationScanEntry.h"

#include <QImage>
#include <QSize>

namespace tw {

// The analysed frame as a picture for the screen: full-range BT.709 Y'CbCr to
// 8-bit RGB, the chroma of each 2 x 2 block shared. Null when the planes do not
// hold the sizes they claim.
QImage scanFrameImage(const StabilizationScanPicture& picture);

// The dots and links of one drawing at `pixels`, transparent elsewhere. Links
// add light where they cross; `glow` swells the dots (the closing flash) and
// `alpha` fades everything. Null when the size or the drawing's frame is empty.
QImage renderScanOverlay(const StabilizationScanDrawing& drawing, QSize pixels, double glow, double alpha);

} // namespace tw
