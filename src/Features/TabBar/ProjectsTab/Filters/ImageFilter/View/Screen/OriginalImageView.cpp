#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/OriginalImageView.h"

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/EditorLayout.h"
#include "UI/BitmapImageConversion.h"
#include "UI/Core/ImageRedraw.h"

#include <QPainter>

#include <algorithm>

namespace tw {

OriginalImageView::OriginalImageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void OriginalImageView::setImage(std::optional<BitmapImage> image) {
    image_ = std::move(image);
    shown_ = QImage();
    shownSide_ = 0;
    update();
}

const QImage& OriginalImageView::shown() {
    if (!image_ || image_->isNull()) return shown_;
    const double side = std::max(1.0, std::max(width(), height()) * devicePixelRatioF());
    if (!shown_.isNull() && side <= shownSide_) return shown_;
    // Never larger than the photo itself; the picture is scaled to fit as before.
    const double photoSide = std::max(image_->pixelWidth(), image_->pixelHeight());
    shown_ = side < photoSide ? qImage(downscaled(*image_, side / std::max(image_->scale, 1e-6))) : qImage(*image_);
    shownSide_ = side;
    return shown_;
}

void OriginalImageView::paintEvent(QPaintEvent*) {
    const QImage& picture = shown();
    if (picture.isNull() || picture.height() == 0) return;
    const Rect2D fitted = editor_layout::aspectFit(double(picture.width()) / picture.height(),
                                                   {0, 0, double(width()), double(height())});
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(fitted.x, fitted.y, fitted.width, fitted.height), picture);
}

} // namespace tw
