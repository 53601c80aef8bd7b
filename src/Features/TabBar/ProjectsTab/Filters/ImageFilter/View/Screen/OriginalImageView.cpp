#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/OriginalImageView.h"

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/EditorLayout.h"
#include "UI/BitmapImageConversion.h"
#include "UI/Core/ImageRedraw.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace tw {

OriginalImageView::OriginalImageView(QWidget* parent, Background background)
    : QWidget(parent), background_(std::move(background)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void OriginalImageView::setImage(std::optional<BitmapImage> image, DetailReader detail) {
    image_ = std::move(image);
    detail_ = std::move(detail);
    shown_ = QImage();
    shownSide_ = 0;
    requestedSide_ = 0;
    ++generation_;
    update();
}

bool OriginalImageView::readDetail(int side) {
    if (!detail_ || !background_) return false;
    if (side <= requestedSide_) return true;
    requestedSide_ = side;
    const QPointer<OriginalImageView> self(this);
    background_([self, read = detail_, side, generation = generation_] {
        std::optional<BitmapImage> photo = read(side);
        if (!photo) return;
        // Converted here, so the main thread only swaps pictures and the float copy goes at once.
        QImage picture = qImage(*photo);
        photo.reset();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, side, generation, picture = std::move(picture)]() mutable {
                if (!self || self->generation_ != generation || side < self->shownSide_) return;
                self->shown_ = std::move(picture);
                self->shownSide_ = side;
                self->update();
            },
            Qt::QueuedConnection);
    });
    return true;
}

const QImage& OriginalImageView::shown() {
    if (!image_ || image_->isNull()) return shown_;
    const double side = std::max(1.0, std::max(width(), height()) * devicePixelRatioF());
    if (!shown_.isNull() && side <= shownSide_) return shown_;
    // Never larger than the photo itself; the picture is scaled to fit as before.
    const double photoSide = std::max(image_->pixelWidth(), image_->pixelHeight());
    const bool moreComing = side > photoSide && readDetail(static_cast<int>(std::ceil(side)));
    // What is shown already holds all the copy has: it stays until the reading arrives.
    if (moreComing && std::max(shown_.width(), shown_.height()) >= photoSide) return shown_;
    shown_ = side < photoSide ? qImage(downscaled(*image_, side / std::max(image_->scale, 1e-6))) : qImage(*image_);
    shownSide_ = moreComing ? photoSide : side;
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
