#pragma once

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropZoomTransition.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"
#include "Rendering/Crop/CropState.h"

#include <QPixmap>
#include <QRectF>

#include <functional>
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

// What a screen hands the zoom builders: a snapshot of its picture, the area
// the picture shows in now, and where a picture of a given aspect lies once
// the zoom has landed (none when the screen has no room).
struct CropZoomScene {
    QPixmap picture;
    QRectF pictureRect;
    std::function<std::optional<QRectF>(double aspect)> placed;
};

// A quarter turn more or fewer than the rendered crop: the picture turns and
// flies to where the new shape lies. None for any other change.
std::optional<CropZoomParts> rotationZoomParts(const PanelReducerState& panel, const CropZoomScene& scene,
                                               QPixmap boxLines);
// Opening the crop tool: the cropped picture flies to its place inside the
// whole frame the tool shows.
std::optional<CropZoomParts> enterCropZoomParts(const PanelReducerState& panel, const CropZoomScene& scene);
// Closing it: the crop box's area `box`, with its dimmed surroundings and
// lines, flies to where the cropped picture lies.
std::optional<CropZoomParts> leaveCropZoomParts(const PanelReducerState& panel, const CropZoomScene& scene,
                                                const QRectF& box, QPixmap boxLines);

// The still picture that stands in while a crop renders: a snapshot of
// `picture` over its own area of `host`, letting clicks through, stacked under
// `overlays` and shown. None when no snapshot can be taken.
QWidget* frozenPictureSnapshot(QWidget& host, QWidget& picture, QWidget* overlays);

// Both editors' stage for a crop zoom: a container over the whole `host`,
// black where the picture area `pictureFrame` was, holding the flying
// snapshot; stacked right under `overlays` and shown. The transition is owned
// by its container; it is not started.
CropZoomTransition* buildCropZoomTransition(QWidget& host, const QRectF& pictureFrame, const CropZoomParts& parts,
                                            QWidget* overlays, CropZoomTransition::MediaTime mediaTime = {});

} // namespace tw
