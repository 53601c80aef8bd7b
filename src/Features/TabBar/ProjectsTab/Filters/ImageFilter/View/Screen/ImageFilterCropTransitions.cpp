#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/ImageFilterViewController.h"

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropZoomTransition.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/EditorScrollView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/MaskOverlayView.h"
#include "Rendering/Crop/CropGeometry.h"

#include <QLabel>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace tw {

namespace {

constexpr int kTransitionTimeoutMilliseconds = 1500;
constexpr double kSurroundingsAlpha = 0.45;

// Width over height of what `crop` shows of a picture of `media` pixels.
std::optional<double> displayedAspect(const CropState& crop, Size2D media) {
    if (media.width <= 0 || media.height <= 0) return std::nullopt;
    const Size2D out = CropGeometry(crop, media).outputSize();
    if (out.width <= 0 || out.height <= 0) return std::nullopt;
    return out.width / out.height;
}

bool hasArea(const QRectF& r) { return r.width() > 1 && r.height() > 1; }

// Turns by `angle` and scales by `scale` about `centre`, carrying `from`'s centre onto `to`'s.
QTransform carry(const QRectF& from, const QRectF& to, double scale, double angle, QPointF centre) {
    const double c = std::cos(angle) * scale;
    const double s = std::sin(angle) * scale;
    const QPointF d = from.center() - centre;
    const QPointF target = to.center() - centre;
    return QTransform(c, s, -s, c, target.x() - (c * d.x() - s * d.y()), target.y() - (s * d.x() + c * d.y()));
}

} // namespace

struct ImageFilterViewController::TransitionParts {
    QRectF from;
    QRectF to;
    double scale = 1;
    double angle = 0;
    QPixmap picture;
    QPixmap surroundings;
    QPixmap boxLines;
    bool keepsBoxLines = false;
};

std::optional<QRectF> ImageFilterViewController::targetCropRect(double aspect) const {
    const double w = scrollView_->width();
    const double h = scrollView_->height();
    if (w <= 0 || h <= 0) return std::nullopt;
    const Rect2D f = editor_layout::aspectFit(aspect, {0, 0, w, h});
    if (f.width <= 0 || f.height <= 0) return std::nullopt;
    const double s = editor_layout::cropZoomScale(f.width, f.height, {w, h}, topInset(), scrollView_->y());
    return QRectF((w - w * s) / 2 + scrollView_->x() + s * f.x, (h - h * s) / 2 + scrollView_->y() + s * f.y,
                  s * f.width, s * f.height);
}

bool ImageFilterViewController::beginRotateTransition() {
    const PanelReducerState& p = panel();
    const int k = ((p.effectiveCrop().turns() - p.renderedCrop().turns()) % 4 + 4) % 4;
    if ((k != 1 && k != 3) || p.mediaSize().width <= 0) return false;
    TransitionParts parts;
    parts.picture = scrollView_->grab();
    if (parts.picture.isNull()) return false;
    const auto aspect = displayedAspect(p.effectiveCrop(), p.mediaSize());
    const auto to = aspect ? targetCropRect(*aspect) : std::nullopt;
    if (!to) return false;
    parts.to = *to;
    parts.from = mediaRect();
    if (!cropOverlayView_->isHidden()) parts.boxLines = cropOverlayView_->grab();
    parts.keepsBoxLines = true;
    parts.angle = k == 1 ? -std::numbers::pi / 2 : std::numbers::pi / 2;
    parts.scale = std::min(parts.to.height() / parts.from.width(), parts.to.width() / parts.from.height());
    return startCropZoomTransition(parts, true);
}

bool ImageFilterViewController::beginEnterCropTransition() {
    const PanelReducerState& p = panel();
    if (p.mediaSize().width <= 0) return false;
    TransitionParts parts;
    parts.picture = scrollView_->grab();
    if (parts.picture.isNull()) return false;
    CropState whole = p.crop();
    whole.rect = Rect2D{0, 0, 1, 1};
    const auto aspect = displayedAspect(whole, p.mediaSize());
    const auto box = aspect ? targetCropRect(*aspect) : std::nullopt;
    if (!box) return false;
    const Rect2D u = p.crop().displayRect(p.crop().rect);
    parts.to = QRectF(box->x() + u.x * box->width(), box->y() + u.y * box->height(), u.width * box->width(),
                      u.height * box->height());
    parts.from = mediaRect();
    if (!hasArea(parts.from)) return false;
    parts.scale = std::min(parts.to.height() / parts.from.height(), parts.to.width() / parts.from.width());
    return startCropZoomTransition(parts, true);
}

bool ImageFilterViewController::beginLeaveCropTransition() {
    const PanelReducerState& p = panel();
    if (!cropOverlayView_->isActive || cropOverlayView_->isHidden() || p.mediaSize().width <= 0) return false;
    const Rect2D box = cropOverlayView_->drawn() ? cropOverlayView_->drawn()->box : Rect2D{};
    TransitionParts parts;
    parts.from = QRectF(box.x, box.y, box.width, box.height);
    parts.picture = scrollView_->grab();
    parts.surroundings = scrollView_->grab();
    if (parts.picture.isNull() || parts.surroundings.isNull()) return false;
    const auto aspect = displayedAspect(p.crop(), p.mediaSize());
    if (!aspect) return false;
    const QRectF frame = scrollView_->geometry();
    const Rect2D fitted = editor_layout::aspectFit(*aspect, {frame.x(), frame.y(), frame.width(), frame.height()});
    parts.to = QRectF(fitted.x, fitted.y, fitted.width, fitted.height);
    parts.boxLines = cropOverlayView_->grab();
    if (!hasArea(parts.from)) return false;
    parts.scale = std::min(parts.to.width() / parts.from.width(), parts.to.height() / parts.from.height());
    return startCropZoomTransition(parts, false);
}

bool ImageFilterViewController::startCropZoomTransition(const TransitionParts& parts, bool enters) {
    if (!hasArea(parts.from) || !hasArea(parts.to)) return false;
    auto* container = new QWidget(this);
    container->setGeometry(rect());
    container->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Black over the live picture beneath.
    auto* cover = new QWidget(container);
    cover->setGeometry(scrollView_->geometry());
    cover->setAutoFillBackground(true);
    QPalette black = cover->palette();
    black.setColor(QPalette::Window, Qt::black);
    cover->setPalette(black);
    QLabel* surroundings = nullptr;
    if (!parts.surroundings.isNull()) {
        surroundings = new QLabel(container);
        QPixmap dimmed(parts.surroundings.size());
        dimmed.fill(Qt::transparent);
        QPainter painter(&dimmed);
        painter.setOpacity(kSurroundingsAlpha);
        painter.drawPixmap(0, 0, parts.surroundings);
        painter.end();
        surroundings->setPixmap(dimmed);
        surroundings->setGeometry(scrollView_->geometry());
    }
    QLabel* boxLines = nullptr;
    if (!parts.boxLines.isNull()) {
        boxLines = new QLabel(container);
        boxLines->setPixmap(parts.boxLines);
    }
    const QPointF centre = QRectF(rect()).center();
    auto* transition = new CropZoomTransition(container, surroundings, boxLines, parts.keepsBoxLines,
                                              carry(parts.from, parts.to, parts.scale, parts.angle, centre));
    transition->setParent(container);
    ZoomingSnapshotView* zooming = transition->zooming();
    zooming->setGeometry(container->rect());
    // Only the picture's area of the snapshot flies.
    QPixmap picture(size());
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setClipRect(parts.from);
        painter.drawPixmap(scrollView_->pos(), parts.picture);
    }
    zooming->setSnapshot(picture);
    if (boxLines) {
        // The box rides with the picture, over it.
        boxLines->setParent(zooming);
        boxLines->setGeometry(zooming->rect());
        boxLines->show();
    }
    if (surroundings) surroundings->stackUnder(zooming);
    container->stackUnder(maskOverlayView_);
    container->show();

    cropZoomTransition_ = transition;
    cropZoomEnters_ = enters;
    cropZoomEndPending_ = false;
    cropFreezeView_ = container;
    cropFreezeKeepsBox_ = false;
    const QPointer<ImageFilterViewController> self(this);
    transition->start([self] {
        if (self && self->cropZoomEndPending_) self->endCropFreeze();
    });
    const int generation = ++cropFreezeGeneration_;
    options_.scheduler->schedule(std::chrono::milliseconds(kTransitionTimeoutMilliseconds), this,
                                 [this, generation] {
                                     if (generation == cropFreezeGeneration_) endCropFreeze();
                                 });
    return true;
}

void ImageFilterViewController::finishCropZoomTransition() {
    ++cropFreezeGeneration_;
    QWidget* container = cropFreezeView_;
    cropZoomTransition_ = nullptr;
    cropZoomEndPending_ = false;
    cropFreezeView_ = nullptr;
    viewDidLayoutSubviews();
    applyCropZoom(false);
    updateOverlays();
    if (container) {
        container->hide();
        container->deleteLater();
    }
}

} // namespace tw
