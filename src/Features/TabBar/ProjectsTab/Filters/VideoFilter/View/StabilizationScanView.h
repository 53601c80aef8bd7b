#pragma once

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/StabilizationScanPacer.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/StabilizationScanTracker.h"
#include "Stabilization/SerialWorkQueue.h"
#include "Stabilization/StabilizationScanFeed.h"
#include "UI/MainScheduler.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace tw {

// Laid over the player while a clip's stabilisation is analysed: replays the
// frames the analysis has just read, a little dimmed, with the scene points it
// tracks drawn over them as glowing dots joined to their near neighbours, and
// flashes the dots out when the analysis has covered the clip. Dot tracking and
// drawing decisions run on the "stabilization.scan.dots" queue; only the shown
// entry's pictures are made here. Ticks come from the scheduler at 60 Hz while
// scanning. Takes no input.
class StabilizationScanView : public QWidget {
public:
    static constexpr const char* dotQueueLabel = "stabilization.scan.dots";

    explicit StabilizationScanView(QWidget* parent = nullptr,
                                   std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared(),
                                   StabilizationScanFeed& feed = StabilizationScanFeed::shared(),
                                   bool reduceMotion = false);
    ~StabilizationScanView() override;

    // true starts a scan (once: a running scan is left alone); false stops the ticks.
    void setScanning(bool scanning);
    bool isScanning() const { return ticking_; }
    // Starts the closing flash; the seconds the caller waits before fading the view out.
    double beginFinish();

    // The whole view's alpha, animated by the screen.
    void setOpacity(double opacity);
    double opacity() const { return opacity_; }

    // Where the picture goes: the frame's proportions fitted into the view.
    QRectF pictureRect() const;
    const StabilizationScanPacer& pacer() const { return pacer_; }
    const QImage& frameImage() const { return frameImage_; }
    const QImage& overlayImage() const { return overlayImage_; }
    double dim() const { return dim_; }
    // Blocks until the dot queue has done what it was given, then delivers its
    // results: for tests, which run the ticks by a test clock.
    void settleDots();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double now() const;
    void scheduleTick(unsigned generation);
    void frameTick();
    void tickFinish(double at);
    void showCurrent();
    void takeFrames();
    QSize overlayPixelSize() const;

    std::shared_ptr<MainScheduler> scheduler_;
    StabilizationScanFeed& feed_;
    bool reduceMotion_;
    StabilizationScanPacer pacer_;
    bool dotsBusy_ = false;
    // Tells a batch sent in an earlier scan from one of this scan.
    std::uint64_t scanSerial_ = 0;
    bool ticking_ = false;
    unsigned tickGeneration_ = 0;
    QImage frameImage_;
    QImage overlayImage_;
    double dim_ = 0;
    double opacity_ = 1;
    // The queue is stopped before the tracker it works on goes.
    std::unique_ptr<StabilizationScanTracker> tracker_;
    std::unique_ptr<SerialWorkQueue> dotQueue_;
};

} // namespace tw
