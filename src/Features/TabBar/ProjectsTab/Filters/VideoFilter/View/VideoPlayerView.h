#pragma once

#include <QImage>
#include <QWidget>

namespace tw {

// Shows the editor's graded frames, fitted inside the view on black. The
// screen hands it each frame the player's frame observer publishes.
class VideoPlayerView : public QWidget {
public:
    explicit VideoPlayerView(QWidget* parent = nullptr);

    void setFrame(QImage frame);
    // Lets go of the player's picture.
    void clear();
    const QImage& frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage frame_;
};

} // namespace tw
