#pragma once

#include "Platform/Media/PlayerItemVideoOutput.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

namespace tw {

// Shows the editor's graded player, fitted inside the view on black, as a
// player layer shows its player: while it follows a player item's output,
// each display tick takes the frame that shows at the player's time, playing
// or paused, so a seek while paused (a scrub, a changed look) shows the frame
// it landed on. A still can be set directly instead (the covers over the
// player use the view that way).
class VideoPlayerView : public QWidget {
public:
    explicit VideoPlayerView(QWidget* parent = nullptr);

    void setFrame(QImage frame);
    // Lets go of the player's picture.
    void clear();
    const QImage& frame() const { return frame_; }

    // Null stops following; the picture shown stays until cleared.
    void follow(std::shared_ptr<PlayerItemVideoOutput> output);
    const std::shared_ptr<PlayerItemVideoOutput>& followedOutput() const { return output_; }
    // Whether a frame of the followed output is on screen yet.
    bool showsFollowedFrame() const { return showsFollowedFrame_; }
    // What the display timer runs while an output is followed.
    void displayTick();
    // Told the size of each followed frame it shows: the item's presentation size.
    std::function<void(QSize)> onFrameShown;
    // Frames of the followed output this view has painted, each counted once
    // however often it is repainted: what reached the screen, not what was decoded.
    std::int64_t presentedFrameCount() const { return presentedFrames_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage frame_;
    std::shared_ptr<PlayerItemVideoOutput> output_;
    bool showsFollowedFrame_ = false;
    bool paintsNewFrame_ = false;
    std::int64_t presentedFrames_ = 0;
    QTimer display_;
};

} // namespace tw
