/*
 * Plays one clip at a time, filling the view, and swaps clips with a fade. A timer on the GUI
 * thread drives it: each tick polls the loading item's status, then pulls any new frame for
 * painting. Once the item is ready, looping or stopping at the end is set up and playback starts
 * from zero. Player callbacks go through the GUI thread before touching the view. Switches are
 * handled one at a time, with the newest request made meanwhile kept for afterwards.
 */
#include "UI/LoopedVideoPlayerView.h"

#include "UI/KitColors.h"
#include "UI/PlayerFrameImage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>

#include <chrono>

namespace tw {

namespace {

QColor shadeColor() {
    if (const auto named = assetColorNamed("background")) return assetColor(*named);
    return colorFromHexText("#101010");
}

Clock::Duration clockDuration(double s) {
    return std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(s));
}

} // namespace

LoopedVideoPlayerView::LoopedVideoPlayerView(QWidget* parent, Services services)
    : QWidget(parent), services_(std::move(services)), fade_(new Tween(this, services_.scheduler)) {
    display_.setInterval(16);
    connect(&display_, &QTimer::timeout, this, [this] { displayTick(); });
}

// The observer is removed and looping disabled while the player still exists.
LoopedVideoPlayerView::~LoopedVideoPlayerView() {
    disconnect(foregroundConnection_);
    removeTimeObserver();
    stopWatching();
    if (looper_) looper_->disableLooping();
    looper_.reset();
    player_.reset();
}

// Read from the player rather than from videoURL_, which already names the next clip while a
// switch is pending. Empty without a player or a current item, and so equal to no path.
std::optional<std::filesystem::path> LoopedVideoPlayerView::currentURL() const {
    if (!player_) return std::nullopt;
    const auto current = player_->currentItem();
    if (!current) return std::nullopt;
    return current->asset().url();
}

double LoopedVideoPlayerView::layerOpacity() const { return fade_->isRunning() ? fade_->value() : opacity_; }

// Posted to the application object, not the view, because the view may be gone by the time a
// player callback arrives. The token is held weakly, so a queued task does not keep it alive.
void LoopedVideoPlayerView::onGuiThread(std::weak_ptr<const bool> alive, std::function<void()> task) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [alive = std::move(alive), task = std::move(task)] {
            // Checked on the GUI thread, where the view is destroyed, so it cannot go in between.
            if (alive.lock()) task();
        },
        Qt::QueuedConnection);
}

void LoopedVideoPlayerView::setPlayer(std::shared_ptr<MediaPlayer> player) {
    std::shared_ptr<MediaPlayer> previous = std::move(player_);
    player_ = std::move(player);
    if (!previous) return;
    // The observer belongs to the outgoing player. removeTimeObserver would ask player_, which is
    // already the new one.
    if (timeObserver_) previous->removeObserver(*timeObserver_);
    timeObserver_.reset();
    previous->pause();
    previous->removeAllItems();
}

// Starts afresh with a new player, dropping any switch in progress. A file that cannot be opened
// is reported through fail only after the new player is in place.
void LoopedVideoPlayerView::play(const std::filesystem::path& url, bool animated, double duration, bool looped) {
    looped_ = looped;
    videoURL_ = url;
    auto item = PlayerItem::make(url);
    // cleanup leaves this setting alone, so it survives until the item is ready or fails.
    pendingAnimationConfig_ = std::pair{animated, duration};
    cleanup();
    setPlayer(std::make_shared<MediaPlayer>(services_.clock, services_.audioSink));
    // Connected once and kept across later clips; cleanup does not drop it, only teardown and the
    // destructor do.
    if (!foregroundConnection_) {
        if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            foregroundConnection_ = connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
                if (s == Qt::ApplicationActive) foreground();
            });
    }
    display_.start();
    if (!item) {
        fail(item.error().description());
        return;
    }
    item_ = *item;
    output_ = std::make_shared<PlayerItemVideoOutput>();
    item_->add(output_);
    player_->replaceCurrentItem(item_);
    // Set after cleanup, which resets the watch. It tells checkStatus which ready handler to run.
    watch_ = Watch::firstLoad;
    watchLooped_ = looped;
    // Catches an item that is ready or failed already, without waiting for the first tick.
    checkStatus();
}

void LoopedVideoPlayerView::displayTick() {
    checkStatus();
    if (!output_) return;
    // Without a new frame the old one stays, so nothing is repainted.
    if (auto image = takeNewFrame(*output_)) {
        frame_ = std::move(*image);
        update();
    }
}

// Each outcome ends the watch, so an item is set up or reported once although this runs on every
// tick.
void LoopedVideoPlayerView::checkStatus() {
    if (watch_ == Watch::none || !item_) return;
    switch (item_->status()) {
    case PlayerItemStatus::failed: fail(item_->error() ? item_->error()->description() : "Unknown error"); break;
    case PlayerItemStatus::readyToPlay:
        if (watch_ == Watch::firstLoad) ready(watchLooped_);
        else readySwitched();
        break;
    case PlayerItemStatus::unknown: break;
    }
}

void LoopedVideoPlayerView::stopWatching() { watch_ = Watch::none; }

void LoopedVideoPlayerView::removeTimeObserver() {
    if (player_ && timeObserver_) player_->removeObserver(*timeObserver_);
    timeObserver_.reset();
}

void LoopedVideoPlayerView::startLooping() {
    if (!player_ || !item_) return;
    auto looper = std::make_unique<PlayerLooper>(player_, item_);
    if (looper_) looper_->disableLooping();
    looper_ = std::move(looper);
}

// Seeking is asynchronous, so playback begins in its completion. If another player has taken over
// by then, the comparison fails and the old one is not started.
void LoopedVideoPlayerView::seekToStartAndPlay() {
    if (!player_) return;
    std::weak_ptr<MediaPlayer> weak = player_;
    player_->seek(MediaTime::zero, MediaTime::zero, MediaTime::zero, [this, weak, alive = alive()](bool) {
        onGuiThread(alive, [this, weak] {
            if (auto player = weak.lock(); player && player == player_) player->play();
        });
    });
}

void LoopedVideoPlayerView::ready(bool looped) {
    if (looped) startLooping();
    else if (player_) player_->setActionAtItemEnd(PlayerActionAtItemEnd::pause);
    if (player_) {
        // A tenth of a second.
        const auto interval = MediaTime::make(100'000'000, 1'000'000'000);
        timeObserver_ = player_->addPeriodicTimeObserver(interval, [this, alive = alive()](const MediaTime& time) {
            // Time zero is only the starting position; playback counts as started once the time
            // has moved past it.
            if (time.seconds() <= 0) return;
            onGuiThread(alive, [this] {
                // Several notifications may be queued before the first is handled. That one
                // removes the observer, so the rest stop here and the started callback runs once
                // per load.
                if (!timeObserver_) return;
                removeTimeObserver();
                if (onPlaybackStarted_) onPlaybackStarted_();
            });
        });
    }
    seekToStartAndPlay();
    if (pendingAnimationConfig_ && pendingAnimationConfig_->first) fadeIn(pendingAnimationConfig_->second);
    // Otherwise the next tick would find the item still ready and set it up again.
    stopWatching();
    pendingAnimationConfig_.reset();
}

void LoopedVideoPlayerView::readySwitched() {
    if (looped_) startLooping();
    else if (player_) player_->setActionAtItemEnd(PlayerActionAtItemEnd::pause);
    seekToStartAndPlay();
    // The ready fade takes the switch's place, so it ends the switch too.
    fadeIn(fadeSeconds, [this] { finishSwitch(); });
    stopWatching();
}

// Reached from the end of either switch fade; the flag lets only the first one act.
void LoopedVideoPlayerView::finishSwitch() {
    if (!isUpdating_) return;
    // Cleared before the queued clip is requested, or updateVideo would just queue it again.
    isUpdating_ = false;
    if (auto next = std::exchange(queuedURL_, std::nullopt); next && next != currentURL()) updateVideo(*next);
}

void LoopedVideoPlayerView::fail(const std::string& description) {
    const std::string message = "Player item failed: " + (description.empty() ? std::string("Unknown error") : description);
    if (services_.crashReporter)
        services_.crashReporter->recordError("LoopedVideoPlayerView", 5000, message, {{"NSLocalizedDescription", message}});
    stopWatching();
    pendingAnimationConfig_.reset();
    fade_->stop();
    // The last frame is kept, so full opacity leaves it visible instead of stuck partway through a
    // fade.
    opacity_ = 1;
    if (player_) player_->pause();
    if (looper_) looper_->disableLooping();
    looper_.reset();
    if (player_) player_->removeAllItems();
    update();
}

void LoopedVideoPlayerView::fadeIn(double duration, std::function<void()> done) {
    fade_->start(
        0, 1, clockDuration(duration), AnimationCurve::linear,
        [this](double v) {
            opacity_ = v;
            update();
        },
        std::move(done));
}

// Asking for the clip already playing does nothing. During a switch only the latest request is
// kept: if B is loading and C then D are asked for, C is dropped and D follows B.
void LoopedVideoPlayerView::updateVideo(const std::filesystem::path& url) {
    if (currentURL() == url) return;
    if (isUpdating_) {
        queuedURL_ = url;
        return;
    }
    if (!player_) {
        // A view made without a clip starts with the first one it is given.
        play(url, false, 0, looped_);
        return;
    }
    videoURL_ = url;
    isUpdating_ = true;
    // After the current layout pass, as a layer transaction's completion would run.
    QMetaObject::invokeMethod(
        this,
        [this, url] {
            replaceItem(url);
            fadeIn(fadeSeconds, [this] { finishSwitch(); });
        },
        Qt::QueuedConnection);
}

void LoopedVideoPlayerView::replaceItem(const std::filesystem::path& url) {
    auto item = PlayerItem::make(url);
    if (player_) player_->pause();
    stopWatching();
    if (looper_) looper_->disableLooping();
    looper_.reset();
    if (player_) player_->removeAllItems();
    // The player may have been torn down between the request and this queued call.
    if (!player_) return;
    if (!item) {
        fail(item.error().description());
        return;
    }
    item_ = *item;
    output_ = std::make_shared<PlayerItemVideoOutput>();
    item_->add(output_);
    // Set before checkStatus, so that an item ready at once takes the switch path and not the
    // first-load one.
    watch_ = Watch::switched;
    player_->replaceCurrentItem(item_);
    checkStatus();
}

// Returning to the active state restarts the clip from the beginning, not from where it stood.
void LoopedVideoPlayerView::foreground() {
    if (player_) seekToStartAndPlay();
}

// Releases the clip and forgets any pending or queued switch. The last frame is left on screen
// until the next clip delivers one; teardown is what blanks it.
void LoopedVideoPlayerView::cleanup() {
    removeTimeObserver();
    stopWatching();
    if (player_) player_->pause();
    if (looper_) looper_->disableLooping();
    looper_.reset();
    if (player_) {
        player_->replaceCurrentItem(nullptr);
        player_->removeAllItems();
    }
    setPlayer(nullptr);
    item_.reset();
    output_.reset();
    display_.stop();
    fade_->stop();
    isUpdating_ = false;
    queuedURL_.reset();
}

void LoopedVideoPlayerView::teardown() {
    cleanup();
    disconnect(foregroundConnection_);
    foregroundConnection_ = {};
    frame_ = {};
    update();
}

void LoopedVideoPlayerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!frame_.isNull()) {
        painter.setOpacity(layerOpacity());
        // Covers the view and crops the excess: a 1920 x 1080 frame in a 400 x 400 view becomes
        // about 711 x 400, starting near x = -156.
        const QSizeF filled = QSizeF(frame_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        const QRectF target((width() - filled.width()) / 2, (height() - filled.height()) / 2, filled.width(), filled.height());
        painter.drawImage(target, frame_);
        // Restored so the shade is drawn at full strength while the video fades.
        painter.setOpacity(1);
    }
    const QRect band = gradientRect();
    QLinearGradient shade(band.topLeft(), band.bottomLeft());
    QColor clear = shadeColor();
    // Same colour at zero alpha, so the gradient changes only in opacity and not in hue.
    clear.setAlpha(0);
    shade.setColorAt(0, clear);
    shade.setColorAt(1, shadeColor());
    painter.fillRect(band, shade);
}

} // namespace tw
