#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/StabilizationScanPresenter.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/StabilizationScanView.h"

#include "../../../PanelView/Domain/State/PanelTestSupport.h"
#include "KitApplication.h"
#include "KitClock.h"
#include "MovingTexture.h"
#include "Platform/Architecture/ManualExecutor.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tw::test {
namespace {

using namespace std::chrono_literals;
namespace pa = PanelActions;
using Panel = PanelReducerState;

constexpr int kWidth = 320, kHeight = 180;
constexpr auto kDisplayFrame = 16667us;

// An analysis reading a slowly panning textured scene, with a grid of tracked points.
class ScanSource {
public:
    explicit ScanSource(std::int64_t frameCount) : frameCount_(frameCount) {}

    StabilizationScanFrame frame(std::int64_t index) const {
        MediaPixelBuffer buffer = texture_.frame(static_cast<double>(index), 0);
        std::fill(buffer.planes[1].begin(), buffer.planes[1].end(), std::uint8_t{128});
        StabilizationScanFrame f{std::make_shared<const MediaPixelBuffer>(std::move(buffer)), {kWidth, kHeight}, index,
                                 frameCount_, {}};
        std::int64_t id = 0;
        for (int gy = 20; gy < kHeight - 20; gy += 12)
            for (int gx = 20; gx < kWidth - 40; gx += 12, ++id) {
                const float x = static_cast<float>(gx + index);
                f.points.push_back({id, x, static_cast<float>(gy), 1, 0, 0.5f, index, 0.5f, 0.1f, 0.1f});
            }
        return f;
    }
    std::int64_t frameCount() const { return frameCount_; }

private:
    MovingTexture texture_{kWidth, kHeight};
    std::int64_t frameCount_;
};

struct ScanHarness {
    explicit ScanHarness(bool reduceMotion = false) {
        kitApplication();
        view = std::make_unique<StabilizationScanView>(nullptr, kit.scheduler, feed, reduceMotion);
        view->resize(400, 400);
        view->show();
    }

    KitClock kit;
    StabilizationScanFeed feed;
    std::unique_ptr<StabilizationScanView> view;

    // One display frame: the view takes what the feed holds and the dot queue
    // hands its results back.
    void tick() {
        kit.advance(kDisplayFrame);
        view->settleDots();
        KitClock::flush();
    }
    // The analysis reads `perTick` frames a display frame until the clip is covered.
    void analyse(const ScanSource& source, std::int64_t perTick = 3) {
        for (std::int64_t next = 0; next < source.frameCount();) {
            for (std::int64_t k = 0; k < perTick && next < source.frameCount(); ++k) feed.push(source.frame(next++));
            tick();
        }
        for (int i = 0; i < 6; ++i) tick(); // the last batch's results
    }
    void ticks(Clock::Duration span) {
        for (Clock::Duration done{0}; done < span; done += kDisplayFrame) tick();
    }
};

int visiblePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return count;
}

TEST(StabilizationScanView, ReplaysTheAnalysedFramesDimmedWithDotsThenFlashesOut) {
    ScanHarness h;
    const ScanSource source(90);
    h.view->setScanning(true);
    h.analyse(source);
    h.ticks(300ms);

    ASSERT_TRUE(h.view->pacer().current());
    EXPECT_EQ(h.view->pacer().newestIndex(), 89);
    EXPECT_EQ(h.view->pictureRect(), QRectF(0, 87.5, 400, 225)) << "the frames' 16:9 fitted in the view";
    EXPECT_EQ(h.view->frameImage().size(), QSize(kWidth, kHeight));
    EXPECT_GT(visiblePixels(h.view->overlayImage()), 0) << "dots are drawn";
    EXPECT_GT(h.view->dim(), 0);

    const QImage grab = h.view->grab().toImage();
    int greenish = 0;
    for (int y = 88; y < 312; ++y)
        for (int x = 0; x < 400; ++x) {
            const QColor c = grab.pixelColor(x, y);
            greenish += c.green() > c.red() + 40 && c.green() > c.blue() + 40 ? 1 : 0;
        }
    EXPECT_GT(greenish, 0) << "the dots show over the picture";

    EXPECT_DOUBLE_EQ(h.view->beginFinish(), StabilizationScanPacer::finishDelay);
    h.ticks(200ms);
    EXPECT_DOUBLE_EQ(h.view->dim(), StabilizationScanPacer::maximumDim) << "the flash holds a quarter second";
    h.ticks(650ms);
    EXPECT_DOUBLE_EQ(h.view->dim(), 0);
    EXPECT_EQ(visiblePixels(h.view->overlayImage()), 0) << "the dots have faded";
    EXPECT_FALSE(h.view->frameImage().isNull()) << "the last picture stays";
}

TEST(StabilizationScanView, ReduceMotionReplaysOnlyTheDimmedFramesAndSkipsTheFlash) {
    ScanHarness h(true);
    const ScanSource source(60);
    h.view->setScanning(true);
    h.analyse(source);
    ASSERT_TRUE(h.view->pacer().current());
    EXPECT_FALSE(h.view->frameImage().isNull());
    EXPECT_TRUE(h.view->overlayImage().isNull());
    EXPECT_GT(h.view->dim(), 0);
    EXPECT_DOUBLE_EQ(h.view->beginFinish(), 0);
}

TEST(StabilizationScanView, StartingAgainWhileScanningChangesNothingAndAStopThenStartResets) {
    ScanHarness h;
    h.view->setScanning(true);
    h.analyse(ScanSource(60));
    ASSERT_TRUE(h.view->pacer().current());
    h.view->setScanning(true);
    EXPECT_TRUE(h.view->pacer().current());
    EXPECT_FALSE(h.view->frameImage().isNull());

    h.view->setScanning(false);
    EXPECT_FALSE(h.view->isScanning());
    h.view->setScanning(true);
    EXPECT_TRUE(h.view->isScanning());
    EXPECT_FALSE(h.view->pacer().current());
    EXPECT_TRUE(h.view->frameImage().isNull());
    EXPECT_EQ(h.view->pacer().newestIndex(), -1);
}

TEST(StabilizationScanView, AScanCutShortGetsNoFlash) {
    ScanHarness h;
    h.view->setScanning(true);
    const ScanSource source(120);
    for (std::int64_t i = 0; i < 60; ++i) {
        h.feed.push(source.frame(i));
        if (i % 3 == 2) h.tick();
    }
    h.ticks(200ms);
    ASSERT_TRUE(h.view->pacer().current());
    EXPECT_DOUBLE_EQ(h.view->beginFinish(), 0);
}

struct PresenterHarness {
    PresenterHarness() {
        kitApplication();
        Reducer<Panel, PanelReducerAction> bindings([](Panel& s, const PanelReducerAction& a) {
            if (auto* binding = tw::get_if<pa::binding>(&a)) binding->apply(s);
            return Effect<PanelReducerAction>::none();
        });
        store.emplace(videoState(loader.loader()), std::move(bindings), StoreOptions{.executor = main});
        // The screen builds the overlay hidden and transparent.
        view = std::make_unique<StabilizationScanView>(nullptr, kit.scheduler, feed);
        view->resize(160, 90);
        view->setOpacity(0);
        view->hide();
        new StabilizationScanPresenter(*store, *view, kit.scheduler);
        settle();
    }

    PanelTestLoader loader;
    KitClock kit;
    StabilizationScanFeed feed;
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    std::optional<StabilizationScanPresenter::PanelStore> store;
    std::unique_ptr<StabilizationScanView> view;

    template <class Key>
    void set(Key key, typename Key::Value value) {
        store->send(PanelReducerAction{pa::binding::set(key, std::move(value))});
        settle();
    }
    void settle() {
        main->runUntilIdle();
        KitClock::flush();
    }
};

TEST(StabilizationScanPresenter, TheOverlayFadesInWithTheFirstProgressAndAwayWhenTheAnalysisStops) {
    PresenterHarness h;
    h.set(Panel::isStabilizingKey, true);
    EXPECT_FALSE(h.view->isVisible()) << "no progress reported yet";

    h.set(Panel::stabilizationProgressKey, std::optional<double>(0.1));
    EXPECT_TRUE(h.view->isVisible());
    EXPECT_TRUE(h.view->isScanning());
    h.kit.advance(175ms);
    EXPECT_GT(h.view->opacity(), 0);
    EXPECT_LT(h.view->opacity(), 1);
    h.kit.advance(200ms);
    EXPECT_DOUBLE_EQ(h.view->opacity(), 1);
    const QImage shown = h.view->grab().toImage();
    EXPECT_EQ(shown.size(), QSize(160, 90));

    h.set(Panel::isStabilizingKey, false);
    h.kit.advance(225ms);
    EXPECT_TRUE(h.view->isVisible());
    EXPECT_LT(h.view->opacity(), 1);
    h.kit.advance(250ms);
    EXPECT_FALSE(h.view->isVisible());
    EXPECT_FALSE(h.view->isScanning());
    EXPECT_DOUBLE_EQ(h.view->opacity(), 0);
}

TEST(StabilizationScanPresenter, AScanThatStartsAgainDuringTheFadeOutKeepsTheOverlay) {
    PresenterHarness h;
    h.set(Panel::isStabilizingKey, true);
    h.set(Panel::stabilizationProgressKey, std::optional<double>(0.5));
    h.kit.advance(400ms);
    h.set(Panel::stabilizationProgressKey, std::optional<double>());
    h.kit.advance(200ms);
    h.set(Panel::stabilizationProgressKey, std::optional<double>(0.1));
    h.kit.advance(1s);
    EXPECT_TRUE(h.view->isVisible());
    EXPECT_TRUE(h.view->isScanning());
    EXPECT_DOUBLE_EQ(h.view->opacity(), 1);
}

} // namespace
} // namespace tw::test
