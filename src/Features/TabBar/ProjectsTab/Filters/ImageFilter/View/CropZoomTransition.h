#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTransform>
#include <QWidget>

#include <functional>

class QTimer;
class QVariantAnimation;

namespace tw {

// The snapshot that zooms: a picture drawn through a transform about the
// view's centre.
class ZoomingSnapshotView : public QWidget {
public:
    explicit ZoomingSnapshotView(QWidget* parent = nullptr);
    void setSnapshot(QPixmap snapshot);
    void setZoomTransform(const QTransform& transform);
    const QTransform& zoomTransform() const { return transform_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap snapshot_;
    QTransform transform_;
};

// Animates the switch into and out of the crop tool: `zooming` goes to the
// final transform while the surroundings fade, and the box lines fade quickly
// unless kept. It waits, frame by frame, until two frames come close together
// or 0.3 s have passed, so the zoom does not start on a stalled display. One
// transition per switch, owned by the screen; it takes `view` away after with
// fadeOut or remove (which deletes the view and the snapshot in it).
class CropZoomTransition : public QObject {
public:
    using MediaTime = std::function<double()>; // seconds, monotonic

    CropZoomTransition(QWidget* view, QWidget* surroundings, QWidget* boxLines, bool keepsBoxLines,
                       QTransform finalTransform, MediaTime mediaTime = {});
    ~CropZoomTransition() override;

    QWidget* view() const { return view_; }
    ZoomingSnapshotView* zooming() const { return zooming_; }
    bool isAnimating() const { return isAnimating_; }
    bool isWaiting() const { return frameTimer_ != nullptr; }

    // Starts waiting for the display; `completion` runs once the zoom is done.
    void start(std::function<void()> completion = {});
    // One display frame at `timestamp` seconds; a timer calls it in the app.
    void tick(double timestamp);
    void fadeOut(const std::function<void()>& then = {});
    void remove(const std::function<void()>& then = {});

    // The running animations (the zoom, then the box-lines fade when present).
    QVariantAnimation* zoomAnimation() const { return zoom_; }
    QVariantAnimation* boxLinesAnimation() const { return boxFade_; }

private:
    void begin();
    double now() const;

    QPointer<QWidget> view_;
    QPointer<ZoomingSnapshotView> zooming_;
    QPointer<QWidget> surroundings_;
    QPointer<QWidget> boxLines_;
    bool keepsBoxLines_;
    QTransform finalTransform_;
    MediaTime mediaTime_;
    bool isAnimating_ = true;
    QTimer* frameTimer_ = nullptr;
    double lastFrame_ = 0;
    double waitStart_ = 0;
    std::function<void()> pendingCompletion_;
    QVariantAnimation* zoom_ = nullptr;
    QVariantAnimation* boxFade_ = nullptr;
};

} // namespace tw
