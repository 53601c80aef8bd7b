#include "ScreenHarness.h"

#include "Features/TabBar/ProjectsTab/ExportOptions/View/ProExportOptionsView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/BlurCenterOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropZoomTransition.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/MaskYieldingControlsView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/PlayerSliderView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/MaskOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ViewAlpha.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ZoomingScrollView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/StabilizationScanView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/VideoPlayerView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetPromptViewController.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetViewController.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/HistoryControlsView.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchEditorSwitcher.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchReelView.h"
#include "ClipFactory.h"
#include "Platform/Media/MediaPixelOrientation.h"

#include <QLabel>
#include <QPointer>
#include <QVariantAnimation>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <stdexcept>
#include <thread>

namespace tw::test {
namespace {

TrimRange range(double start, double end) { return {MediaTime::make(start * 600, 600), MediaTime::make(end * 600, 600)}; }

TEST(VideoFilterViewController, StartsTheEditorAndBuildsItsControls) {
    for (const bool glass : {true, false}) {
        ScreenHarness h;
        VideoFilterViewController::Options options;
        options.traits = glass ? PlatformTraits::desktop() : PlatformTraits::classicPhone();
        h.open(options);
        auto& s = *h.screen;
        // The panel host starts the panel; the screen starts the editor last.
        EXPECT_EQ(h.takeSent(), (Names{"panel.onAppear", "onAppear"}));
        // The newer look carries the buttons on their glass plates and leaves
        // back and save to the navigation bar.
        EXPECT_EQ(s.playPauseButton()->parentWidget(), glass ? s.playButtonBackground() : s.controlsContainerView());
        EXPECT_EQ(s.fullscreenButton()->parentWidget(),
                  glass ? s.fullscreenButtonBackground() : s.controlsContainerView());
        EXPECT_EQ(s.backButton() != nullptr, !glass);
        EXPECT_EQ(s.saveButton() != nullptr, !glass);
        EXPECT_EQ(s.stripHeight(), 0);
        EXPECT_EQ(s.playButtonImage(), "Play");
        EXPECT_EQ(s.fullscreenButtonImage(), "Face Scan Square");
        EXPECT_TRUE(s.trimBand()->isHidden());
        EXPECT_TRUE(s.stabilizationScanView()->isHidden());
        // Stacked phone layout: the controls row sits on the 340-point panel.
        EXPECT_EQ(s.controlsContainerView()->geometry(), QRect(0, 844 - 340 - 100, 390, 100));
        EXPECT_EQ(s.panelViewController()->geometry(), QRect(0, 844 - 340, 390, 340));
        if (!glass) {
            QTest::mouseClick(s.backButton(), Qt::LeftButton);
            QTest::mouseClick(s.saveButton(), Qt::LeftButton);
            h.settle();
            EXPECT_EQ(h.takeSent(), (Names{"popToBack", "saveButtonTapped"}));
            EXPECT_EQ(*h.impacts, 0);
        }
    }
}

TEST(VideoFilterViewController, ControlsSendTheirActions) {
    ScreenHarness h;
    h.open();
    auto& s = *h.screen;
    h.takeSent();
    QTest::mouseClick(s.playPauseButton(), Qt::LeftButton);
    QTest::mouseClick(s.fullscreenButton(), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.takeSent(), (Names{"playButtonTapped", "fullScreenButtonTapped"}));
    EXPECT_EQ(*h.impacts, 2);

    // The slider's value counts from the start of the kept range.
    s.playerSlider()->onValueChanged(12.5);
    h.settle();
    ASSERT_TRUE(h.last<va::seekVideo>());
    EXPECT_DOUBLE_EQ(h.last<va::seekVideo>()->to, 12.5);
    h.setPanel(Panel::trimKey, range(3, 20));
    s.playerSlider()->onValueChanged(12.5);
    h.settle();
    EXPECT_DOUBLE_EQ(h.last<va::seekVideo>()->to, 15.5);
    h.takeSent();

    QTest::mousePress(s.longPressOverlay(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(s.longPressOverlay(), Qt::LeftButton, {}, QPoint(5, 5));
    h.settle();
    const auto names = h.takeSent();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "updateImageToPresent");
    EXPECT_EQ(names[1], "updateImageToPresent");
}

TEST(VideoFilterViewController, MirrorsPlaybackAndTime) {
    ScreenHarness h;
    h.open();
    auto& s = *h.screen;
    h.set(Video::shouldPlayKey, true);
    EXPECT_EQ(s.playButtonImage(), "Pause");
    h.set(Video::videoDurationKey, 10.0);
    h.set(Video::videoPositionKey, 4.2);
    EXPECT_EQ(s.timeLabel()->text(), "00:05/00:10");
    EXPECT_DOUBLE_EQ(s.playerSlider()->value(), 4.2);
    EXPECT_DOUBLE_EQ(s.playerSlider()->maxValue, 10);
    h.setPanel(Panel::trimKey, range(3, 8));
    EXPECT_EQ(s.timeLabel()->text(), "00:02/00:05");
    h.set(Video::videoPositionKey, 9.0);
    EXPECT_EQ(s.timeLabel()->text(), "00:05/00:05");
}

TEST(VideoFilterViewController, SavePresetControlFollowsEditsAndSideBar) {
    for (const bool sideBar : {false, true}) {
        ScreenHarness h;
        VideoFilterViewController::Options options;
        options.verticalBarEdge = sideBar;
        h.open(options);
        auto& s = *h.screen;
        EXPECT_TRUE(s.savePresetButton()->isHidden());
        EditCollection exposure;
        exposure.option = EditOption::exposure;
        exposure.intensity = 0.4;
        h.setPanel(Panel::editCollectionKey, std::vector<EditCollection>{exposure});
        EXPECT_EQ(s.savePresetButton()->isHidden(), sideBar);
        EXPECT_EQ(s.savePresetButtonBackground()->isHidden(), sideBar);
        EXPECT_EQ(s.historyControlsView()->isShownInSideBar(), sideBar);
        if (sideBar) {
            EXPECT_TRUE(s.historyControlsView()->isHidden());
            EXPECT_TRUE(s.historyControlsView()->testAttribute(Qt::WA_TransparentForMouseEvents));
        } else {
            QTest::mouseClick(s.savePresetButton(), Qt::LeftButton);
            h.settle();
            EXPECT_EQ(h.takeSent().back(), "panel.savePresetButtonTapped");
        }
    }
}

TEST(VideoFilterViewController, TrimModeSwapsSliderForBand) {
    ScreenHarness h;
    h.open();
    auto& s = *h.screen;
    h.setPanel(Panel::isTrimmingKey, true);
    EXPECT_EQ(s.controlsContainerView()->height(), 126);
    EXPECT_EQ(s.playerSlider()->height(), 44);
    EXPECT_FALSE(s.trimBand()->isHidden());
    EXPECT_TRUE(s.playerSlider()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(s.fullscreenButtonImage(), "checkmark");
    h.advance(0.3);
    EXPECT_DOUBLE_EQ(viewAlpha(s.trimBand()), 1);
    EXPECT_DOUBLE_EQ(viewAlpha(s.playerSlider()), 0);

    // While trimming the checkmark ends trimming instead of entering fullscreen.
    h.takeSent();
    QTest::mouseClick(s.fullscreenButton(), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.takeSent(), Names{"panel.exitTrim"});

    // Trimming off and on again before the fade ends keeps the band.
    h.setPanel(Panel::isTrimmingKey, false);
    h.advance(0.1);
    h.setPanel(Panel::isTrimmingKey, true);
    h.advance(0.3);
    EXPECT_FALSE(s.trimBand()->isHidden());
    h.setPanel(Panel::isTrimmingKey, false);
    EXPECT_EQ(s.controlsContainerView()->height(), 100);
    EXPECT_EQ(s.fullscreenButtonImage(), "Face Scan Square");
    h.advance(0.3);
    EXPECT_TRUE(s.trimBand()->isHidden());
    EXPECT_FALSE(s.playerSlider()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(VideoFilterViewController, LoadingCoversOnlyAnAutoplayingClip) {
    for (const bool autoplays : {true, false}) {
        ScreenHarness h;
        h.open();
        auto& s = *h.screen;
        h.set(Video::autoplaysKey, autoplays);
        h.set(Video::isLoadingKey, false);
        h.set(Video::isLoadingKey, true);
        EXPECT_EQ(s.loadingContainerView()->isHidden(), !autoplays);
        EXPECT_TRUE(s.controlsContainerView()->testAttribute(Qt::WA_TransparentForMouseEvents));
        h.set(Video::isLoadingKey, false);
        EXPECT_TRUE(s.loadingContainerView()->isHidden());
        EXPECT_FALSE(s.controlsContainerView()->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
}

TEST(VideoFilterViewController, StabilisationScanFadesWithTheAnalysis) {
    ScreenHarness h;
    h.open();
    auto& scan = *h.screen->stabilizationScanView();
    h.setPanel(Panel::isStabilizingKey, true);
    EXPECT_TRUE(scan.isHidden()) << "no progress yet";
    h.setPanel(Panel::stabilizationProgressKey, 0.1);
    EXPECT_FALSE(scan.isHidden());
    h.advance(0.4);
    EXPECT_DOUBLE_EQ(scan.opacity(), 1);
    h.setPanel(Panel::isStabilizingKey, false);
    h.advance(1.0);
    EXPECT_DOUBLE_EQ(scan.opacity(), 0);
    EXPECT_TRUE(scan.isHidden());
    EXPECT_FALSE(scan.isScanning());
}

TEST(VideoFilterViewController, FullscreenFollowsTheStoreAndTheDrag) {
    ScreenHarness h;
    h.open();
    auto& s = *h.screen;
    h.set(Video::isPlayerFullScreenKey, true);
    h.advance(0.35);
    EXPECT_DOUBLE_EQ(s.appliedFullscreenProgress(), 1);
    EXPECT_EQ(s.fullscreenButtonImage(), "Minimize");
    EXPECT_DOUBLE_EQ(viewAlpha(s.panelViewController()), 0);
    h.set(Video::isPlayerFullScreenKey, false);
    h.advance(0.35);
    EXPECT_DOUBLE_EQ(s.appliedFullscreenProgress(), 0);
    h.takeSent();

    using Phase = VideoFilterViewController::PanPhase;
    // A slow drag down short of the midpoint follows the finger, then settles back.
    s.handleControlsPan(Phase::began, 0, 0);
    s.handleControlsPan(Phase::changed, 100, 50);
    EXPECT_DOUBLE_EQ(s.appliedFullscreenProgress(), 100.0 / 340);
    s.handleControlsPan(Phase::ended, 100, 50);
    h.advance(0.35);
    EXPECT_DOUBLE_EQ(s.appliedFullscreenProgress(), 0);
    EXPECT_TRUE(h.takeSent().empty());
    // A fast flick after a short drag switches.
    s.handleControlsPan(Phase::began, 0, 0);
    s.handleControlsPan(Phase::ended, 20, 900);
    h.settle();
    EXPECT_EQ(h.takeSent(), Names{"fullScreenButtonTapped"});
    // No fullscreen drag while trimming.
    h.setPanel(Panel::isTrimmingKey, true);
    h.takeSent();
    s.handleControlsPan(Phase::began, 0, 0);
    s.handleControlsPan(Phase::ended, 20, 900);
    h.settle();
    EXPECT_TRUE(h.takeSent().empty());
}

// On zoomed content the first movement decides: the content pans, unless the
// drag goes down from its top edge, which is the fullscreen drag.
TEST(VideoFilterViewController, OnZoomedContentADragPansUnlessItGoesDownFromTheTopEdge) {
    ScreenHarness h;
    h.open();
    auto& s = *h.screen;
    s.applyVideoSize({64, 48});
    h.settle();
    auto* scroll = s.scrollView();
    const QPoint centre = scroll->rect().center();
    const auto dragFromCentre = [&](QPoint by) {
        QTest::mousePress(scroll, Qt::LeftButton, {}, centre);
        for (int i = 1; i <= 4; ++i) {
            const QPoint at = centre + by * i / 4;
            QMouseEvent move(QEvent::MouseMove, at, scroll->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(scroll, &move);
        }
    };
    scroll->setZoomScale(2);
    h.settle();
    for (const QPoint by : {QPoint(0, 60), QPoint(60, 0)}) {
        const QPointF offset = scroll->contentOffset();
        dragFromCentre(by);
        EXPECT_DOUBLE_EQ(s.appliedFullscreenProgress(), 0);
        EXPECT_NE(scroll->contentOffset(), offset) << "the content did not pan";
        QTest::mouseRelease(scroll, Qt::LeftButton, {}, centre + by);
    }
    scroll->setContentOffset({scroll->contentOffset().x(), -scroll->contentInset().top()});
    dragFromCentre(QPoint(0, 60));
    EXPECT_GT(s.appliedFullscreenProgress(), 0) << "the drag did not start the fullscreen drag";
    QTest::mouseRelease(scroll, Qt::LeftButton, {}, centre + QPoint(0, 60));
    h.advance(0.35);
}

TEST(VideoFilterViewController, OverlaysTakeTheTouchPathsTheyNeed) {
    ScreenHarness h;
    h.open();
    auto& s = *h.screen;
    s.applyVideoSize({64, 48});
    h.settle();
    Mask shape(MaskShape::radial);
    Mask brush = Mask::newBrush();
    h.setPanel(Panel::masksKey, std::vector<Mask>{shape, brush});
    h.setPanel(Panel::activeMaskIDKey, std::optional<UUID>(shape.id));
    auto& mask = *s.maskOverlayView();
    EXPECT_FALSE(mask.isHidden());
    ASSERT_TRUE(mask.controller);
    EXPECT_EQ(mask.activeMask->id, shape.id);
    EXPECT_TRUE(s.controlsContainerView()->yieldsToMask());
    EXPECT_FALSE(s.scrollView()->pinchEnabled);
    EXPECT_FALSE(s.scrollView()->panEnabled);
    h.takeSent();
    QTest::mousePress(s.longPressOverlay(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(s.longPressOverlay(), Qt::LeftButton, {}, QPoint(5, 5));
    h.settle();
    EXPECT_TRUE(h.takeSent().empty()) << "no press-and-hold over an active mask";
    // Double-click zoom stays on with a mask, through the mask overlay over the
    // picture too; it goes off while cropping.
    QTest::mouseDClick(&mask, Qt::LeftButton, {}, s.scrollView()->geometry().center());
    EXPECT_GT(s.scrollView()->zoomScale(), 1);
    QTest::mouseDClick(s.scrollView(), Qt::LeftButton, {}, s.scrollView()->rect().center());
    EXPECT_DOUBLE_EQ(s.scrollView()->zoomScale(), 1);

    // A shape mask being dragged keeps the geometry the gesture made.
    const Size2D view = mask.controller->viewSize;
    EXPECT_GT(view.width, 0);
    EXPECT_EQ(mask.controller->beginGesture({Point2D{view.width / 2, view.height / 2}}), MaskHandle::body);
    const MaskGeometry dragged = mask.controller->geometry;
    auto moved = shape;
    auto geometry = *shape.geometry();
    geometry.centre[0] += 0.2f;
    moved.setGeometry(geometry);
    h.setPanel(Panel::masksKey, std::vector<Mask>{moved, brush});
    EXPECT_EQ(mask.controller->geometry, dragged);

    // A brush mask under shaping paints, with no gesture controller.
    h.setPanel(Panel::activeMaskIDKey, std::optional<UUID>(brush.id));
    h.setPanel(Panel::isMaskShapingSelectedKey, true);
    EXPECT_FALSE(mask.controller);
    EXPECT_TRUE(mask.isPainting);
    h.setPanel(Panel::brushSizeKey, 100.0);
    EXPECT_FLOAT_EQ(mask.brushWidth, 0.3f);

    h.setPanel(Panel::activeMaskIDKey, std::optional<UUID>());
    EXPECT_TRUE(mask.isHidden());
    EXPECT_TRUE(s.scrollView()->pinchEnabled);
    h.setPanel(Panel::isCroppingKey, true);
    EXPECT_FALSE(s.scrollView()->pinchEnabled);
    const double cropZoom = s.scrollView()->zoomScale();
    QTest::mouseDClick(s.scrollView(), Qt::LeftButton, {}, s.scrollView()->rect().center());
    EXPECT_DOUBLE_EQ(s.scrollView()->zoomScale(), cropZoom) << "no double-click zoom while cropping";
    h.setPanel(Panel::mediaSizeKey, Size2D{64, 48});
    EXPECT_FALSE(s.cropOverlayView()->isHidden());
    EXPECT_TRUE(s.cropOverlayView()->isActive);
}

TEST(VideoFilterViewController, MaskOverlayEditsReachTheStore) {
    ScreenHarness h;
    h.open();
    auto& s = *h.screen;
    h.set(Video::isLoadingKey, false);
    s.applyVideoSize({64, 48});
    h.settle();
    Mask shape(MaskShape::radial);
    Mask brush = Mask::newBrush();
    h.setPanel(Panel::masksKey, std::vector<Mask>{shape, brush});
    h.setPanel(Panel::activeMaskIDKey, std::optional<UUID>(shape.id));
    auto& mask = *s.maskOverlayView();
    // The overlay lies over the player's picture, the slider's track kept clear.
    const QRectF player(s.playerView()->mapTo(&s, QPoint()), QSizeF(s.playerView()->size()));
    EXPECT_EQ(mask.mediaRect, player);
    ASSERT_EQ(mask.occludedRects.size(), 1u);
    EXPECT_LT(mask.occludedRects.front().top(), mask.height());
    h.takeSent();

    // Dragging the shape's body moves it through the store.
    const QPointF centre = mask.mediaRect.center();
    mask.touchesBegan({{1, centre}});
    mask.touchesMoved({{1, centre + QPointF(10, 4)}});
    mask.touchesEnded({{1, centre + QPointF(10, 4)}});
    h.settle();
    const auto lastPanel = [&]() -> const PanelReducerAction& {
        for (auto it = h.sent->rbegin(); it != h.sent->rend(); ++it)
            if (const auto* panel = tw::get_if<va::panel>(&*it);
                panel && !tw::holds_alternative<pa::sliderFilterIntensityChanged>(panel->action))
                return panel->action;
        throw std::logic_error("no panel edit sent");
    };
    const auto* moved = tw::get_if<pa::maskGeometryChanged>(&lastPanel());
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->id, shape.id);
    EXPECT_GT(moved->geometry.centre[0], shape.geometry()->centre[0]);
    EXPECT_EQ(h.takeSent(), (Names{"panel.sliderFilterIntensityChanged", "panel.maskGeometryChanged",
                                   "panel.maskGeometryChanged", "panel.sliderFilterIntensityChanged"}));

    // A brush stroke arrives in picture fractions with the picture's aspect.
    h.setPanel(Panel::activeMaskIDKey, std::optional<UUID>(brush.id));
    h.setPanel(Panel::isMaskShapingSelectedKey, true);
    h.takeSent();
    mask.touchesBegan({{2, mask.mediaRect.topLeft()}});
    mask.touchesMoved({{2, mask.mediaRect.center()}});
    mask.touchesEnded({{2, mask.mediaRect.center()}});
    h.settle();
    const auto* stroke = tw::get_if<pa::addBrushStroke>(&lastPanel());
    ASSERT_NE(stroke, nullptr);
    ASSERT_EQ(stroke->uvPoints.size(), 2u);
    EXPECT_FLOAT_EQ(stroke->uvPoints[0][0], 0);
    EXPECT_FLOAT_EQ(stroke->uvPoints[1][1], 0.5f);
    EXPECT_FLOAT_EQ(stroke->aspect, float(mask.mediaRect.width() / mask.mediaRect.height()));
    EXPECT_EQ(h.takeSent(), (Names{"panel.sliderFilterIntensityChanged", "panel.addBrushStroke",
                                   "panel.sliderFilterIntensityChanged"}));
}

TEST(VideoFilterViewController, CropToolFitsTheWholeFrameAndTracksOverlays) {
    ScreenHarness h;
    h.open();
    auto& s = *h.screen;
    h.set(Video::isLoadingKey, false);
    s.applyVideoSize({64, 48});
    h.settle();
    // Tracking without a mask or the crop tool only counts the request.
    s.beginMaskOverlayTracking();
    EXPECT_EQ(s.maskOverlayTrackingRequests(), 1);
    EXPECT_FALSE(s.isTrackingMaskOverlay());
    s.endMaskOverlayTracking();
    s.endMaskOverlayTracking();
    EXPECT_EQ(s.maskOverlayTrackingRequests(), 0);

    h.setPanel(Panel::isCroppingKey, true);
    EXPECT_TRUE(s.isCropZoomed());
    // The zoom-out animates over a quarter second, the overlays following each frame.
    EXPECT_TRUE(s.isTrackingMaskOverlay());
    EXPECT_DOUBLE_EQ(s.scrollView()->zoomScale(), 1);
    h.advance(0.1);
    EXPECT_LT(s.scrollView()->zoomScale(), 1);
    h.advance(0.2);
    EXPECT_FALSE(s.isTrackingMaskOverlay());
    EXPECT_EQ(s.maskOverlayTrackingRequests(), 0);
    // The fit area lies 30 points below the top, 22 above the slider and 24
    // in from the sides: 342 x 360 for a 390 x 292.5 picture.
    const auto area = s.videoFitArea();
    ASSERT_TRUE(area);
    EXPECT_EQ(*area, QRectF(24, 30, 342, 360));
    EXPECT_NEAR(s.scrollView()->zoomScale(), 342 / 390.0, 1e-9);
    s.beginMaskOverlayTracking();
    EXPECT_TRUE(s.isTrackingMaskOverlay());
    h.advance(0.05);
    s.endMaskOverlayTracking();
    EXPECT_FALSE(s.isTrackingMaskOverlay());

    h.setPanel(Panel::isCroppingKey, false);
    EXPECT_FALSE(s.isCropZoomed());
    h.advance(0.3);
    EXPECT_DOUBLE_EQ(s.scrollView()->zoomScale(), 1);
}

// A screen showing a 64 x 48 clip whose crop tool may open.
void openCropScreen(ScreenHarness& h) {
    h.open();
    h.set(Video::isLoadingKey, false);
    h.screen->applyVideoSize({64, 48});
    h.setPanel(Panel::mediaSizeKey, Size2D{64, 48});
}

CropState cropOf(Rect2D rect, int quarterTurns = 0) {
    CropState crop = CropState::identity();
    crop.rect = rect;
    crop.quarterTurns = quarterTurns;
    return crop;
}

// Lets the transition's zoom begin and run to its end.
void finishFlight(CropZoomTransition& transition) {
    transition.tick(1);
    transition.tick(1.001);
    ASSERT_NE(transition.zoomAnimation(), nullptr);
    transition.zoomAnimation()->setCurrentTime(transition.zoomAnimation()->duration());
}

TEST(VideoFilterViewController, ACropChangeFreezesThePictureUntilTheRenderHasItsShape) {
    ScreenHarness h;
    openCropScreen(h);
    auto& s = *h.screen;
    ASSERT_EQ(s.cropFreezeView(), nullptr);
    // Flips alone change nothing the player shows.
    CropState flipped = CropState::identity();
    flipped.flipH = true;
    h.setPanel(Panel::cropKey, flipped);
    EXPECT_EQ(s.cropFreezeView(), nullptr);

    // A narrower crop: the old picture stands in until the player reports the new shape.
    const CropState narrow = cropOf({0, 0, 0.5, 1});
    h.setPanel(Panel::cropKey, narrow);
    QPointer<QWidget> frozen = s.cropFreezeView();
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->geometry(), s.scrollView()->geometry());
    EXPECT_EQ(s.cropZoomTransition(), nullptr);
    h.setPanel(Panel::renderedCropKey, narrow);
    EXPECT_EQ(s.cropFreezeView(), frozen) << "the item still has the old size";
    s.applyVideoSize({32, 48});
    h.settle();
    EXPECT_EQ(s.cropFreezeView(), nullptr);
    ASSERT_TRUE(frozen);
    h.advance(0.25);
    EXPECT_FALSE(frozen) << "faded out and gone";

    // A render that never comes is cut off after 1.2 s.
    h.setPanel(Panel::cropKey, cropOf({0.1, 0, 0.5, 1}));
    frozen = s.cropFreezeView();
    ASSERT_NE(frozen, nullptr);
    h.advance(1.19);
    EXPECT_EQ(s.cropFreezeView(), frozen);
    h.advance(0.02);
    EXPECT_NE(s.cropFreezeView(), frozen);
}

TEST(VideoFilterViewController, AQuarterTurnFliesThePictureIntoPlaceAndEndsAfterTheFlight) {
    // One more quarter turn turns the picture to the left, one fewer to the right.
    for (const auto& [turns, leftwards] : {std::pair{1, true}, std::pair{3, false}}) {
        SCOPED_TRACE(turns);
        ScreenHarness h;
        openCropScreen(h);
        auto& s = *h.screen;
        h.setPanel(Panel::isCroppingKey, true);
        h.advance(0.3);
        ASSERT_EQ(s.cropFreezeView(), nullptr);
        ASSERT_FALSE(s.cropOverlayView()->isHidden());
        const CropState turned = cropOf({0, 0, 1, 1}, turns);
        h.setPanel(Panel::cropKey, turned);
        CropZoomTransition* transition = s.cropZoomTransition();
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(s.cropFreezeView(), transition->view());
        EXPECT_TRUE(s.cropOverlayView()->isHidden());

        // The render and the item's new size arrive during the flight: the freeze waits for it.
        h.setPanel(Panel::renderedCropKey, turned);
        s.applyVideoSize({48, 64});
        h.advance(1.6);
        EXPECT_EQ(s.cropZoomTransition(), transition);
        QPointer<QWidget> stage = transition->view();
        finishFlight(*transition);
        const QTransform final = transition->zooming()->zoomTransform();
        EXPECT_NEAR(final.m11(), 0, 1e-9);
        EXPECT_EQ(final.m12() < 0, leftwards);
        h.settle();
        EXPECT_EQ(s.cropZoomTransition(), nullptr);
        EXPECT_EQ(s.cropFreezeView(), nullptr);
        // The new box fades in as the stage fades out.
        EXPECT_FALSE(s.cropOverlayView()->isHidden());
        EXPECT_DOUBLE_EQ(viewAlpha(s.cropOverlayView()), 0);
        h.advance(0.3);
        EXPECT_DOUBLE_EQ(viewAlpha(s.cropOverlayView()), 1);
        EXPECT_FALSE(stage);
    }
}

TEST(VideoFilterViewController, OpeningAndClosingTheCropToolFlyBetweenCropAndWholeFrame) {
    ScreenHarness h;
    openCropScreen(h);
    auto& s = *h.screen;
    const CropState cropped = cropOf({0.25, 0.25, 0.5, 0.5});
    h.setPanel(Panel::cropKey, cropped);
    h.setPanel(Panel::renderedCropKey, cropped);
    h.advance(0.3);
    ASSERT_EQ(s.cropFreezeView(), nullptr);

    // Opening: the cropped picture shrinks into its place within the whole frame.
    h.setPanel(Panel::isCroppingKey, true);
    CropZoomTransition* entering = s.cropZoomTransition();
    ASSERT_NE(entering, nullptr);
    finishFlight(*entering);
    const QTransform in = entering->zooming()->zoomTransform();
    EXPECT_LT(in.m11(), 1);
    EXPECT_NEAR(in.m12(), 0, 1e-9);
    // The whole frame's render arrives.
    h.setPanel(Panel::renderedCropKey, h.store->state().panelState().effectiveCrop());
    h.advance(0.3);
    EXPECT_EQ(s.cropFreezeView(), nullptr);
    ASSERT_FALSE(s.cropOverlayView()->isHidden());

    // Closing: the crop region grows to fill the new picture.
    h.setPanel(Panel::isCroppingKey, false);
    CropZoomTransition* leaving = s.cropZoomTransition();
    ASSERT_NE(leaving, nullptr);
    finishFlight(*leaving);
    EXPECT_GT(leaving->zooming()->zoomTransform().m11(), 1);
    h.setPanel(Panel::renderedCropKey, cropped);
    h.advance(0.3);
    EXPECT_EQ(s.cropFreezeView(), nullptr);
    EXPECT_TRUE(s.cropOverlayView()->isHidden());
}

TEST(VideoFilterViewController, ExportCardFollowsThePresentation) {
    ScreenHarness h;
    h.open();
    auto& s = *h.screen;
    EXPECT_EQ(s.exportCard(), nullptr);
    const ExportSizeRules everySize([](ProExportCodec, int, int, int) { return true; });
    h.set(Video::exportOptionsKey,
          Video::ExportOptions(ExportOptionState(ExportOptionInputs{.sizes = everySize}, h.defaults)));
    ASSERT_NE(s.exportCard(), nullptr);
    EXPECT_EQ(s.exportCard()->geometry(), s.rect());
    // A card the store closed goes without sending anything.
    h.takeSent();
    h.set(Video::exportOptionsKey, Video::ExportOptions());
    EXPECT_EQ(s.exportCard(), nullptr);
    EXPECT_TRUE(h.takeSent().empty());
}

TEST(VideoFilterViewController, BatchExportStillCoversThePlayerUntilItReloads) {
    ScreenHarness h;
    h.open();
    auto& s = *h.screen;
    const SharedImage still = std::make_shared<const PixelBuffer>(4, 3);
    h.set(Video::batchExportStillKey, still);
    QPointer<QWidget> cover = s.batchExportStillView();
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->parentWidget(), s.scrollView());
    // A second still does not replace the first.
    h.set(Video::batchExportStillKey, SharedImage(std::make_shared<const PixelBuffer>(4, 3)));
    EXPECT_EQ(s.batchExportStillView(), cover.data());
    // Withdrawn while the player still loads: it goes after 3 s all the same.
    h.set(Video::isLoadingKey, true);
    h.set(Video::batchExportStillKey, SharedImage());
    h.advance(2.9);
    EXPECT_EQ(s.batchExportStillView(), cover.data());
    h.advance(0.2);
    EXPECT_EQ(s.batchExportStillView(), nullptr);
    EXPECT_TRUE(cover) << "still fading";
    h.advance(0.5);
    EXPECT_FALSE(cover);

    // Withdrawn once loaded: it fades at once.
    h.set(Video::isLoadingKey, false);
    h.set(Video::batchExportStillKey, still);
    cover = s.batchExportStillView();
    h.set(Video::batchExportStillKey, SharedImage());
    EXPECT_EQ(s.batchExportStillView(), nullptr);
    h.advance(0.5);
    EXPECT_FALSE(cover);
}

TEST(VideoFilterViewController, TransientFlagsAreAcknowledged) {
    ScreenHarness h;
    h.open();
    h.takeSent();
    h.setPanel(Panel::showsLogConversionNoticeKey, true);
    h.setPanel(Panel::showsStabilizationTrimNoticeKey, true);
    h.setPanel(Panel::showPresetSavedToastKey, true);
    h.advance(0.6);
    const auto names = h.takeSent();
    for (const char* acknowledgement :
         {"panel.dismissPresetSavedToast", "panel.logConversionNoticeShown", "panel.stabilizationTrimNoticeShown"})
        EXPECT_NE(std::find(names.begin(), names.end(), acknowledgement), names.end()) << acknowledgement;
    // The recording store lowers nothing itself; do what the panel would.
    h.setPanel(Panel::showPresetSavedToastKey, false);
    h.setPanel(Panel::showsLogConversionNoticeKey, false);
    h.setPanel(Panel::showsStabilizationTrimNoticeKey, false);

    // The prompt's buttons answer the editor.
    h.set(Video::showsSavePresetPromptKey, true);
    SavePresetPromptViewController* prompt = nullptr;
    for (QWidget* child : h.screen->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<SavePresetPromptViewController*>(child)) prompt = found;
    ASSERT_TRUE(prompt);
    h.takeSent();
    prompt->saveTapped();
    h.advance(0.5);
    EXPECT_EQ(h.takeSent(), Names{"savePresetPromptAccepted"});
}

TEST(VideoFilterViewController, LeavingEndsTheSubscriptions) {
    ScreenHarness h;
    h.open();
    auto& s = *h.screen;
    h.takeSent();
    s.viewWillDisappear();
    h.settle();
    EXPECT_EQ(h.takeSent(), Names{"onDisappear"});
    h.set(Video::shouldPlayKey, true);
    EXPECT_EQ(s.playButtonImage(), "Play");
}

TEST(VideoFilterViewController, ABatchSwitchRunsUnderTheComingClipsCover) {
    ScreenHarness h;
    h.open();
    auto& s = *h.screen;
    BatchSession session;
    session.itemNoun = "clip";
    for (int i = 0; i < 2; ++i) {
        ProjectData clip = videoProject();
        clip.id = UUID::random();
        clip.videoDuration = 7.0;
        clip.previewImage = std::make_shared<const PixelBuffer>(4, 3);
        session.projects.append(clip);
    }
    const UUID first = session.projects.elements()[0].id;
    const UUID second = session.projects.elements()[1].id;
    session.currentID = first;
    h.set(Video::batchSessionKey, session);
    h.set(Video::shouldPlayKey, true);
    h.set(Video::videoDurationKey, 10.0);
    h.set(Video::videoPositionKey, 3.0);
    BatchReelView* reel = s.batchSwitcher()->reel();
    EXPECT_EQ(s.batchStripView(), reel);
    ASSERT_TRUE(reel->strip());
    EXPECT_EQ(reel->strip()->clips.size(), 2u);
    h.takeSent();

    // The controls show the coming clip from its start and take no input meanwhile.
    reel->onClipTapped(second);
    h.settle();
    EXPECT_EQ(h.takeSent(), (Names{"batchClipTapped"}));
    ASSERT_NE(s.switchCoverView(), nullptr);
    EXPECT_EQ(s.playButtonImage(), "Play");
    EXPECT_EQ(s.timeLabel()->text(), "00:00/00:07");
    EXPECT_DOUBLE_EQ(s.playerSlider()->value(), 0);
    EXPECT_TRUE(s.controlsContainerView()->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Loading has ended but no frame of the new clip is drawn: the cover waits
    // for one, at most 4 s, then fades.
    h.set(Video::isLoadingKey, true);
    h.set(Video::isLoadingKey, false);
    EXPECT_FALSE(s.controlsContainerView()->testAttribute(Qt::WA_TransparentForMouseEvents));
    h.advance(2);
    ASSERT_NE(s.switchCoverView(), nullptr);
    EXPECT_DOUBLE_EQ(viewAlpha(s.switchCoverView()), 1);
    h.advance(2.1);
    h.advance(0.1);
    h.advance(0.2);
    EXPECT_EQ(s.switchCoverView(), nullptr);

    // A second switch while the first one's reveal is pending keeps its own cover.
    reel->onClipTapped(second);
    h.settle();
    h.set(Video::isLoadingKey, true);
    h.set(Video::isLoadingKey, false);
    h.advance(3.9);
    reel->onClipTapped(second);
    h.settle();
    QWidget* cover = s.switchCoverView();
    ASSERT_NE(cover, nullptr);
    h.advance(0.2);
    h.advance(0.2);
    h.advance(0.2);
    EXPECT_EQ(s.switchCoverView(), cover);
    EXPECT_DOUBLE_EQ(viewAlpha(cover), 1);

    // A switch the store could not make takes the cover away, gives the
    // controls back and says so.
    h.set(Video::batchSwitchFailuresKey, 1);
    EXPECT_EQ(s.switchCoverView(), nullptr);
    EXPECT_NE(s.batchSwitcher()->presentedAlert(), nullptr);
    EXPECT_EQ(reel->strip()->currentID, first);
    EXPECT_FALSE(s.controlsContainerView()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(s.playButtonImage(), "Pause");
    EXPECT_EQ(s.timeLabel()->text(), "00:03/00:10");
}

// ---- the picture ----

// The editor's players are the media layer's own, decoding for real; the
// display links stay the test's.
VideoPlayerEnvironment decodingPlayers(std::shared_ptr<MadeObjects> made) {
    VideoPlayerEnvironment environment = fakeEnvironment(std::move(made));
    environment.makePlayer = [](std::shared_ptr<PlayerItem> item) { return makeMediaVideoPlayer(std::move(item)); };
    return environment;
}

// A phone held upright: stored 64 x 48, shown 48 x 64 by a quarter turn clockwise.
const AffineTransform kPortrait{0, 1, -1, 0, 48, 0};

std::filesystem::path portraitClip() {
    static TemporaryDirectory folder{"tintwell-portrait-clip"};
    const auto path = folder.path() / "portrait.mp4";
    if (std::filesystem::exists(path)) return path;
    ClipSpec recipe;
    recipe.frameCount = 30;
    recipe.transform = kPortrait;
    if (!writeClip(path, recipe)) throw std::runtime_error("could not write the portrait clip");
    return path;
}

// Seeks the paused player exactly, as the editor's seeker does, and runs the
// player view's display tick once the frame it landed on is decoded.
void seekPausedAndTick(ScreenHarness& h, const MediaTime& time) {
    const auto player = h.store->state().filteredPlayer();
    std::promise<void> landed;
    player->seekExactly(time, [&landed](bool) { landed.set_value(); });
    landed.get_future().wait();
    ASSERT_TRUE(h.store->state().videoOutput->waitForPixelBuffer(player->currentTime(), std::chrono::seconds(10)));
    h.screen->playerView()->displayTick();
}

// The index the numbered test pattern shows in a picture, once it is turned back by `back`.
int shownIndex(const QImage& picture, const AffineTransform& back = {}) {
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    MediaPixelBuffer pixels = MediaPixelBuffer::make(MediaPixelFormat::bgra8, argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(pixels.row(0, y), argb.constScanLine(y), static_cast<std::size_t>(argb.width()) * 4);
    return readFrameIndex(orientedPixelBuffer(pixels, back));
}

TEST(VideoFilterViewController, APortraitClipShowsUprightAndFillsItsBox) {
    ScreenHarness h;
    h.clip = portraitClip();
    h.environment = decodingPlayers(h.made);
    h.open();
    auto& s = *h.screen;
    seekPausedAndTick(h, MediaTime::make(4, 30));
    EXPECT_EQ(s.playerView()->frame().size(), QSize(48, 64));
    EXPECT_EQ(s.knownVideoSize(), QSizeF(48, 64));
    // Turned back a quarter, the picture reads as the stored frame.
    EXPECT_EQ(shownIndex(s.playerView()->frame(), {0, -1, 1, 0, 0, 64}), 4);
    // The box has the picture's shape, and the picture covers it: the grab's
    // corners are the pattern's, not letterbox black.
    const QSize box = s.playerView()->size();
    ASSERT_GT(box.height(), 0);
    EXPECT_NEAR(box.width() / double(box.height()), 48.0 / 64, 0.02);
    const QImage grab = s.playerView()->grab().toImage();
    const QColor bottomLeft = grab.pixelColor(2, grab.height() - 3);
    EXPECT_GT(bottomLeft.green(), 60) << "the mid-grey background, not black bars";
    // The stored frame's top edge (its blocks, dark for frame 4's clear bits)
    // runs down the right-hand side.
    EXPECT_LT(grab.pixelColor(grab.width() - 3, 3).green(), 60);
}

// A layout step can leave the picture no room at all (the screen is laid out
// small before it is pushed): the picture's size is kept and fitted again as
// soon as there is room, not lost until the clip changes shape.
TEST(VideoFilterViewController, APictureSqueezedToNothingIsFittedAgainWhenThereIsRoom) {
    ScreenHarness h;
    h.clip = portraitClip();
    h.environment = decodingPlayers(h.made);
    h.open({}, QSize(100, 30));
    auto& s = *h.screen;
    seekPausedAndTick(h, MediaTime::make(4, 30));
    ASSERT_EQ(s.knownVideoSize(), QSizeF(48, 64));
    for (const QSize size : {QSize(390, 844), QSize(100, 30), QSize(390, 844)}) {
        s.resize(size);
        h.settle();
    }
    // Fitted to the area it has now, not to one it had before.
    const QSize box = s.playerView()->size();
    const QSize area = s.scrollView()->size();
    ASSERT_GT(box.height(), 0);
    EXPECT_NEAR(box.width() / double(box.height()), 48.0 / 64, 0.02);
    EXPECT_TRUE(std::abs(box.width() - area.width()) <= 1 || std::abs(box.height() - area.height()) <= 1)
        << box.width() << " x " << box.height() << " in " << area.width() << " x " << area.height();
}

TEST(VideoFilterViewController, ScrubbingWhilePausedShowsTheFrameUnderThePlayhead) {
    ScreenHarness h;
    h.environment = decodingPlayers(h.made);
    h.open();
    auto& s = *h.screen;
    seekPausedAndTick(h, MediaTime::zero);
    EXPECT_EQ(shownIndex(s.playerView()->frame()), 0);
    // The frame observer's link stays paused while paused: the picture comes
    // from the player view's own following of the item.
    ASSERT_FALSE(h.made->links.empty());
    EXPECT_TRUE(h.made->links.back()->isPaused());
    for (const int frame : {17, 9, 25}) {
        seekPausedAndTick(h, MediaTime::make(frame, 30));
        EXPECT_EQ(shownIndex(s.playerView()->frame()), frame);
    }
    // Leaving lets go of the item.
    s.viewWillDisappear();
    EXPECT_EQ(s.playerView()->followedOutput(), nullptr);
    EXPECT_TRUE(s.playerView()->frame().isNull());
}

TEST(VideoFilterViewController, LeavingFullscreenGivesTheInlinePictureItsOwnScale) {
    ScreenHarness h;
    h.open();
    auto& s = *h.screen;
    s.applyVideoSize({64, 48});
    h.settle();
    const QSize inlineSize = s.playerContainerView()->size();
    const QRect inlineFrame(s.playerContainerView()->mapTo(&s, QPoint()), inlineSize);
    ASSERT_EQ(inlineSize.width(), s.scrollView()->width()) << "a landscape picture spans the width";
    // The window's side bar goes in fullscreen, so the screen widens as the
    // switch starts and narrows again as it ends.
    for (int round = 0; round < 2; ++round) {
        h.set(Video::isPlayerFullScreenKey, true);
        s.resize(470, 844);
        h.advance(0.35);
        // Fullscreen fits the picture to the larger area.
        const QSize fullscreen = s.playerContainerView()->size();
        EXPECT_NEAR(fullscreen.width() / double(fullscreen.height()), 64.0 / 48, 0.02);
        h.set(Video::isPlayerFullScreenKey, false);
        s.resize(390, 844);
        h.advance(0.35);
        EXPECT_EQ(s.playerContainerView()->size(), inlineSize);
        EXPECT_EQ(QRect(s.playerContainerView()->mapTo(&s, QPoint()), s.playerContainerView()->size()), inlineFrame);
        EXPECT_DOUBLE_EQ(s.scrollView()->zoomScale(), 1);
    }
}

// Frames of the clip as the screen asks for them, one recorded request each.
class RecordingFrames final : public FilmstripFrameSource {
public:
    struct Request {
        MediaTime time, tolerance;
        MediaSize maxSize;
        bool composed;
    };
    std::shared_ptr<std::vector<Request>> requests = std::make_shared<std::vector<Request>>();

    std::expected<SharedImage, MediaError> frame(const MediaTime& time, const MediaTime& tolerance,
                                                 const MediaSize& maxSize,
                                                 const VideoComposition* composition) const override {
        requests->push_back({time, tolerance, maxSize, composition != nullptr});
        return std::make_shared<const PixelBuffer>(400, 300);
    }
};

TEST(VideoFilterViewController, ThePresetSheetsThumbnailIsTheFrameAtThePlayhead) {
    ScreenHarness h;
    auto frames = std::make_shared<RecordingFrames>();
    h.frames = [frames](std::shared_ptr<const Asset>) { return frames; };
    h.open();
    h.made->players.back()->setCurrentTime(MediaTime::make(7, 10));
    h.setPanel(Panel::showSavePresetSheetKey, true);
    h.settle();
    SavePresetViewController* sheet = nullptr;
    for (QWidget* child : h.screen->window()->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<SavePresetViewController*>(child)) sheet = found;
    ASSERT_TRUE(sheet);
    ASSERT_EQ(frames->requests->size(), 1u);
    const auto& asked = frames->requests->front();
    EXPECT_EQ(asked.time, MediaTime::make(7, 10));
    EXPECT_EQ(asked.tolerance, MediaTime::zero) << "the exact frame";
    ASSERT_TRUE(sheet->thumbnailImage);
    EXPECT_EQ(sheet->thumbnailImage->width, 200) << "its longer side brought to 200";
    EXPECT_EQ(sheet->thumbnailImage->height, 150);
}

// The thumbnail is made on a worker thread, which may finish after the user
// closed the sheet: the sheet is then gone and nothing touches it; while it is
// up, the frame reaches it on the GUI thread.
TEST(VideoFilterViewController, APresetThumbnailMadeLateNeverTouchesAClosedSheet) {
    for (const bool closedFirst : {true, false}) {
        SCOPED_TRACE(closedFirst ? "closed first" : "still up");
        ScreenHarness h;
        h.frames = [](std::shared_ptr<const Asset>) { return std::make_shared<RecordingFrames>(); };
        std::function<void()> pending;
        VideoFilterViewController::Options options;
        options.background = [&pending](std::function<void()> job) { pending = std::move(job); };
        h.open(options);
        h.setPanel(Panel::showSavePresetSheetKey, true);
        QPointer<SavePresetViewController> sheet;
        for (QWidget* child : h.screen->window()->findChildren<QWidget*>())
            if (auto* found = dynamic_cast<SavePresetViewController*>(child)) sheet = found;
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(pending);
        if (closedFirst) {
            delete sheet.data();
            ASSERT_TRUE(sheet.isNull());
        }
        std::thread worker(pending);
        worker.join();
        h.settle();
        if (closedFirst) {
            EXPECT_TRUE(sheet.isNull());
        } else {
            EXPECT_TRUE(sheet && sheet->thumbnailImage) << "the frame never reached the sheet";
        }
    }
}

TEST(VideoFilterViewController, WithoutAPlayerItemThePresetSheetHasNoThumbnail) {
    ScreenHarness h;
    auto frames = std::make_shared<RecordingFrames>();
    h.frames = [frames](std::shared_ptr<const Asset>) { return frames; };
    h.open();
    h.made->players.back()->replaceCurrentItem(nullptr);
    h.setPanel(Panel::showSavePresetSheetKey, true);
    h.settle();
    EXPECT_TRUE(frames->requests->empty());
}

} // namespace
} // namespace tw::test
