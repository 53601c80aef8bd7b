#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/CropZoomStage.h"

#include "Rendering/Crop/CropGeometry.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tw {

namespace {

constexpr double kSurroundingsAlpha = 0.45;

// Turns by `angle` and scales by `scale` about `centre`, carrying `from`'s centre onto `to`'s.
QTransform carry(const QRectF& from, const QRectF& to, double scale, double angle, QPointF centre) {
    const double c = std::cos(angle) * scale;
    const double s = std::sin(angle) * scale;
    const QPointF d = from.center() - centre;
    const QPointF target = to.center() - centre;
    return QTransform(c, s, -s, c, target.x() - (c * d.x() - s * d.y()), target.y() - (s * d.x() + c * d.y()));
}

QLabel* dimmedSurroundings(QWidget* container, const QPixmap& snapshot, const QRectF& frame) {
    auto* label = new QLabel(container);
    QPixmap dimmed(snapshot.size());
    dimmed.fill(Qt::transparent);
    QPainter painter(&dimmed);
    painter.setOpacity(kSurroundingsAlpha);
    painter.drawPixmap(0, 0, snapshot);
    painter.end();
    label->setPixmap(dimmed);
    label->setGeometry(frame.toRect());
    return label;
}

} // namespace

std::optional<double> displayedCropAspect(const CropState& crop, Size2D media) {
    if (media.width <= 0 || media.height <= 0) return std::nullopt;
    const Size2D out = CropGeometry(crop, media).outputSize();
    if (out.width <= 0 || out.height <= 0) return std::nullopt;
    return out.width / out.height;
}

bool hasCropZoomArea(const QRectF& rect) { return rect.width() > 1 && rect.height() > 1; }

CropZoomTransition* buildCropZoomTransition(QWidget& host, const QRectF& pictureFrame, const CropZoomParts& parts,
                                            QWidget* overlays, CropZoomTransition::MediaTime mediaTime) {
    auto* container = new QWidget(&host);
    container->setGeometry(host.rect());
    container->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Black over the live picture beneath.
    auto* cover = new QWidget(container);
    cover->setGeometry(pictureFrame.toRect());
    cover->setAutoFillBackground(true);
    QPalette black = cover->palette();
    black.setColor(QPalette::Window, Qt::black);
    cover->setPalette(black);
    QLabel* surroundings =
        parts.surroundings.isNull() ? nullptr : dimmedSurroundings(container, parts.surroundings, pictureFrame);
    QLabel* boxLines = nullptr;
    if (!parts.boxLines.isNull()) {
        boxLines = new QLabel(container);
        boxLines->setPixmap(parts.boxLines);
    }
    const QPointF centre = QRectF(host.rect()).center();
    auto* transition = new CropZoomTransition(container, surroundings, boxLines, parts.keepsBoxLines,
                                              carry(parts.from, parts.to, parts.scale, parts.angle, centre),
                                              std::move(mediaTime));
    transition->setParent(container);
    ZoomingSnapshotView* zooming = transition->zooming();
    zooming->setGeometry(container->rect());
    // Only the picture's area of the snapshot flies.
    QPixmap picture(host.size());
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setClipRect(parts.from);
        painter.drawPixmap(pictureFrame.topLeft(), parts.picture);
    }
    zooming->setSnapshot(picture);
    if (boxLines) {
        // The box rides with the picture, over it.
        boxLines->setParent(zooming);
        boxLines->setGeometry(zooming->rect());
        boxLines->show();
    }
    if (surroundings) surroundings->stackUnder(zooming);
    if (overlays) container->stackUnder(overlays);
    container->show();
    return transition;
}


std::optional<CropZoomParts> rotationZoomParts(const PanelReducerState& p, const CropZoomScene& scene, QPixmap boxLines) {
    const int k = ((p.effectiveCrop().turns() - p.renderedCrop().turns()) % 4 + 4) % 4;
    if ((k != 1 && k != 3) || p.mediaSize().width <= 0 || scene.picture.isNull()) return std::nullopt;
    const auto aspect = displayedCropAspect(p.effectiveCrop(), p.mediaSize());
    const auto to = aspect ? scene.placed(*aspect) : std::nullopt;
    if (!to) return std::nullopt;
    CropZoomParts parts;
    parts.picture = scene.picture;
    parts.from = scene.pictureRect;
    parts.to = *to;
    parts.boxLines = std::move(boxLines);
    parts.keepsBoxLines = true;
    // One more quarter turn turns the picture a quarter to the left on screen.
    parts.angle = k == 1 ? -std::numbers::pi / 2 : std::numbers::pi / 2;
    parts.scale = std::min(parts.to.width() / parts.from.height(), parts.to.height() / parts.from.width());
    return parts;
}

std::optional<CropZoomParts> enterCropZoomParts(const PanelReducerState& p, const CropZoomScene& scene) {
    if (p.mediaSize().width <= 0 || scene.picture.isNull()) return std::nullopt;
    CropState whole = p.crop();
    whole.rect = Rect2D{0, 0, 1, 1};
    const auto aspect = displayedCropAspect(whole, p.mediaSize());
    const auto frame = aspect ? scene.placed(*aspect) : std::nullopt;
    if (!frame || !hasCropZoomArea(*frame) || !hasCropZoomArea(scene.pictureRect)) return std::nullopt;
    // Where the cropped picture lies within the whole frame about to show.
    const Rect2D u = p.crop().displayRect(p.crop().rect);
    CropZoomParts parts;
    parts.picture = scene.picture;
    parts.from = scene.pictureRect;
    parts.to = QRectF(frame->x() + u.x * frame->width(), frame->y() + u.y * frame->height(), u.width * frame->width(),
                      u.height * frame->height());
    parts.scale = std::min(parts.to.width() / parts.from.width(), parts.to.height() / parts.from.height());
    return parts;
}

std::optional<CropZoomParts> leaveCropZoomParts(const PanelReducerState& p, const CropZoomScene& scene,
                                                const QRectF& box, QPixmap boxLines) {
    if (p.mediaSize().width <= 0 || scene.picture.isNull() || !hasCropZoomArea(box)) return std::nullopt;
    const auto aspect = displayedCropAspect(p.crop(), p.mediaSize());
    const auto to = aspect ? scene.placed(*aspect) : std::nullopt;
    if (!to) return std::nullopt;
    CropZoomParts parts;
    parts.from = box;
    parts.picture = scene.picture;
    parts.surroundings = scene.picture;
    parts.to = *to;
    parts.boxLines = std::move(boxLines);
    parts.scale = std::min(parts.to.width() / parts.from.width(), parts.to.height() / parts.from.height());
    return parts;
}

QWidget* frozenPictureSnapshot(QWidget& host, QWidget& picture, QWidget* overlays) {
    const QPixmap snapshot = picture.grab();
    if (snapshot.isNull()) return nullptr;
    auto* frozen = new QLabel(&host);
    frozen->setPixmap(snapshot);
    frozen->setGeometry(picture.geometry());
    frozen->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Right above the picture: the overlays come next in the stacking order.
    if (overlays) frozen->stackUnder(overlays);
    frozen->show();
    return frozen;
}

} // namespace tw
