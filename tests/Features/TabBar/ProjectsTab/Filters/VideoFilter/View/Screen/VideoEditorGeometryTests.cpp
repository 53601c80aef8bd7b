#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoEditorControlsMath.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoEditorGeometry.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

VideoEditorGeometry phone(double strip = 0) {
    VideoEditorGeometry g;
    g.width = 390;
    g.height = 844;
    g.stripHeight = strip;
    return g;
}

TEST(VideoEditorGeometry, PanelHeightFollowsTheWindow) {
    struct Case {
        const char* name;
        double width, height;
        bool regular, tablet;
        double panel;
    };
    const Case cases[] = {
        {"phone portrait", 390, 844, false, false, 340},
        {"tablet window, short", 600, 700, false, true, 290},
        {"tablet window, tall", 600, 800, false, true, 340},
        {"regular portrait", 820, 1180, true, true, 370},
        {"split", 1180, 820, true, true, 340},
    };
    for (const auto& c : cases) {
        VideoEditorGeometry g;
        g.width = c.width;
        g.height = c.height;
        g.regularRegular = c.regular;
        g.isTabletWindow = c.tablet;
        EXPECT_DOUBLE_EQ(g.panelHeight(), c.panel) << c.name;
    }
}

TEST(VideoEditorGeometry, StackedRowsSitOverPanelAndStrip) {
    for (double strip : {0.0, 56.0}) {
        const auto f = phone(strip).frames(0);
        EXPECT_DOUBLE_EQ(844 - f.controls.bottom(), 340 + strip);
        EXPECT_DOUBLE_EQ(f.controls.height(), 100);
        EXPECT_DOUBLE_EQ(f.panel.top(), 844 - 340);
        EXPECT_DOUBLE_EQ(f.strip.bottom(), f.panel.top());
        EXPECT_DOUBLE_EQ(f.strip.height(), strip);
        EXPECT_DOUBLE_EQ(f.scroll.bottom(), f.controls.top()) << "the picture ends above the controls";
    }
}

TEST(VideoEditorGeometry, HalfwayToFullscreen) {
    const auto g = phone(56);
    const auto f = g.frames(0.5);
    EXPECT_EQ(f.panelOffset, QPointF(0, (340 + 56) / 2.0));
    EXPECT_EQ(f.controlsOffset, f.panelOffset);
    EXPECT_DOUBLE_EQ(f.panelAlpha, 0.5);
    EXPECT_DOUBLE_EQ(f.historyAlpha, 0.5);
    EXPECT_FALSE(f.historyTakesTouches);
    EXPECT_DOUBLE_EQ(f.controlsAlpha, 0.85);
    // Half of the way to a full-height video.
    EXPECT_DOUBLE_EQ(f.scroll.bottom(), 844 - (340 + 56 + 100) / 2.0);
    const auto row = VideoEditorGeometry::controlsRow({390, 100}, 0.5, false, false, {88, 40}, {60, 14});
    EXPECT_EQ(row.playBackground.size(), QSizeF(50, 50));
    EXPECT_EQ(row.playButton.size(), QSizeF(40, 40));
    EXPECT_DOUBLE_EQ(row.backgroundCornerRadius, 25);
    EXPECT_EQ(row.savePresetBackground.size(), QSizeF(50, 50));
}

TEST(VideoEditorGeometry, SplitPanelColumnAndVideoTrailingEdge) {
    VideoEditorGeometry g;
    g.width = 1180;
    g.height = 820;
    g.regularRegular = true;
    g.isTabletWindow = true;
    ASSERT_TRUE(g.isSplit());
    const auto normal = g.frames(0);
    EXPECT_DOUBLE_EQ(normal.panel.width(), 340);
    EXPECT_DOUBLE_EQ(normal.panel.right(), 1180);
    EXPECT_DOUBLE_EQ(normal.scroll.right(), 1180 - 340);
    EXPECT_DOUBLE_EQ(normal.controls.right(), 1180 - 340);
    const auto full = g.frames(1);
    EXPECT_DOUBLE_EQ(full.scroll.right(), 1180);
    EXPECT_EQ(full.panelOffset, QPointF(340, 0));
}

TEST(VideoEditorGeometry, RegularWindowCentresTheFittedVideo) {
    VideoEditorGeometry g;
    g.width = 820;
    g.height = 1180;
    g.regularRegular = true;
    g.isTabletWindow = true;
    // Without a video the picture takes everything above the panel and the controls.
    EXPECT_EQ(g.regularVideoInsets(), (VideoEditorGeometry::Insets{0, 470}));
    g.videoSize = QSizeF(1920, 1080);
    const auto insets = g.regularVideoInsets();
    const double h = 820 * 1080.0 / 1920;
    EXPECT_DOUBLE_EQ(insets.top + h + insets.bottom, 1180);
    EXPECT_DOUBLE_EQ(insets.top, (1180 - 470) / 2.0 - h / 2);
    const auto full = g.fullscreenVideoInsets();
    EXPECT_DOUBLE_EQ(full.top, 1180 / 2.0 - h / 2);
}

// Whatever the clip's shape and the window's arrangement, the fitted picture
// lies above the controls row (the scrubber or the trim band, the play button).
TEST(VideoEditorGeometry, ThePictureEndsAboveTheControlsRow) {
    struct Window {
        const char* name;
        double width, height;
        bool regular, sideBar;
    };
    const Window windows[] = {
        {"desktop split with side bar", 1280, 800, true, true},
        {"split", 1180, 820, true, false},
        {"regular stacked", 820, 1180, true, false},
        {"narrow", 390, 844, false, false},
    };
    for (const Window& w : windows)
        for (const QSizeF video : {QSizeF(1080, 1920), QSizeF(1080, 1080), QSizeF(1920, 1080)})
            for (const bool trimming : {false, true}) {
                SCOPED_TRACE(::testing::Message() << w.name << ", " << video.width() << "x" << video.height()
                                                  << (trimming ? ", trimming" : ""));
                VideoEditorGeometry g;
                g.width = w.width;
                g.height = w.height;
                g.regularRegular = w.regular;
                g.isTabletWindow = true;
                g.isTrimming = trimming;
                if (w.sideBar) g.editorInsets = QMarginsF(12, 0, 12, 30);
                g.videoSize = video;
                const auto f = g.frames(0);
                EXPECT_LE(f.scroll.bottom(), f.controls.top() + 1e-9);
                const QSizeF picture = fittedVideoSize(video, f.scroll.size());
                EXPECT_GT(picture.height(), 100);
            }
}

TEST(VideoEditorGeometry, VideoFitAndCentring) {
    EXPECT_EQ(fittedVideoSize({1920, 1080}, {400, 400}), QSizeF(400, 225));
    EXPECT_EQ(fittedVideoSize({1080, 1920}, {400, 400}), QSizeF(225, 400));
    EXPECT_EQ(fittedVideoSize({0, 1080}, {400, 400}), QSizeF());
    EXPECT_EQ(centringInsets({400, 225}, {400, 400}), QMarginsF(0, 87.5, 0, 87.5));
    EXPECT_EQ(centringInsets({800, 450}, {400, 400}), QMarginsF());
}

TrimRange range(double start, double end) { return {MediaTime::make(start * 600, 600), MediaTime::make(end * 600, 600)}; }

TEST(VideoEditorControls, TimeDisplayCountsWithinTheKeptRange) {
    struct Case {
        double position, duration;
        std::optional<TrimRange> trim;
        double shown, total;
        const char* text;
    };
    const Case cases[] = {
        {12.2, 75, std::nullopt, 12.2, 75, "00:13/01:15"},
        {-1, -5, std::nullopt, 0, 0, "00:00/00:00"},
        {4, 10, range(3, 8), 1, 5, "00:01/00:05"},
        {9.5, 10, range(3, 8), 5, 5, "00:05/00:05"},
        {1, 10, range(3, 8), 0, 5, "00:00/00:05"},
    };
    for (const auto& c : cases) {
        const auto d = VideoTimeDisplay::make(c.position, c.duration, c.trim);
        EXPECT_DOUBLE_EQ(d.shown, c.shown) << c.text;
        EXPECT_DOUBLE_EQ(d.total, c.total) << c.text;
        EXPECT_EQ(d.text, c.text);
    }
    EXPECT_DOUBLE_EQ(seekTarget(12.5, std::nullopt), 12.5);
    EXPECT_DOUBLE_EQ(seekTarget(12.5, range(3, 20)), 15.5);
}

TEST(VideoEditorControls, FullscreenDragRelease) {
    struct Case {
        const char* name;
        double base, travel, velocity;
        bool fullscreen;
    };
    // The drag spans 400 points.
    const Case cases[] = {
        {"fast flick down after a short drag", 0, 20, 900, true},
        {"fast flick up", 1, -20, -900, false},
        {"slow release past the midpoint", 0, 220, 100, true},
        {"slow release before it", 0, 150, 100, false},
        {"slow release above the start", 0, -80, -300, false},
        {"slow release in fullscreen, barely moved", 1, -50, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FullscreenDrag::targetsFullscreen(c.base, c.travel, 400, c.velocity), c.fullscreen) << c.name;
}

} // namespace
} // namespace tw
