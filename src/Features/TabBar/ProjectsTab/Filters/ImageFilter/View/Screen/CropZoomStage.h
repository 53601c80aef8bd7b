#pragma once

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropZoomTransition.h"
#include "Rendering/Crop/CropState.h"

#include <QPixmap>
#include <QRectF>

#include <optional>

namespace tw {

// What a crop zoom flies: the picture's area `from` of a snapshot, carried
// onto `to` turned by `angle` and scaled by `scale`, with the optional dimmed
// surroundings and crop box lines. Rectangles are in the host's coordinates.
struct CropZoomParts {
    QRectF from;
    QRectF to;
    double scale = 1;
    double angle = 0;
    QPixmap picture;
    QPixmap surroundings;
    QPixmap boxLines;
    bool keepsBoxLines = false;
};

// Width over height of what `crop` shows of a picture of `media` pixels.
std::optional<double> displayedCropAspect(const CropState& crop, Size2D media);
// Both sides longer than a point: anything smaller cannot fly.
bool hasCropZoomArea(const QRectF& rect);

// Both editors' stage for a crop zoom: a container over the whole `host`,
// black where the picture area `pictureFrame` was, holding the flying
// snapshot; stacked right under `overlays` and shown. The transition is owned
// by its container; it is not started.
CropZoomTransition* buildCropZoomTransition(QWidget& host, const QRectF& pictureFrame, const CropZoomParts& parts,
                                            QWidget* overlays, CropZoomTransition::MediaTime mediaTime = {});

} // namespace tw
