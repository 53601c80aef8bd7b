/*
 * Keeps the shared picture together with its converted QImage, so that painting needs no
 * conversion, and draws it centred over a grey ground.
 */
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridPicture.h"

#include "UI/BitmapImageConversion.h"

#include <QPainter>

namespace tw {

BatchGridPicture::BatchGridPicture(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BatchGridPicture::setImage(const SharedImage& image) {
    if (image == image_) return;
    image_ = image;
    // Without a picture the converted copy is emptied as well, and painting stops after the grey.
    shown_ = image ? qImage(BitmapImage{image}) : QImage();
    update();
}

void BatchGridPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0.12f, 0.12f, 0.12f));
    if (shown_.isNull()) return;
    const QSizeF source = shown_.deviceIndependentSize();
    if (source.isEmpty()) return;
    // Scales by the larger ratio: a 400 by 300 picture in a 180 by 225 view becomes 300 by 225,
    // and the target starts at x = -60, cutting 60 from each side.
    const QSizeF filled = source.scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    const QRectF target((width() - filled.width()) / 2, (height() - filled.height()) / 2, filled.width(),
                        filled.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    painter.drawImage(target, shown_);
}

} // namespace tw
