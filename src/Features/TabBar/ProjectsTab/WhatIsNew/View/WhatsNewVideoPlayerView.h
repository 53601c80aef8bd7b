#pragma once

#include "Platform/Dependencies/Clock.h"
#include "Platform/Desktop/NotificationCenter.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Media/PlayerLooper.h"
#include "Platform/Media/PlayerItemVideoOutput.h"
#include "UI/MainScheduler.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace tw {

class Tween;

// What the clips run on; tests give a test clock for the players and the kit's test scheduler.
struct WhatsNewVideoServices {
    std::shared_ptr<Clock> clock; // the players'; null for the live clock
    std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared();
};

// One what's-new clip: silent, filling the view (cropped to keep its aspect),
// looping without end, invisible until its first frame is ready and then
// faded in once. It plays only while active, restarting from the beginning on
// each activation, and reports its position 30 times a second. Player events
// arrive on the player's threads and are handled on the GUI thread.
class WhatsNewVideoPlayerView : public QWidget {
public:
    using Progress = std::function<void(double progress, double duration)>;
    using Services = WhatsNewVideoServices;

    explicit WhatsNewVideoPlayerView(const std::filesystem::path& url, QWidget* parent = nullptr,
                                     Services services = {});
    ~WhatsNewVideoPlayerView() override;

    static constexpr double fadeInSeconds = 0.3;
    static constexpr int reportsPerSecond = 30;

    Progress onProgress;

    // Activating seeks to the start and plays; deactivating pauses. The same value again does nothing.
    void setActive(bool active);
    bool isActive() const { return isActive_; }
    // Stops playback and lets go of every observer; the view shows nothing more.
    void tearDown();

    // One position report: `seconds` into the current pass.
    void report(double seconds) const;
    // What the display frame does: take the newest frame, and notice the first one.
    void displayTick();

    void setCornerRadius(double radius);
    MediaPlayer* player() const { return player_.get(); }
    bool isLooping() const { return looper_ != nullptr; }
    bool isTornDown() const { return tornDown_; }
    bool hasFadedIn() const { return fadedIn_; }
    double layerOpacity() const;
    const QImage& currentFrame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fadeIn();
    // Runs `task` on the GUI thread if the view still exists then.
    static void onGuiThread(std::weak_ptr<const bool> alive, std::function<void()> task);

    Services services_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    std::shared_ptr<MediaPlayer> player_;
    std::unique_ptr<PlayerLooper> looper_;
    std::shared_ptr<PlayerItemVideoOutput> output_;
    std::optional<MediaPlayer::ObserverID> timeObserver_;
    // Stands in for watching the layer's ready-for-display flag: set until the first frame arrives.
    bool watchingReady_ = false;
    bool fadedIn_ = false;
    bool tornDown_ = false;
    bool isActive_ = false;
    double opacity_ = 0;
    double cornerRadius_ = 0;
    Tween* fade_;
    QImage frame_;
    QTimer display_;
    std::optional<NotificationCenter::Observation> foregroundObserver_;
};

} // namespace tw
