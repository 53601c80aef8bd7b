#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/ImageFilterViewController.h"

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropZoomTransition.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/EditorScrollView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/MaskOverlayView.h"

#include <QLabel>

namespace tw {

namespace {

constexpr int kFreezeTimeoutMilliseconds = 1200;

} // namespace

// The rendered picture lags behind a crop change (the whole frame on entering
// the crop tool, the cropped result on leaving it, a turned frame after a
// quarter turn); a snapshot of the picture stands in until the render arrives
// or, should none come, for at most 1.2 s.
void ImageFilterViewController::freezeCropDisplay() {
    if (cropFreezeView_) return;
    if (panel().isCropping() ? beginRotateTransition() || beginEnterCropTransition() : beginLeaveCropTransition())
        return;
    if (cropFreezeView_) return;
    QWidget* frozen = frozenPictureSnapshot(*this, *scrollView_, maskOverlayView_);
    if (!frozen) return;
    cropFreezeKeepsBox_ = !cropOverlayView_->isHidden();
    cropFreezeView_ = frozen;
    const int generation = ++cropFreezeGeneration_;
    options_.scheduler->schedule(std::chrono::milliseconds(kFreezeTimeoutMilliseconds), this, [this, generation] {
        if (generation == cropFreezeGeneration_) endCropFreeze();
    });
}

void ImageFilterViewController::endCropFreeze() {
    if (cropZoomTransition_) {
        // A running transition is never cut short: it ends the freeze when done.
        if (cropZoomTransition_->isAnimating()) cropZoomEndPending_ = true;
        else finishCropZoomTransition();
        return;
    }
    ++cropFreezeGeneration_; // the timeout of this freeze is spent
    if (!cropFreezeView_) return;
    QWidget* frozen = cropFreezeView_;
    cropFreezeView_ = nullptr;
    const bool keep = cropFreezeKeepsBox_ && !panel().isCropping();
    if (!keep) cropFreezeKeepsBox_ = false;
    viewDidLayoutSubviews();
    applyCropZoom(false);
    frozen->hide();
    frozen->deleteLater();
    if (keep) cropFreezeKeepsBox_ = false;
    updateOverlays();
}

} // namespace tw
