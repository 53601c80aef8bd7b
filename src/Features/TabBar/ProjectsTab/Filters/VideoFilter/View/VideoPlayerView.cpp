#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/VideoPlayerView.h"

#include <QPainter>

namespace tw {

VideoPlayerView::VideoPlayerView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VideoPlayerView::setFrame(QImage frame) {
    frame_ = std::move(frame);
    update();
}

void VideoPlayerView::clear() {
    frame_ = QImage();
    update();
}

void VideoPlayerView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (frame_.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF fitted = QSizeF(frame_.size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    p.drawImage(target, frame_);
}

} // namespace tw
