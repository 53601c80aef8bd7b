#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/VideoPlayerView.h"

#include "UI/PlayerFrameImage.h"

#include <QPainter>

namespace tw {

VideoPlayerView::VideoPlayerView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The display's rate: a 60 fps clip shows every frame, and a paused seek lands within a frame.
    display_.setInterval(16);
    connect(&display_, &QTimer::timeout, this, [this] { displayTick(); });
}

void VideoPlayerView::setFrame(QImage frame) {
    frame_ = std::move(frame);
    update();
}

void VideoPlayerView::clear() {
    frame_ = QImage();
    update();
}

void VideoPlayerView::follow(std::shared_ptr<PlayerItemVideoOutput> output) {
    output_ = std::move(output);
    showsFollowedFrame_ = false;
    if (!output_) return display_.stop();
    display_.start();
    displayTick();
}

void VideoPlayerView::displayTick() {
    if (!output_) return;
    auto image = takeNewFrame(*output_);
    if (!image || image->isNull()) return;
    setFrame(std::move(*image));
    showsFollowedFrame_ = true;
    paintsNewFrame_ = true;
    if (onFrameShown) onFrameShown(frame_.size());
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
    if (paintsNewFrame_) ++presentedFrames_;
    paintsNewFrame_ = false;
}

} // namespace tw
