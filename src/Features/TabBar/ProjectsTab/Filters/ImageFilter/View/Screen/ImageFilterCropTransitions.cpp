#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/ImageFilterViewController.h"

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropZoomTransition.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/CropZoomStage.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/EditorScrollView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/MaskOverlayView.h"

#include <cmath>
#include <numbers>

namespace tw {

namespace {

constexpr int kTransitionTimeoutMilliseconds = 1500;

} // namespace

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
    CropZoomParts parts;
    parts.picture = scrollView_->grab();
    if (parts.picture.isNull()) return false;
    const auto aspect = displayedCropAspect(p.effectiveCrop(), p.mediaSize());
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
    CropZoomParts parts;
    parts.picture = scrollView_->grab();
    if (parts.picture.isNull()) return false;
    CropState whole = p.crop();
    whole.rect = Rect2D{0, 0, 1, 1};
    const auto aspect = displayedCropAspect(whole, p.mediaSize());
    const auto box = aspect ? targetCropRect(*aspect) : std::nullopt;
    if (!box) return false;
    const Rect2D u = p.crop().displayRect(p.crop().rect);
    parts.to = QRectF(box->x() + u.x * box->width(), box->y() + u.y * box->height(), u.width * box->width(),
                      u.height * box->height());
    parts.from = mediaRect();
    if (!hasCropZoomArea(parts.from)) return false;
    parts.scale = std::min(parts.to.height() / parts.from.height(), parts.to.width() / parts.from.width());
    return startCropZoomTransition(parts, true);
}

bool ImageFilterViewController::beginLeaveCropTransition() {
    const PanelReducerState& p = panel();
    if (!cropOverlayView_->isActive || cropOverlayView_->isHidden() || p.mediaSize().width <= 0) return false;
    const Rect2D box = cropOverlayView_->drawn() ? cropOverlayView_->drawn()->box : Rect2D{};
    CropZoomParts parts;
    parts.from = QRectF(box.x, box.y, box.width, box.height);
    parts.picture = scrollView_->grab();
    parts.surroundings = scrollView_->grab();
    if (parts.picture.isNull() || parts.surroundings.isNull()) return false;
    const auto aspect = displayedCropAspect(p.crop(), p.mediaSize());
    if (!aspect) return false;
    const QRectF frame = scrollView_->geometry();
    const Rect2D fitted = editor_layout::aspectFit(*aspect, {frame.x(), frame.y(), frame.width(), frame.height()});
    parts.to = QRectF(fitted.x, fitted.y, fitted.width, fitted.height);
    parts.boxLines = cropOverlayView_->grab();
    if (!hasCropZoomArea(parts.from)) return false;
    parts.scale = std::min(parts.to.width() / parts.from.width(), parts.to.height() / parts.from.height());
    return startCropZoomTransition(parts, false);
}

bool ImageFilterViewController::startCropZoomTransition(const CropZoomParts& parts, bool enters) {
    if (!hasCropZoomArea(parts.from) || !hasCropZoomArea(parts.to)) return false;
    auto* transition = buildCropZoomTransition(*this, scrollView_->geometry(), parts, maskOverlayView_);
    QWidget* container = transition->view();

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
