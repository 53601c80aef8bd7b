/*
 * Renders an image once when it is handed over and keeps the result, so repaints only scale the
 * stored picture into the frame.
 */
#include "UI/ImageCanvas.h"

#include "UI/BitmapImageConversion.h"

#include <QPainter>

namespace tw {

ImageCanvas::ImageCanvas(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

// Passing no image clears the picture and counts as success. The completion runs before this
// returns, with the new picture already in place.
void ImageCanvas::setImage(std::optional<Image> image, Completion completion) {
    std::optional<ImageDrawError> error;
    picture_ = {};
    if (image) {
        picture_ = renderedQImage(*image);
        if (picture_.isNull()) error = ImageDrawError::renderFailed;
    }
    update();
    if (completion) completion(error);
}

void ImageCanvas::setFrame(const QRectF& frame) {
    frame_ = frame;
    // The widget takes whole pixels that enclose the frame, while painting uses the fractional
    // size kept in frame_.
    setGeometry(frame.toAlignedRect());
}

void ImageCanvas::paintEvent(QPaintEvent*) {
    if (picture_.isNull() || frame_.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 400 x 300 picture in a 200 x 200 frame becomes 200 x 150, drawn 25 down.
    const QSizeF fitted = QSizeF(picture_.size()).scaled(frame_.size(), Qt::KeepAspectRatio);
    const QRectF target((frame_.width() - fitted.width()) / 2, (frame_.height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    painter.drawImage(target, picture_);
}

} // namespace tw
