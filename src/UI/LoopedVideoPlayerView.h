#pragma once

#include "Platform/Dependencies/Clock.h"
#include "Platform/Media/AudioSink.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Media/PlayerLooper.h"
#include "Platform/Services/CrashReporter.h"
#include "UI/MainScheduler.h"
#include "UI/Tween.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace tw {

// What the player view runs on; tests give a test clock and their own reporter.
struct LoopedVideoPlayerServices {
    std::shared_ptr<Clock> clock;         // the player's; null for the live clock
    std::shared_ptr<AudioSink> audioSink; // null plays silently
    std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared();
    CrashReporter* crashReporter = &CrashReporter::shared();
};

// Plays one clip, endlessly or once, filling the view (aspect fill) under a
// 100-point shade of the background colour at the bottom; fades the first
// clip in when asked, cross-fades to another clip, restarts when the app
// comes back to the front, and records playback failures with the crash
// reporter. Player events arrive on the player's threads and are handled on
// the GUI thread.
class LoopedVideoPlayerView : public QWidget {
public:
    using Services = LoopedVideoPlayerServices;

    explicit LoopedVideoPlayerView(QWidget* parent = nullptr, Services services = {});
    ~LoopedVideoPlayerView() override;

    static constexpr double fadeSeconds = 0.8;
    static constexpr int gradientHeight = 100;

    void play(const std::filesystem::path& url, bool animated, double duration, bool looped);
    // Cross-fades to another clip. A request that comes while a switch is still
    // fading is kept (the latest one wins) and run as soon as that switch ends.
    void updateVideo(const std::filesystem::path& url);
    void cleanup();
    void teardown();

    void setLooped(bool looped) { looped_ = looped; }
    void setOnPlaybackStarted(std::function<void()> callback) { onPlaybackStarted_ = std::move(callback); }

    // What the display frame does: watch the item's status, take a new frame.
    void displayTick();

    bool hasPlayer() const { return player_ != nullptr; }
    bool isUpdating() const { return isUpdating_; }
    bool isLooping() const { return looper_ != nullptr; }
    std::optional<std::filesystem::path> currentURL() const;
    const std::optional<std::filesystem::path>& videoURL() const { return videoURL_; }
    double layerOpacity() const;
    const QImage& currentFrame() const { return frame_; }
    MediaPlayer* player() const { return player_.get(); }
    QRect gradientRect() const { return {0, height() - gradientHeight, width(), gradientHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Watch { none, firstLoad, switched };

    void setPlayer(std::shared_ptr<MediaPlayer> player);
    void removeTimeObserver();
    void stopWatching();
    void checkStatus();
    void ready(bool looped);
    void readySwitched();
    void fail(const std::string& description);
    void replaceItem(const std::filesystem::path& url);
    void seekToStartAndPlay();
    void startLooping();
    void fadeIn(double seconds, std::function<void()> done = {});
    void finishSwitch();
    void foreground();
    // Runs `task` on the GUI thread if the view still exists then. Player
    // callbacks come from the player's threads and touch nothing but the token.
    static void onGuiThread(std::weak_ptr<const bool> alive, std::function<void()> task);
    std::weak_ptr<const bool> alive() const { return alive_; }

    Services services_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    bool looped_ = true;
    std::shared_ptr<MediaPlayer> player_;
    std::unique_ptr<PlayerLooper> looper_;
    std::shared_ptr<PlayerItem> item_;
    std::shared_ptr<PlayerItemVideoOutput> output_;
    std::function<void()> onPlaybackStarted_;
    std::optional<std::filesystem::path> videoURL_;
    std::optional<MediaPlayer::ObserverID> timeObserver_;
    Watch watch_ = Watch::none;
    bool watchLooped_ = true;
    std::optional<std::pair<bool, double>> pendingAnimationConfig_;
    bool isUpdating_ = false;
    std::optional<std::filesystem::path> queuedURL_;
    Tween* fade_;
    double opacity_ = 1;
    QImage frame_;
    QTimer display_;
    QMetaObject::Connection foregroundConnection_;
};

} // namespace tw
