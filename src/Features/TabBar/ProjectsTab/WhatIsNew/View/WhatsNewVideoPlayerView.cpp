#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewVideoPlayerView.h"

#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatsNewPlaybackClock.h"
#include "Platform/Desktop/ApplicationActivation.h"
#include "UI/PlayerFrameImage.h"
#include "UI/Tween.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

#include <chrono>

namespace tw {

WhatsNewVideoPlayerView::WhatsNewVideoPlayerView(const std::filesystem::path& url, QWidget* parent, Services services)
    : QWidget(parent), services_(std::move(services)), fade_(new Tween(this, services_.scheduler)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // No sound sink: the clip plays silent. The desktop has no display sleep for a player to hold off.
    player_ = std::make_shared<MediaPlayer>(services_.clock, nullptr);
    if (auto item = PlayerItem::make(url)) {
        output_ = std::make_shared<PlayerItemVideoOutput>();
        (*item)->add(output_);
        // The looper makes the item current and keeps it repeating; the rate stays 0 until activated.
        looper_ = std::make_unique<PlayerLooper>(player_, *item);
    }
    // An unplayable file leaves no item: no frame ever comes, nothing fades in, nothing is reported.
    watchingReady_ = output_ != nullptr;

    foregroundObserver_ = NotificationCenter::defaultCenter().addObserver(
        std::string(applicationDidBecomeActiveNotification), [this] {
            if (isActive_) player_->play();
        });
    const auto interval = MediaTime::make(1, reportsPerSecond);
    timeObserver_ = player_->addPeriodicTimeObserver(interval, [this, alive = std::weak_ptr<const bool>(alive_)](
                                                                   const MediaTime& time) {
        const double seconds = time.seconds();
        onGuiThread(alive, [this, seconds] { report(seconds); });
    });
    display_.setInterval(16);
    connect(&display_, &QTimer::timeout, this, [this] { displayTick(); });
    if (output_) display_.start();
}

WhatsNewVideoPlayerView::~WhatsNewVideoPlayerView() { tearDown(); }

void WhatsNewVideoPlayerView::onGuiThread(std::weak_ptr<const bool> alive, std::function<void()> task) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [alive = std::move(alive), task = std::move(task)] {
            // Checked on the GUI thread, where the view is destroyed, so it cannot go in between.
            if (alive.lock()) task();
        },
        Qt::QueuedConnection);
}

void WhatsNewVideoPlayerView::setActive(bool active) {
    if (active == isActive_) return;
    isActive_ = active;
    if (tornDown_) return;
    if (active) {
        // A clip that comes into view always starts from its beginning.
        player_->seek(MediaTime::zero, MediaTime::zero, MediaTime::zero);
        player_->play();
    } else {
        player_->pause();
    }
}

void WhatsNewVideoPlayerView::report(double seconds) const {
    if (tornDown_ || !onProgress) return;
    const auto item = player_->currentItem();
    if (!item) return;
    const double length = item->duration().seconds();
    if (const auto progress = playbackProgress(seconds, length)) onProgress(*progress, length);
}

void WhatsNewVideoPlayerView::displayTick() {
    if (!output_) return;
    auto image = takeNewFrame(*output_);
    if (!image) return;
    frame_ = std::move(*image);
    update();
    if (watchingReady_ && !frame_.isNull()) {
        watchingReady_ = false;
        onGuiThread(alive_, [this] { fadeIn(); });
    }
}

void WhatsNewVideoPlayerView::fadeIn() {
    if (fadedIn_) return;
    fadedIn_ = true;
    const auto duration = std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(fadeInSeconds));
    fade_->start(0, 1, duration, AnimationCurve::linear, [this](double v) {
        opacity_ = v;
        update();
    });
}

double WhatsNewVideoPlayerView::layerOpacity() const { return fade_->isRunning() ? fade_->value() : opacity_; }

void WhatsNewVideoPlayerView::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    update();
}

void WhatsNewVideoPlayerView::tearDown() {
    if (tornDown_) return;
    tornDown_ = true;
    if (timeObserver_) player_->removeObserver(*timeObserver_);
    timeObserver_.reset();
    player_->pause();
    if (looper_) looper_->disableLooping();
    looper_.reset();
    player_->removeAllItems();
    watchingReady_ = false;
    foregroundObserver_.reset();
    display_.stop();
    output_.reset();
}

void WhatsNewVideoPlayerView::paintEvent(QPaintEvent*) {
    if (frame_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (cornerRadius_ > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
        painter.setClipPath(clip);
    }
    painter.setOpacity(layerOpacity());
    // Aspect fill: the clip covers the view and is cropped, keeping its proportions.
    const QSizeF filled = QSizeF(frame_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    const QRectF target((width() - filled.width()) / 2, (height() - filled.height()) / 2, filled.width(),
                        filled.height());
    painter.drawImage(target, frame_);
}

} // namespace tw
