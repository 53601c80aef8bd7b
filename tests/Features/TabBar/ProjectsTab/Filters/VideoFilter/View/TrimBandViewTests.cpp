#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/TrimBandView.h"

#include "../../../PanelView/Domain/State/PanelTestSupport.h"
#include "ClipFactory.h"
#include "KitApplication.h"
#include "KitClock.h"
#include "Platform/Architecture/CaseName.h"
#include "Platform/Architecture/ManualExecutor.h"
#include "Support/TemporaryDirectory.h"

#include <QPointer>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <mutex>

namespace tw::test {
namespace {

namespace pa = PanelActions;
using Panel = PanelReducerState;

// Plain frames always; composed ones fail when told to.
class StubFrames final : public FilmstripFrameSource {
public:
    std::shared_ptr<std::atomic<bool>> composedFails = std::make_shared<std::atomic<bool>>(false);
    std::expected<SharedImage, MediaError> frame(const MediaTime&, const MediaTime&, const MediaSize&,
                                                 const VideoComposition* composition) const override {
        if (composition && *composedFails) return std::unexpected(MediaError{});
        return std::make_shared<const PixelBuffer>(4, 3);
    }
};

// Frames as grey as their time is late: 0 at the clip's start, 1 at 10 s.
class TimedFrames final : public FilmstripFrameSource {
public:
    std::expected<SharedImage, MediaError> frame(const MediaTime& time, const MediaTime&, const MediaSize&,
                                                 const VideoComposition*) const override {
        PixelBuffer pixels(4, 3);
        for (std::size_t i = 0; i < pixels.pixelCount(); ++i) {
            for (int c = 0; c < 3; ++c) pixels.rgba[4 * i + c] = static_cast<float>(time.seconds() / 10);
            pixels.rgba[4 * i + 3] = 1;
        }
        return std::make_shared<const PixelBuffer>(std::move(pixels));
    }
};

std::shared_ptr<const Asset> sampleAsset() {
    static TemporaryDirectory folder{"tintwell-trim-band"};
    static std::shared_ptr<const Asset> asset = [] {
        const auto file = folder.path() / "band.mp4";
        if (!writeClip(file, ClipSpec{})) return std::shared_ptr<const Asset>();
        auto opened = Asset::open(file);
        return opened ? std::make_shared<const Asset>(std::move(*opened)) : nullptr;
    }();
    return asset;
}

struct BandHarness {
    BandHarness() { kitApplication(); }

    PanelTestLoader loader;
    KitClock kit;
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    std::shared_ptr<std::vector<PanelReducerAction>> sent = std::make_shared<std::vector<PanelReducerAction>>();
    std::shared_ptr<StubFrames> frames = std::make_shared<StubFrames>();
    // Stands in for `frames` when set.
    std::shared_ptr<const FilmstripFrameSource> source;
    FilmstripCache cache;
    std::optional<TrimBandView::PanelStore> store;
    // The screen's stand-in, when a test places the band inside one.
    std::unique_ptr<QWidget> host;
    std::unique_ptr<TrimBandView> band;

    // The band alone, shown; or, with `inHost`, laid out hidden in the lower
    // part of a window, as the video editor keeps it outside trim mode.
    void open(const std::function<void(Panel&)>& setUp, bool inHost = false) {
        Panel panel = videoState(loader.loader());
        panel.set(Panel::assetKey, sampleAsset());
        panel.set(Panel::videoFileDurationKey, MediaTime::make(10, 1));
        panel.set(Panel::isInitialFilterAppliedKey, true);
        setUp(panel);
        Reducer<Panel, PanelReducerAction> recording([sent = sent](Panel& s, const PanelReducerAction& a) {
            sent->push_back(a);
            if (auto* binding = tw::get_if<pa::binding>(&a)) binding->apply(s);
            return Effect<PanelReducerAction>::none();
        });
        store.emplace(std::move(panel), std::move(recording), StoreOptions{.executor = main});
        if (inHost) {
            host = std::make_unique<QWidget>();
            host->resize(320, 240);
        }
        band = std::make_unique<TrimBandView>(
            *store, host.get(), kit.scheduler,
            [f = frames, s = source](std::shared_ptr<const Asset>) -> std::shared_ptr<const FilmstripFrameSource> {
                if (s) return s;
                return f;
            },
            cache);
        if (inHost) {
            band->hide();
            band->setGeometry(40, 180, 226, 44);
            host->show();
        } else {
            band->resize(226, 44);
            band->show();
        }
        settle();
    }

    template <class Key>
    void set(Key key, typename Key::Value value) {
        store->send(PanelReducerAction{pa::binding::set(key, std::move(value))});
        settle();
    }

    // Runs the store, lets the generation finish and delivers its tiles.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            main->runUntilIdle();
            if (band && band->filmstrip()) band->filmstrip()->wait();
            KitClock::flush();
        }
    }

    std::vector<std::string> sentNames() const {
        std::vector<std::string> names;
        for (const auto& a : *sent)
            if (!tw::holds_alternative<pa::binding>(a)) names.emplace_back(caseNameOf(a));
        return names;
    }
    int shownTiles() const {
        int count = 0;
        for (const QImage& tile : band->bar().tiles()) count += tile.isNull() ? 0 : 1;
        return count;
    }
};

TEST(TrimBandView, BarGesturesBecomePanelActions) {
    BandHarness h;
    h.open([](Panel& p) { p.set(Panel::isTrimmingKey, true); });
    const int slack = TrimBarView::touchSlack;
    QTest::mousePress(&h.band->bar(), Qt::LeftButton, {}, QPoint(slack + 13, 22));
    QTest::mouseMove(&h.band->bar(), QPoint(slack + 63, 22));
    QTest::mouseRelease(&h.band->bar(), Qt::LeftButton, {}, QPoint(slack + 63, 22));
    h.settle();
    EXPECT_EQ(h.sentNames(), (std::vector<std::string>{"trimDragChanged", "trimHandleChanged", "trimHandleChanged",
                                                       "trimDragChanged"}));
    const auto* moved = tw::get_if<pa::trimHandleChanged>(&(*h.sent)[1]);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->target, TrimDragTarget::start);
    EXPECT_EQ(moved->time.timescale, 600000);
    EXPECT_DOUBLE_EQ(moved->time.seconds(), 2.5);
}

// The handles' slack lies outside the band, on its host: a press there, as the
// window delivers it, grabs the nearer handle, and the drag and its release follow.
TEST(TrimBandView, AHandleIsGrabbedInItsSlackBesideTheBand) {
    struct Case {
        int pressX; // in the host; the band spans 40...266
        TrimDragTarget grabbed;
    };
    for (const Case c : {Case{30, TrimDragTarget::start}, Case{276, TrimDragTarget::end}}) {
        SCOPED_TRACE(c.pressX);
        BandHarness h;
        h.open([](Panel& p) { p.set(Panel::isTrimmingKey, true); }, true);
        h.band->show();
        QWindow* window = h.host->windowHandle();
        ASSERT_NE(window, nullptr);
        const int towardsMiddle = c.grabbed == TrimDragTarget::start ? 50 : -50;
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(c.pressX, 202));
        QTest::mouseMove(window, QPoint(c.pressX + towardsMiddle, 202));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(c.pressX + towardsMiddle, 202));
        h.settle();
        const auto names = h.sentNames();
        ASSERT_GE(names.size(), 3u);
        EXPECT_EQ(names.front(), "trimDragChanged");
        EXPECT_EQ(names.back(), "trimDragChanged");
        const auto* moved = tw::get_if<pa::trimHandleChanged>(&(*h.sent)[1]);
        ASSERT_TRUE(moved) << names[1];
        EXPECT_EQ(moved->target, c.grabbed);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "the release gave the mouse back";
    }
    // A press farther out than the slack is not the band's.
    BandHarness h;
    h.open([](Panel& p) { p.set(Panel::isTrimmingKey, true); }, true);
    h.band->show();
    QTest::mouseClick(h.host->windowHandle(), Qt::LeftButton, {}, QPoint(10, 202));
    h.settle();
    EXPECT_TRUE(h.sentNames().empty());
}

TEST(TrimBandView, TrimmingAPlainClipFillsTheFilmstripAndTheCache) {
    BandHarness h;
    h.open([](Panel& p) { p.set(Panel::isTrimmingKey, true); });
    ASSERT_TRUE(h.band->tilesKey());
    EXPECT_EQ(h.band->tilesKey()->look, "plain");
    EXPECT_EQ(h.shownTiles(), 3);
    const auto strip = h.cache.strip(h.band->tilesKey()->cacheKey());
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->tiles.size(), 3u);
    EXPECT_FALSE(h.band->isPrefetching());
}

TEST(TrimBandView, AFailedLookFallsBackToPlainTilesForThatFile) {
    BandHarness h;
    *h.frames->composedFails = true;
    h.open([](Panel& p) {
        p.set(Panel::currentBaseLogKey, CurrentBaseLog::appleLog);
        p.set(Panel::originalCompositionKey, std::make_shared<const VideoComposition>());
        p.set(Panel::isTrimmingKey, true);
    });
    ASSERT_TRUE(h.band->tilesKey());
    const std::string look = h.band->tilesKey()->look;
    EXPECT_NE(look, "plain");
    EXPECT_TRUE(h.cache.hasFailed("band.mp4" + look));
    EXPECT_EQ(h.shownTiles(), 3) << "plain frames stand in";
    EXPECT_TRUE(h.cache.strip(h.band->tilesKey()->cacheKey())->tiles.empty()) << "never cached under the look";
    h.set(Panel::trimPlayheadKey, 1.0);
    h.band->bar().onWindowChanged(TrimWindow{0, 10}); // any forced reload
    EXPECT_EQ(h.band->tilesKey()->look, "plain");
}

// A handle held still zooms the bar to three seconds around it, and the strip
// shows those three seconds; letting go brings the whole clip's strip back.
TEST(TrimBandView, HoldingAHandleShowsTheZoomedThreeSecondStrip) {
    BandHarness h;
    h.source = std::make_shared<TimedFrames>();
    h.open([](Panel& p) { p.set(Panel::isTrimmingKey, true); });
    const auto lastTile = [&] { return qGray(h.band->bar().tiles().back().pixel(0, 0)); };
    ASSERT_EQ(h.shownTiles(), 3);
    const int wholeClip = lastTile();
    const int slack = TrimBarView::touchSlack;
    QTest::mousePress(&h.band->bar(), Qt::LeftButton, {}, QPoint(slack + 6, 22));
    h.kit.advance(TrimBarView::holdToZoom + std::chrono::milliseconds(50));
    h.settle();
    ASSERT_TRUE(h.band->bar().isZoomed());
    ASSERT_TRUE(h.band->tilesKey());
    EXPECT_DOUBLE_EQ(h.band->tilesKey()->upper - h.band->tilesKey()->lower, 3);
    EXPECT_EQ(h.shownTiles(), 3);
    EXPECT_LT(lastTile(), wholeClip - 40) << "the strip still shows the whole clip";
    QTest::mouseRelease(&h.band->bar(), Qt::LeftButton, {}, QPoint(slack + 6, 22));
    h.settle();
    EXPECT_FALSE(h.band->bar().isZoomed());
    EXPECT_EQ(lastTile(), wholeClip);
}

TEST(TrimBandView, TheBubbleFollowsADraggedHandleInsideTheBand) {
    BandHarness h;
    h.open([](Panel& p) { p.set(Panel::isTrimmingKey, true); });
    EXPECT_FALSE(h.band->bubble().isVisible());
    h.set(Panel::trimDraggingKey, std::optional<TrimDragTarget>(TrimDragTarget::start));
    ASSERT_TRUE(h.band->bubble().isVisible());
    EXPECT_EQ(h.band->bubble().text(), "00:00.00");
    EXPECT_EQ(h.band->bubble().x(), 0) << "kept inside the band's left side";
    EXPECT_EQ(h.band->bubble().y(), -44);
    EXPECT_EQ(h.band->leader().geometry(), QRect(6, -18, 1, 15));
    h.set(Panel::trimDraggingKey, std::nullopt);
    EXPECT_FALSE(h.band->bubble().isVisible());
}

TEST(TrimBandView, PrefetchRunsOutsideTrimModeUnlessSuspended) {
    BandHarness h;
    h.frames = std::make_shared<StubFrames>();
    h.open([](Panel& p) { p.set(Panel::isInitialFilterAppliedKey, false); });
    EXPECT_TRUE(h.band->wantsTiles());
    EXPECT_EQ(h.shownTiles(), 3);
    h.band->setSuspended(true);
    h.set(Panel::trimPlayheadKey, 2.0);
    EXPECT_FALSE(h.band->wantsTiles());
    h.band->setSuspended(false);
    h.band->cancelTiles();
    h.set(Panel::isTrimmingKey, true);
    EXPECT_FALSE(h.band->wantsTiles()) << "the band no longer follows the store";
}

// A hidden widget hears nothing of its layout; the clip's duration, which
// arrives after the editor laid the band out, starts the prefetch all the same.
TEST(TrimBandView, AHiddenBandLaidOutByItsHostPrefetchesAheadOfTrimMode) {
    BandHarness h;
    h.open(
        [](Panel& p) {
            p.set(Panel::isInitialFilterAppliedKey, false);
            p.set(Panel::videoFileDurationKey, MediaTime::make(0, 1));
        },
        true);
    EXPECT_FALSE(h.band->tilesKey());
    h.set(Panel::videoFileDurationKey, MediaTime::make(10, 1));
    ASSERT_FALSE(h.band->isVisible());
    EXPECT_TRUE(h.band->wantsTiles());
    ASSERT_TRUE(h.band->tilesKey());
    EXPECT_EQ(h.band->tilesKey()->width, 226);
    const auto strip = h.cache.strip(h.band->tilesKey()->cacheKey());
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->tiles.size(), 3u) << "the plain tiles wait in the cache for trim mode";
}

TEST(TrimBandView, InItsHostTheBubbleStandsWhollyVisibleAboveTheBand) {
    BandHarness h;
    h.open([](Panel& p) { p.set(Panel::isTrimmingKey, true); }, true);
    h.band->setBubbleHost(h.host.get());
    h.band->show();
    h.set(Panel::trimDraggingKey, std::optional<TrimDragTarget>(TrimDragTarget::start));
    const TrimTimeBubble& bubble = h.band->bubble();
    ASSERT_TRUE(bubble.isVisible());
    EXPECT_EQ(bubble.parentWidget(), h.host.get());
    EXPECT_EQ(bubble.pos(), QPoint(40, 180 - 44));
    EXPECT_EQ(h.band->leader().geometry(), QRect(40 + 6, 180 - 18, 1, 15));
    EXPECT_EQ(bubble.visibleRegion().boundingRect(), bubble.rect()) << "nothing of it is cut off";

    // The band takes its lent parts down with it.
    QPointer<const QWidget> lent(&bubble);
    h.band.reset();
    EXPECT_TRUE(lent.isNull());
}

TEST(TrimBandState, LooksKeysAndTheBubble) {
    PanelTestLoader loader;
    Panel panel = videoState(loader.loader());
    EXPECT_EQ(composedLookKey(panel), "plain");
    panel.set(Panel::currentBaseLogKey, CurrentBaseLog::appleLog);
    const std::string logged = composedLookKey(panel);
    EXPECT_NE(logged, "plain");
    panel.set(Panel::mediaSizeKey, Size2D{1080, 1920});
    EXPECT_DOUBLE_EQ(tileAspect(panel), 0.5625);
    EXPECT_EQ((TilesKey{"a.mp4", "plain", 226, 0, 10.5, 16.0 / 9.0}.cacheKey()),
              "a.mp4|plain|226|0|10.5|1.7777777777777777");
    EXPECT_EQ(trimBubbleWidth("01:05.30", 9), std::ceil(16 + 6 * 9 + 2 * 4.2));
    EXPECT_EQ(trimBubbleLeft(10, 60, 226), 0);
    EXPECT_EQ(trimBubbleLeft(220, 60, 226), 166);
    EXPECT_EQ(trimBubbleLeft(100, 60, 226), 70);
}

} // namespace
} // namespace tw::test
