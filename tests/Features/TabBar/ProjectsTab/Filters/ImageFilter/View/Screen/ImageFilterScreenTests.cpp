/*
 * These tests drive the photo editor screen and its picture view through real widget events, a
 * hand-moved clock and a main executor that runs when told. The harness builds a store around a
 * recording reducer, opens the screen on it, and lets a test write state in and read the sent
 * actions out. Because that reducer applies nothing but bindings, a test plays the reducers' part
 * itself: it checks what the screen sent, then sets the state that would follow. State must be
 * written after the actions have been checked, since writing empties the record. The last tests
 * use the ungraded picture's view alone and compare the pixels it paints.
 */
#include "../../../../PanelView/Domain/State/PanelTestSupport.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/BlurCenterOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/EditorScrollView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/ImageFilterViewController.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/MaskOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/OriginalImageView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetPromptViewController.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/HistoryControlsView.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchEditorSwitcher.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchReelTile.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchReelView.h"
#include "PanelViewTesting.h"
#include "Platform/Architecture/CaseName.h"
#include "Platform/Architecture/ManualExecutor.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Rendering/LutLoader.h"
#include "UI/Core/ImageOrientation.h"
#include "UI/SizeGuardedImageView.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <string>
#include <vector>

namespace tw {
namespace {

namespace ia = image_action;
namespace A = PanelActions;
using State = ImageReducerState;
using Action = ImageReducerAction;
using Screen = ImageFilterViewController;
using Strings = std::vector<std::string>;

// A photo editor screen over a store whose reducer records every action and
// applies only bindings: the test sets the state the reducers would set and
// sees what the screen sends.
struct ScreenHarness {
    // Members are built in this order and destroyed in reverse. The folder must come before the
    // defaults, whose path is made from it, and it outlives them at the end.
    test::TemporaryDirectory folder{"tintwell-photo-editor-screen"};
    UserDefaults defaults{folder / "UserDefaults.json"};
    test::PanelTestLoader loader;
    test::KitClock clock;
    test::HapticsRecorder haptics;
    // The store runs on this executor, so work queued there waits until settle() runs it on the
    // test's own thread.
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    // Shared rather than plain, because the reducer's closure keeps its own reference to the same
    // list that the tests read and clear.
    std::shared_ptr<std::vector<Action>> sent = std::make_shared<std::vector<Action>>();
    // Empty until open(), which needs the photo count to build the first state. Declared before
    // the screen, so the screen is destroyed while the store it was built on still exists.
    std::optional<Store<State, Action>> store;
    std::unique_ptr<Screen> screen;

    ScreenHarness() { test::kitApplication(); }

    static Screen::Options options(PlatformTraits traits = PlatformTraits::desktop()) {
        Screen::Options o;
        o.traits = traits;
        // A plain look panel keeps the screen's tests off the preview renders.
        o.panel.standIns.filters = [](auto, QWidget* parent) {
            return PanelViewController::HostedPanel{new QWidget(parent), {}};
        };
        // Runs background work inline, so a render is finished by the time the call that asked for
        // it returns. A test that cares about the order in which jobs finish replaces this with a
        // queue of its own.
        o.background = [](std::function<void()> job) { job(); };
        return o;
    }

    State makeState(int photos = 1) {
        // The picture is 400 by 300, upright and at scale 1. Tests that set a media size repeat
        // these numbers so that the panel's idea of the photo agrees with the picture.
        State state(BitmapImage::make(PixelBuffer(400, 300), 1.0, ImageOrientation::up, false),
                    test::photoState(loader.loader()), defaults);
        // A single photo leaves the batch session unset, which is how the tests get an editor with
        // no strip and no export menu.
        if (photos > 1) {
            BatchSession session;
            for (int i = 0; i < photos; ++i) {
                ProjectData project = test::imageProject();
                // A fresh id for each project, so that clips in the strip can be told apart and a
                // tap can be matched to its clip.
                project.id = UUID::random();
                session.projects.append(project);
            }
            // The first project is the current one, which makes clips[1] a clip that a tap would
            // switch to.
            session.currentID = session.projects.elements().front().id;
            state.set(State::batchSessionKey, std::move(session));
        }
        return state;
    }

    // The order matters: the store exists before the screen is built on it, the size is set before
    // showing so the first layout already has it, and the record is cleared last so that tests do
    // not see what the appearance itself sent.
    void open(QSize size = {1200, 800}, Screen::Options o = options(), int photos = 1) {
        Reducer<State, Action> recording([sent = sent](State& s, const Action& a) {
            sent->push_back(a);
            // The action is recorded first and then, if it is a binding, written to the state.
            // Other actions change nothing and start no effect, so a sent showOriginalImage, for
            // example, does not swap the pictures until the test sets the flag.
            if (auto* binding = tw::get_if<BindingAction<State>>(&a)) binding->apply(s);
            return Effect<Action>::none();
        });
        store.emplace(makeState(photos), std::move(recording), StoreOptions{.executor = main});
        // Replaces the scheduler in whatever options were passed, so the screen's timers follow
        // the harness's clock in every test.
        o.scheduler = clock.scheduler;
        // Built inside withHaptics so that the taps the screen makes land in this harness's
        // recorder, where the save-preset test looks for them.
        screen = test::withHaptics(haptics, [&] { return std::make_unique<Screen>(*store, nullptr, o); });
        screen->resize(size);
        screen->show();
        settle();
        sent->clear();
    }

    // Takes turns between the main executor and the toolkit's queue, since work done in one can
    // add work to the other. It does not advance the clock, so timed behaviour such as a hold or a
    // fade needs clock.advance() from the test.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            main->runUntilIdle();
            test::KitClock::flush();
        }
    }

    template <class Key>
    void set(Key key, typename Key::Value value) {
        // Goes through the store rather than changing the state directly, so the screen's
        // observers see it as they would a real change.
        store->send(Action{BindingAction<State>::set(key, std::move(value))});
        settle();
        // Drops the binding itself and also whatever the screen sent in answer to it. An assertion
        // after set() or editPanel() therefore sees only later actions; check earlier ones before
        // calling either.
        sent->clear();
    }
    // Changes the panel state as the panel reducer would.
    template <class Edit>
    void editPanel(Edit edit) {
        // Edits a copy and writes the whole panel state back in one binding, so several fields
        // changed in one edit reach the screen together and not one by one.
        PanelReducerState panel = store->state().panelState();
        edit(panel);
        set(State::panelStateKey, std::move(panel));
    }

    Strings sentNames() const {
        Strings names;
        for (const Action& a : *sent) {
            // Panel actions travel wrapped in one outer case, whose name alone would say little.
            // The inner case's name is used instead, with a prefix: a wrapped
            // savePresetButtonTapped reads "panel.savePresetButtonTapped".
            if (auto* p = tw::get_if<ia::panel>(&a)) names.push_back("panel." + std::string(caseNameOf(p->action)));
            else names.emplace_back(caseNameOf(a));
        }
        return names;
    }
    template <class Case>
    const Case* sentPanel() const {
        for (const Action& a : *sent)
            if (auto* p = tw::get_if<ia::panel>(&a))
                if (auto* c = tw::get_if<Case>(&p->action)) return c;
        return nullptr;
    }
};

// Replaces the panel's edits with a single exposure of 40, which is enough for the screen to offer
// saving a preset. It changes the state passed in and returns that same object.
PanelReducerState& withEdit(PanelReducerState& panel) {
    EditCollection exposure;
    exposure.option = EditOption::exposure;
    exposure.intensity = 40;
    panel.set(PanelReducerState::editCollectionKey, std::vector<EditCollection>{exposure});
    return panel;
}

TEST(ImageFilterScreen, LaysOutSplitOrStackedAndAppliesOnlyChangedLayouts) {
    ScreenHarness h;
    h.open({1200, 800});
    ASSERT_TRUE(h.screen->lastAppliedLayout());
    EXPECT_TRUE(h.screen->lastAppliedLayout()->isSplit);
    // The panel column sits at the trailing side, the picture beside it.
    EXPECT_EQ(h.screen->panelViewController()->geometry().left(), 1200 - 340);
    // 352 is the 340-wide column plus a gap of 12, so the picture ends at 848. QRect::right() is
    // left + width - 1, hence the added 1. The mask overlay's region reaches 12 further, to 860,
    // exactly where the column starts.
    EXPECT_EQ(h.screen->scrollView()->geometry().right() + 1, 1200 - 352);
    // The mask overlay stops short of the panel column.
    EXPECT_EQ(h.screen->maskOverlayView()->mask().boundingRect().width(), 1200 - 352 + 12);
    // Two more layout passes at an unchanged size must leave this count alone: an equal layout is
    // recognised and not applied again.
    const int applied = h.screen->appliedLayoutCount();
    h.screen->viewDidLayoutSubviews();
    h.screen->viewDidLayoutSubviews();
    EXPECT_EQ(h.screen->appliedLayoutCount(), applied);
    // A phone-sized window stacks the picture over a 340-point panel.
    ScreenHarness phone;
    phone.open({390, 844}, ScreenHarness::options(PlatformTraits::classicPhone()));
    EXPECT_FALSE(phone.screen->lastAppliedLayout()->isSplit);
    // The panel takes the bottom 340 of 844, so it starts at 504 and the picture gets the 504
    // above it.
    EXPECT_EQ(phone.screen->panelViewController()->geometry(), QRect(0, 844 - 340, 390, 340));
    EXPECT_EQ(phone.screen->scrollView()->geometry(), QRect(0, 0, 390, 844 - 340));
    EXPECT_EQ(phone.screen->reelView()->height(), 0);
    // Stacked, the panel does not lie beside the picture, so the overlay needs no cut. An empty
    // region is also what Qt reports for a widget with no mask set.
    EXPECT_TRUE(phone.screen->maskOverlayView()->mask().isEmpty());
    // The classic look keeps its own back and export buttons.
    ASSERT_NE(phone.screen->backButton(), nullptr);
    EXPECT_EQ(phone.screen->backButton()->geometry(), QRect(16, 8, 44, 44));
    // 390 - 56 = 334, and 334 + 40 leaves a margin of 16, the same as the back button has on the
    // left. Both buttons are centred at height 30: 8 + 22 and 10 + 20.
    EXPECT_EQ(phone.screen->saveButton()->geometry(), QRect(390 - 56, 10, 40, 40));
    EXPECT_EQ(h.screen->backButton(), nullptr);
}

TEST(ImageFilterScreen, SavePresetShowsWithEditsAndMovesTheHistory) {
    ScreenHarness h;
    h.open({390, 844}, ScreenHarness::options(PlatformTraits::classicPhone()));
    EXPECT_FALSE(h.screen->savePresetButtonBackground()->isVisible());
    EXPECT_FALSE(h.screen->isHistoryBesideSavePreset());
    h.editPanel([](PanelReducerState& p) { withEdit(p); });
    EXPECT_TRUE(h.screen->savePresetButtonBackground()->isVisible());
    EXPECT_TRUE(h.screen->isHistoryBesideSavePreset());
    // With edits present the history controls move beside the button, their right edge 8 short of
    // its left edge. The added 1 again turns QRect's inclusive right into an edge.
    EXPECT_EQ(h.screen->historyControlsView()->geometry().right() + 1,
              h.screen->savePresetButtonBackground()->geometry().left() - 8);
    // The button: a light tap, then the panel's save-preset flow.
    QTest::mouseClick(h.screen->savePresetButton(), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.sentNames(), (Strings{"panel.savePresetButtonTapped"}));
    // The whole list is compared, so a second tap or one of another style would fail as well.
    EXPECT_EQ(*h.haptics.impacts, std::vector<ImpactFeedbackStyle>{ImpactFeedbackStyle::light});
}

TEST(ImageFilterScreen, ButtonsAndTheLongPressSendTheirActions) {
    ScreenHarness h;
    h.open({390, 844}, ScreenHarness::options(PlatformTraits::classicPhone()));
    QTest::mouseClick(h.screen->backButton(), Qt::LeftButton);
    QTest::mouseClick(h.screen->saveButton(), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.sentNames(), (Strings{"popToBack", "saveButtonTapped"}));
    h.sent->clear();
    QWidget* image = h.screen->filteredImageView();
    QTest::mousePress(image, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    // The hold is timed, not immediate: 120 ms on the harness's clock is enough for it to begin.
    // Without this step the press and release would count as a quick click and send nothing.
    h.clock.advance(std::chrono::milliseconds(120));
    // The move and the release could each end the hold, but between them they must send one end:
    // the record holds a single start followed by a single end.
    QTest::mouseMove(image, QPoint(140, 120));
    QTest::mouseRelease(image, Qt::LeftButton, Qt::NoModifier, QPoint(140, 120));
    h.settle();
    ASSERT_EQ(h.sentNames(), (Strings{"showOriginalImage", "showOriginalImage"}));
    EXPECT_TRUE(tw::get<ia::showOriginalImage>((*h.sent)[0]).isPressing);
    EXPECT_FALSE(tw::get<ia::showOriginalImage>((*h.sent)[1]).isPressing);
    // A quick click shows nothing; the state's flag swaps the two pictures.
    h.sent->clear();
    // The button is up before any time passes, so the 200 ms that follow show that the release
    // cancelled the pending hold instead of leaving a timer to fire late.
    QTest::mouseClick(image, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    h.clock.advance(std::chrono::milliseconds(200));
    EXPECT_TRUE(h.sentNames().empty());
    // The flag is set by hand because the recording reducer did not act on the showOriginalImage
    // actions above.
    h.set(State::showOriginalImageKey, true);
    EXPECT_TRUE(h.screen->originalImageView()->isVisible());
    EXPECT_FALSE(h.screen->filteredImageView()->isVisible());
}

// Through the window, as the desktop delivers them, with the ungraded picture
// swapped in under the button as the editor does while it is held.
TEST(ImageFilterScreen, AHoldOnThePictureEndsWhenTheButtonIsReleased) {
    ScreenHarness h;
    h.open({390, 844}, ScreenHarness::options(PlatformTraits::classicPhone()));
    // Sending events to the native window lets Qt choose the receiving widget, which is the point
    // here. The handle exists because open() has already shown the screen.
    QWindow* window = h.screen->windowHandle();
    ASSERT_TRUE(window);
    // The hold has to end properly both when the scroll view may pan and when panning is off, as
    // those settings can route the press differently.
    for (const bool pans : {true, false}) {
        h.screen->scrollView()->panEnabled = pans;
        const QPoint at = h.screen->filteredImageView()->mapTo(h.screen.get(), QPoint(100, 100));
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        h.clock.advance(std::chrono::milliseconds(120));
        h.settle();
        ASSERT_EQ(h.sentNames(), (Strings{"showOriginalImage"}));
        EXPECT_TRUE(tw::get<ia::showOriginalImage>(h.sent->back()).isPressing);
        // This hides the graded picture, the one that was pressed, while the button is still down.
        // It also clears the record, so the check after the release sees the end of the hold and
        // not its start.
        h.set(State::showOriginalImageKey, true);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
        h.settle();
        ASSERT_EQ(h.sentNames(), (Strings{"showOriginalImage"})) << (pans ? "panning" : "still");
        EXPECT_FALSE(tw::get<ia::showOriginalImage>(h.sent->back()).isPressing);
        // Brings the graded picture back for the next round, which maps its press position from
        // that view, and empties the record.
        h.set(State::showOriginalImageKey, false);
    }
}

// A press that moves is a pan: the picture stays graded however long the
// drag lasts, and a hold that starts still gives way to the pan once it moves.
// A hand's jitter is not a pan.
TEST(ImageFilterScreen, APressThatMovesPansInsteadOfComparing) {
    ScreenHarness h;
    h.open({390, 844}, ScreenHarness::options(PlatformTraits::classicPhone()));
    QWindow* window = h.screen->windowHandle();
    ASSERT_TRUE(window);
    EditorScrollView* scroll = h.screen->scrollView();
    // Zoomed in so that the picture is larger than the view and a drag has somewhere to move it;
    // otherwise the offset check below could not tell a pan from nothing.
    scroll->setZoomScale(2.0);
    h.settle();
    // The middle of the visible picture.
    const QPoint at = scroll->mapTo(h.screen.get(), scroll->rect().center());
    struct Case {
        const char* name;
        int holdFirstMs; // still before moving
        QPoint by;       // how far the pointer then travels
        Strings sent;    // while the button is down
    };
    // In "pan" the pointer leaves after 40 ms, too early for a hold. In "hold, then pan" the 150
    // ms start one, and the movement ends it, giving two actions. In "jitter" the pointer travels
    // 3 in all, so the hold still comes and stays.
    const Case cases[] = {
        {"pan", 40, QPoint(-60, -40), {}},
        {"hold, then pan", 150, QPoint(-60, -40), {"showOriginalImage", "showOriginalImage"}},
        {"jitter", 40, QPoint(2, 1), {"showOriginalImage"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scroll->setContentOffset({});
        // Read back after the reset rather than taken as zero, so the comparison holds whatever
        // offset the scroll view settles on.
        const QPointF start = scroll->contentOffset();
        h.sent->clear();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        h.clock.advance(std::chrono::milliseconds(c.holdFirstMs));
        h.settle();
        for (int step = 1; step <= 4; ++step) {
            // Moves a quarter of the way at a time: the pans go through (-15, -10), (-30, -20) and
            // (-45, -30) to (-60, -40). With 60 ms after each step, the pointer is moving for 240
            // ms, as a real drag would be.
            QTest::mouseMove(window, at + c.by * step / 4);
            h.clock.advance(std::chrono::milliseconds(60));
            h.settle();
        }
        // The button has now been down well past the hold time, 580 ms in the "pan" case. A hold
        // that was merely postponed by the movement would show up here.
        h.clock.advance(std::chrono::milliseconds(300));
        h.settle();
        EXPECT_EQ(h.sentNames(), c.sent);
        if (!c.sent.empty()) {
            // One action means the hold is still on, so the last one says pressing. Two mean the
            // pan ended it, so the last one says not pressing.
            EXPECT_EQ(tw::get<ia::showOriginalImage>(h.sent->back()).isPressing, c.sent.size() == 1);
        }
        // The pans travel 100 by this measure and the jitter 3. The offset is checked for the pans
        // alone.
        if (c.by.manhattanLength() > 10) {
            EXPECT_NE(scroll->contentOffset(), start) << "no pan";
        }
        // Ends the gesture so that the next case starts with the button up. Whatever this release
        // sends is cleared at the start of that case.
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at + c.by);
        h.settle();
    }
}

TEST(ImageFilterScreen, ControlWheelMagnifiesThePictureAroundTheCursor) {
    ScreenHarness h;
    h.open({390, 844}, ScreenHarness::options(PlatformTraits::classicPhone()));
    EditorScrollView* scroll = h.screen->scrollView();
    QWidget* container = scroll->contentView();
    const QSize unzoomed = container->size();
    const QPointF cursor(120, 150);
    // Where the cursor points in the picture, as a fraction of it.
    const auto underCursor = [&] {
        // A fraction of the container, not a position in it, because the container itself grows
        // with the zoom. The same fraction before and after means the same spot of the photo is
        // under the cursor.
        const QPointF in = container->mapFrom(scroll, cursor);
        return QPointF(in.x() / container->width(), in.y() / container->height());
    };
    const QPointF held = underCursor();
    // An angle delta of 240 is two notches of an ordinary wheel. The pixel delta is left empty,
    // and Control is what makes the wheel zoom.
    QWheelEvent wheel(cursor, scroll->mapToGlobal(cursor), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(scroll, &wheel);
    h.settle();
    const double zoom = scroll->zoomScale();
    // The zoom is exponential in the wheel's travel: 1.0015 to the power 240 is about 1.433. Equal
    // travel therefore multiplies the zoom by the same factor wherever it starts.
    EXPECT_NEAR(zoom, std::pow(1.0015, 240), 1e-6);
    // Widget sizes are whole pixels, so the width may differ from the exact product by a rounding.
    EXPECT_NEAR(container->width(), unzoomed.width() * zoom, 1);
    // Both pictures cover the zoomed container: magnified, not cut to their old size.
    EXPECT_EQ(h.screen->filteredImageView()->geometry(), container->rect());
    EXPECT_EQ(h.screen->originalImageView()->geometry(), container->rect());
    const QPointF after = underCursor();
    EXPECT_NEAR(after.x(), held.x(), 0.01);
    EXPECT_NEAR(after.y(), held.y(), 0.01);
}

TEST(ImageFilterScreen, DoubleTapZoomsInAroundTheTapAndBackOut) {
    ScreenHarness h;
    h.open({390, 844}, ScreenHarness::options(PlatformTraits::classicPhone()));
    EditorScrollView* scroll = h.screen->scrollView();
    QTest::mouseDClick(scroll, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2.0);
    // The same gesture toggles: from 1 it goes to 2, and from 2 back to 1. The scale is read
    // straight after each tap, with no time passing.
    QTest::mouseDClick(scroll, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1.0);
    // The crop tool turns the double tap off.
    h.editPanel([](PanelReducerState& p) { p.set(PanelReducerState::isCroppingKey, true); });
    EXPECT_FALSE(scroll->doubleTapEnabled);
    EXPECT_FALSE(scroll->panEnabled);
}

TEST(ImageFilterScreen, MaskOverlayFollowsTheActiveMask) {
    ScreenHarness h;
    h.open({390, 844}, ScreenHarness::options(PlatformTraits::classicPhone()));
    MaskOverlayView* overlay = h.screen->maskOverlayView();
    EXPECT_FALSE(overlay->isVisible());
    Mask shape(MaskShape::radial);
    // All three fields go in one edit: the active id has to name a mask in the list, and the
    // overlay needs the media size to know where the picture lies.
    h.editPanel([&](PanelReducerState& p) {
        p.set(PanelReducerState::mediaSizeKey, Size2D{400, 300});
        p.set(PanelReducerState::masksKey, std::vector<Mask>{shape});
        p.set(PanelReducerState::activeMaskIDKey, shape.id);
    });
    ASSERT_TRUE(overlay->isVisible());
    ASSERT_TRUE(overlay->controller);
    // The controller works in the picture's own area, not the whole overlay, so its size must
    // match mediaRect. At 400 by 300 the photo fills the 390 width of the screen.
    EXPECT_EQ(overlay->controller->viewSize, (Size2D{overlay->mediaRect.width(), overlay->mediaRect.height()}));
    EXPECT_DOUBLE_EQ(overlay->mediaRect.width(), 390);
    // While a mask is active a pinch no longer zooms the picture, but the double tap still does.
    // The crop tool, by contrast, turns the double tap off.
    EXPECT_FALSE(h.screen->scrollView()->pinchEnabled);
    EXPECT_TRUE(h.screen->scrollView()->doubleTapEnabled);
    // A drag on the shape reaches the panel as geometry and editing flags.
    const QPointF centre = overlay->mediaRect.center();
    overlay->touchesBegan({{1, centre}});
    overlay->touchesMoved({{1, centre + QPointF(10, 0)}});
    h.settle();
    // The flag that editing has begun comes before the first new geometry, so the panel knows a
    // drag is under way when the shape changes.
    EXPECT_EQ(h.sentNames(), (Strings{"panel.sliderFilterIntensityChanged", "panel.maskGeometryChanged"}));
    // An echo of the old geometry does not pull the shape back mid-drag.
    const MaskGeometry dragged = overlay->controller->geometry;
    // The recording reducer did not store the dragged geometry, so this unrelated edit delivers
    // the old one again. The brush width checked below shows that the update did reach the
    // overlay, and that the shape was kept on purpose.
    h.editPanel([&](PanelReducerState& p) { p.set(PanelReducerState::brushSizeKey, 100.0); });
    EXPECT_EQ(overlay->controller->geometry, dragged);
    EXPECT_FLOAT_EQ(overlay->brushWidth, 0.3f);
    overlay->touchesEnded({{1, centre + QPointF(10, 0)}});
    h.settle();
    // The order is the reverse of the start: the final geometry first, then the end of editing, so
    // the panel has the last shape before it is told the drag is over.
    EXPECT_EQ(h.sentNames(), (Strings{"panel.maskGeometryChanged", "panel.sliderFilterIntensityChanged"}));
    // A brush mask has no controller; no mask hides the overlay.
    Mask brush = Mask::newBrush();
    h.editPanel([&](PanelReducerState& p) {
        p.set(PanelReducerState::masksKey, std::vector<Mask>{shape, brush});
        p.set(PanelReducerState::activeMaskIDKey, brush.id);
    });
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_FALSE(overlay->controller);
    // Both masks stay in the list. Clearing the active id alone must hide the overlay.
    h.editPanel([&](PanelReducerState& p) { p.set(PanelReducerState::activeMaskIDKey, std::nullopt); });
    EXPECT_FALSE(overlay->isVisible());
}

TEST(ImageFilterScreen, BlurCentreAndCropOverlaysFollowTheirTools) {
    ScreenHarness h;
    h.open({390, 844}, ScreenHarness::options(PlatformTraits::classicPhone()));
    EXPECT_FALSE(h.screen->blurCenterOverlayView()->isVisible());
    EXPECT_EQ(h.screen->blurCenterOverlayView()->center01, (Point2D{0.5, 0.5}));
    // A drag whose effect went away ends, and says so once.
    h.screen->blurCenterOverlayView()->isDragging = true;
    h.screen->updateOverlays();
    h.screen->updateOverlays();
    h.settle();
    EXPECT_EQ(h.sentNames(), (Strings{"panel.sliderFilterIntensityChanged"}));
    EXPECT_FALSE(h.screen->blurCenterOverlayView()->isDragging);
    // The crop overlay waits for the zoom-out and a render of the whole frame.
    h.editPanel([](PanelReducerState& p) {
        p.set(PanelReducerState::mediaSizeKey, Size2D{400, 300});
        p.set(PanelReducerState::isCroppingKey, true);
    });
    // No crop has been set, so there is no cropped render to replace and the overlay appears at
    // once. Opening the tool on a photo already cropped takes the longer way, with a flight.
    EXPECT_TRUE(h.screen->isCropZoomed());
    EXPECT_LT(h.screen->scrollView()->zoomScale(), 1.0);
    EXPECT_TRUE(h.screen->cropOverlayView()->isVisible());
    EXPECT_TRUE(h.screen->cropOverlayView()->geometry.has_value());
    // The pictures shrink with the zoomed content, so the crop frame lies on them.
    const auto picturesFillTheContent = [&] {
        // The pictures are children of the container, so covering it means having its rect as
        // their geometry. The graded view's own bounds are checked too, as it could have the right
        // geometry and still draw at an old size.
        const QRect content = h.screen->imageContainerView()->rect();
        return h.screen->filteredImageView()->geometry() == content &&
               h.screen->filteredImageView()->bounds() == QSizeF(content.size()) &&
               h.screen->originalImageView()->geometry() == content;
    };
    EXPECT_TRUE(picturesFillTheContent());
    h.editPanel([](PanelReducerState& p) { p.set(PanelReducerState::isCroppingKey, false); });
    EXPECT_FALSE(h.screen->isCropZoomed());
    EXPECT_DOUBLE_EQ(h.screen->scrollView()->zoomScale(), 1.0);
    EXPECT_FALSE(h.screen->cropOverlayView()->isVisible());
    EXPECT_TRUE(picturesFillTheContent());
}

TEST(ImageFilterScreen, ACropChangeFreezesThePictureUntilItsRenderArrives) {
    ScreenHarness h;
    h.open({390, 844}, ScreenHarness::options(PlatformTraits::classicPhone()));
    CropState cropped = CropState::identity();
    cropped.rect = Rect2D{0.1, 0.1, 0.5, 0.5};
    // The crop is changed but renderedCrop is not. That mismatch says the picture on screen is out
    // of date, and it is what starts the freeze.
    h.editPanel([&](PanelReducerState& p) {
        p.set(PanelReducerState::mediaSizeKey, Size2D{400, 300});
        p.set(PanelReducerState::cropKey, cropped);
    });
    ASSERT_NE(h.screen->cropFreezeView(), nullptr);
    EXPECT_EQ(h.screen->cropFreezeView()->geometry(), h.screen->scrollView()->geometry());
    // The render of that crop ends the freeze shortly after.
    h.editPanel([&](PanelReducerState& p) { p.set(PanelReducerState::renderedCropKey, cropped); });
    // The matching render does not lift the freeze at once; it is still there now and gone 60 ms
    // later.
    EXPECT_NE(h.screen->cropFreezeView(), nullptr);
    h.clock.advance(std::chrono::milliseconds(60));
    h.settle();
    EXPECT_EQ(h.screen->cropFreezeView(), nullptr);
    // Without a render the freeze still ends after 1.2 s.
    CropState other = cropped;
    other.rect = Rect2D{0.2, 0.2, 0.5, 0.5};
    h.editPanel([&](PanelReducerState& p) { p.set(PanelReducerState::cropKey, other); });
    ASSERT_NE(h.screen->cropFreezeView(), nullptr);
    // Kept only to compare addresses, as the view may be gone by the last check. At 1190 ms it is
    // still the freeze view; the next 20 ms make 1210 and pass the 1200 limit.
    QWidget* first = h.screen->cropFreezeView();
    h.clock.advance(std::chrono::milliseconds(1190));
    EXPECT_EQ(h.screen->cropFreezeView(), first);
    h.clock.advance(std::chrono::milliseconds(20));
    EXPECT_NE(h.screen->cropFreezeView(), first);
}

TEST(ImageFilterScreen, OpeningTheCropToolFliesThePictureAndIsNotCutShort) {
    ScreenHarness h;
    h.open({390, 844}, ScreenHarness::options(PlatformTraits::classicPhone()));
    CropState cropped = CropState::identity();
    cropped.rect = Rect2D{0.25, 0.25, 0.5, 0.5};
    // Crop and rendered crop are set together, so they agree and no freeze begins. The one that
    // appears later can then only come from opening the tool.
    h.editPanel([&](PanelReducerState& p) {
        p.set(PanelReducerState::mediaSizeKey, Size2D{400, 300});
        p.set(PanelReducerState::cropKey, cropped);
        p.set(PanelReducerState::renderedCropKey, cropped);
    });
    ASSERT_EQ(h.screen->cropFreezeView(), nullptr);
    // The whole frame is not rendered yet: the cropped picture flies into its place in it.
    h.editPanel([&](PanelReducerState& p) { p.set(PanelReducerState::isCroppingKey, true); });
    ASSERT_NE(h.screen->cropZoomTransition(), nullptr);
    // The flight's own view serves as the freeze, so one widget covers the stale picture and
    // moves. The crop overlay stays hidden meanwhile.
    EXPECT_EQ(h.screen->cropFreezeView(), h.screen->cropZoomTransition()->view());
    EXPECT_FALSE(h.screen->cropOverlayView()->isVisible());
    // The safety timer comes while the flight still runs: the freeze waits for it.
    h.clock.advance(std::chrono::milliseconds(1510));
    EXPECT_NE(h.screen->cropFreezeView(), nullptr);
    EXPECT_TRUE(h.screen->cropZoomTransition()->isAnimating());
}

TEST(ImageFilterScreen, TheUngradedPictureShowsOnlyTheNewestCrop) {
    ScreenHarness h;
    std::vector<std::function<void()>> jobs;
    Screen::Options o = ScreenHarness::options(PlatformTraits::classicPhone());
    // Collects the renders without running them, which lets the test decide the order in which
    // they finish.
    o.background = [&jobs](std::function<void()> job) { jobs.push_back(std::move(job)); };
    h.open({390, 844}, o);
    const auto crop = [](double side) {
        // Starts from the identity crop and keeps a square fraction from the top left corner. The
        // two sides used, 0.5 and 0.25, give renders of different pixel sizes, so size alone tells
        // which one is shown.
        CropState c = CropState::identity();
        c.rect = Rect2D{0, 0, side, side};
        return c;
    };
    h.editPanel([&](PanelReducerState& p) {
        p.set(PanelReducerState::mediaSizeKey, Size2D{400, 300});
        p.set(PanelReducerState::cropKey, crop(0.5));
    });
    h.editPanel([&](PanelReducerState& p) { p.set(PanelReducerState::cropKey, crop(0.25)); });
    // One job per crop change, and none from opening the screen uncropped.
    ASSERT_EQ(jobs.size(), 2u);
    // The older render finishes last and must not win.
    jobs[1]();
    jobs[0]();
    h.settle();
    const PanelReducerState& panel = h.store->state().panelState();
    // The expected size comes from the same renderer with the same photo and orientation, so the
    // test does not repeat its rounding rules.
    const auto newest = LutLoader::shared().renderCroppedImage(
        *panel.originalImage(), exifOrientation(panel.originalImageOrientation()), crop(0.25));
    ASSERT_TRUE(newest);
    ASSERT_TRUE(h.screen->originalImageView()->image());
    EXPECT_EQ(h.screen->originalImageView()->image()->pixelWidth(), newest->width);
    EXPECT_EQ(h.screen->originalImageView()->image()->pixelHeight(), newest->height);
    // Back to no crop: the working picture, without a render.
    h.editPanel([&](PanelReducerState& p) { p.set(PanelReducerState::cropKey, CropState::identity()); });
    // Still two jobs: removing the crop needs no render, and the width returns to the photo's own
    // 400.
    EXPECT_EQ(jobs.size(), 2u);
    EXPECT_EQ(h.screen->originalImageView()->image()->pixelWidth(), 400);
}

TEST(ImageFilterScreen, BatchStripReservesRoomAndTheSaveButtonOffersBothExports) {
    ScreenHarness h;
    h.open({390, 660}, ScreenHarness::options(PlatformTraits::classicPhone()), 3);
    EXPECT_EQ(h.screen->reelView()->height(), 56);
    // The strip's 56 comes out of the picture's room and not the panel's: 660 - 340 - 56 leaves
    // 264.
    EXPECT_EQ(h.screen->scrollView()->height(), 660 - 340 - 56);
    ASSERT_NE(h.screen->saveButtonMenu(), nullptr);
    const auto actions = h.screen->saveButtonMenu()->actions();
    ASSERT_EQ(actions.size(), 2);
    // The first entry sends the same action as a plain click on the save button does for a single
    // photo; the second exports the current clip.
    actions[0]->trigger();
    actions[1]->trigger();
    h.settle();
    EXPECT_EQ(h.sentNames(), (Strings{"saveButtonTapped", "exportThisClip"}));
    // On a short screen the crop tool takes the strip's room.
    h.editPanel([](PanelReducerState& p) { p.set(PanelReducerState::isCroppingKey, true); });
    // The height decides this. At 660 the strip gives up its 56 while cropping; the next test uses
    // 844, where it keeps them.
    EXPECT_DOUBLE_EQ(h.screen->stripHeight(), 0);
    EXPECT_EQ(h.screen->reelView()->height(), 0);
    // A failed switch (not the first value) says so.
    EXPECT_EQ(h.screen->switchFailureAlert(), nullptr);
    // The screen watches this counter for changes, so the value it opened with raised no alert and
    // the step to 1 does.
    h.set(State::batchSwitchFailuresKey, 1);
    ASSERT_NE(h.screen->switchFailureAlert(), nullptr);
    EXPECT_TRUE(h.screen->switchFailureAlert()->isVisible());
    // A single photo gives no menu.
    ScreenHarness single;
    single.open({390, 844}, ScreenHarness::options(PlatformTraits::classicPhone()));
    EXPECT_EQ(single.screen->saveButtonMenu(), nullptr);
}

// On a tall screen the strip keeps its room while cropping; its contents fade
// out over 0.2 s and take no clicks, and come back when the crop ends.
TEST(ImageFilterScreen, BusyToolsFadeTheReelAndItStopsTakingClicks) {
    ScreenHarness h;
    h.open({390, 844}, ScreenHarness::options(PlatformTraits::classicPhone()), 3);
    auto* reel = dynamic_cast<BatchReelView*>(h.screen->reelView());
    ASSERT_NE(reel, nullptr);
    EXPECT_EQ(reel->shownContentAlpha(), 1);
    h.editPanel([](PanelReducerState& p) { p.set(PanelReducerState::isCroppingKey, true); });
    EXPECT_DOUBLE_EQ(h.screen->stripHeight(), 56);
    // Clicks are refused as soon as the tool opens, before the fade has moved, so a half-faded
    // tile cannot be tapped.
    EXPECT_TRUE(reel->testAttribute(Qt::WA_TransparentForMouseEvents));
    h.clock.advance(std::chrono::milliseconds(100));
    // 100 ms is half of the fade, so the alpha must lie strictly between its ends; a sudden jump
    // would fail. With the next 150 ms the total is 250, past the end.
    EXPECT_GT(reel->shownContentAlpha(), 0);
    EXPECT_LT(reel->shownContentAlpha(), 1);
    h.clock.advance(std::chrono::milliseconds(150));
    EXPECT_EQ(reel->shownContentAlpha(), 0);
    EXPECT_EQ(reel->contentAlphaForTools, 0);
    h.editPanel([](PanelReducerState& p) { p.set(PanelReducerState::isCroppingKey, false); });
    h.clock.advance(std::chrono::milliseconds(250));
    EXPECT_EQ(reel->shownContentAlpha(), 1);
    EXPECT_FALSE(reel->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(ImageFilterScreen, TheBatchReelShowsTheSessionAndSendsItsGestures) {
    ScreenHarness h;
    h.open({390, 660}, ScreenHarness::options(PlatformTraits::classicPhone()), 3);
    BatchReelView* reel = h.screen->batchSwitcher()->reel();
    EXPECT_EQ(h.screen->reelView(), reel);
    ASSERT_TRUE(reel->strip());
    ASSERT_EQ(reel->strip()->clips.size(), 3u);
    EXPECT_EQ(reel->tileCount(), 3u);
    // The second clip, because the first is the current one.
    const UUID second = reel->strip()->clips[1].id;
    QWidget* viewport = reel->scrollView()->viewport();
    // A tile's geometry is in the track's coordinates, while the click goes to the scroll area's
    // viewport. Mapping through the track takes the present scroll position into account.
    const QPoint at = reel->trackView()->mapTo(viewport, reel->tile(second)->geometry().center());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    // The add button and the clip menu are entered through their callbacks, which checks the
    // wiring from the reel to the store without opening a menu.
    reel->onAddTapped();
    reel->onClipAction(second, batch_clip_action::copyGrade{});
    h.settle();
    EXPECT_EQ(h.sentNames(), (Strings{"batchClipTapped", "batchAddClipsTapped", "batchClipMenu"}));
    const auto* tapped = tw::get_if<ia::batchClipTapped>(&h.sent->front());
    ASSERT_NE(tapped, nullptr);
    EXPECT_EQ(tapped->value, second);
}

TEST(ImageFilterScreen, PresentationsFollowTheStateOnce) {
    ScreenHarness h;
    // As the program opens editors: in their side-bar layout.
    auto options = ScreenHarness::options();
    options.verticalBarEdge = true;
    h.open({1200, 800}, options);
    h.set(State::showsSavePresetPromptKey, true);
    SavePresetPromptViewController* prompt = h.screen->savePresetPrompt();
    ASSERT_NE(prompt, nullptr);
    // An unrelated change runs the screen's update again while the prompt is still wanted. It must
    // keep the same prompt and not present a second one.
    h.set(State::showOriginalImageKey, true);
    EXPECT_EQ(h.screen->savePresetPrompt(), prompt);
    prompt->onSave();
    h.settle();
    EXPECT_EQ(h.sentNames(), (Strings{"savePresetPromptAccepted"}));
    // The preset-saved toast asks for its own dismissal half a second later.
    h.sent->clear();
    h.editPanel([](PanelReducerState& p) { p.set(PanelReducerState::showPresetSavedToastKey, true); });
    h.clock.advance(std::chrono::milliseconds(520));
    h.settle();
    EXPECT_EQ(h.sentNames(), (Strings{"panel.dismissPresetSavedToast"}));
    // The sheet sent away while still wanted asks the panel to close it, once.
    h.editPanel([](PanelReducerState& p) {
        p.set(PanelReducerState::showPresetSavedToastKey, false);
        p.set(PanelReducerState::showSavePresetSheetKey, true);
    });
    SavePresetViewController* sheet = h.screen->presentedSavePresetSheet();
    ASSERT_NE(sheet, nullptr);
    // The side card takes the panel column's place, and follows it when the window is resized.
    const auto panelFrame = [&] {
        // Mapped into the screen's coordinates, since the panel and the sheet need not share a
        // parent and their own geometries could not be compared.
        QWidget* panel = h.screen->panelViewController();
        return QRect(panel->mapTo(h.screen.get(), QPoint(0, 0)), panel->size());
    };
    // Lets the card finish arriving before its place is measured.
    h.clock.advance(std::chrono::milliseconds(450));
    EXPECT_EQ(QRect(sheet->mapTo(h.screen.get(), QPoint(0, 0)), sheet->size()), panelFrame());
    h.screen->resize(1500, 940);
    // No time passes after the resize, so the card has to be in its new place at once and not on
    // its way there.
    h.settle();
    EXPECT_EQ(QRect(sheet->mapTo(h.screen.get(), QPoint(0, 0)), sheet->size()), panelFrame());
    EXPECT_EQ(h.screen->presentedSavePresetSheet(), sheet) << "the resize closed the card";
    // Neither presenting the card nor moving it may look like a dismissal to the panel.
    EXPECT_TRUE(h.sentNames().empty());
    // The state still wants the sheet when Escape closes it, so the panel must be told. The 350 ms
    // let the card leave first.
    QTest::keyClick(sheet, Qt::Key_Escape);
    h.clock.advance(std::chrono::milliseconds(350));
    h.settle();
    EXPECT_EQ(h.sentNames(), (Strings{"panel.dismissSavePresetSheet"}));
    // Now the state no longer wants the sheet, so a late dismissal notice has nothing to report
    // and sends no second action.
    h.editPanel([](PanelReducerState& p) { p.set(PanelReducerState::showSavePresetSheetKey, false); });
    h.screen->presentationControllerDidDismiss();
    h.settle();
    EXPECT_TRUE(h.sentNames().empty());
}

TEST(ImageFilterScreen, DisappearingReleasesPicturesAndTellsTheEditor) {
    ScreenHarness h;
    h.open();
    ASSERT_TRUE(h.screen->originalImageView()->image());
    h.screen->hide();
    h.settle();
    // Checked before the next set(), which would clear it.
    EXPECT_EQ(h.sentNames(), (Strings{"onDisappear"}));
    EXPECT_FALSE(h.screen->originalImageView()->image());
    // Bindings are gone while hidden; a new source picture arrives on the next appearance.
    h.set(State::imageKey, BitmapImage::make(PixelBuffer(10, 10)));
    EXPECT_FALSE(h.screen->originalImageView()->image());
    h.screen->show();
    h.settle();
    h.set(State::imageKey, BitmapImage::make(PixelBuffer(12, 10)));
    ASSERT_TRUE(h.screen->originalImageView()->image());
    EXPECT_EQ(h.screen->originalImageView()->image()->pixelWidth(), 12);
}

} // namespace
} // namespace tw

namespace tw {
namespace {

// The hold's picture is made at the view's size when the view paints: a large
// photo still shows whole, fitted and the right way round, left half red and
// right half blue.
TEST(OriginalImageViewTest, ALargePhotoShowsWholeAtTheViewsSize) {
    // Qt needs an application object before a widget is made, and this test has no harness to
    // create it.
    test::kitApplication();
    PixelBuffer pixels(3000, 1500);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            float* p = pixels.pixel(x, y);
            // Each pixel is four floats: red, green, blue, alpha. The split at 1500 makes a
            // mirrored or cropped picture visible as a wrong colour on one side.
            p[0] = x < 1500 ? 1.0f : 0.0f, p[1] = 0, p[2] = x < 1500 ? 0.0f : 1.0f, p[3] = 1;
        }
    OriginalImageView view;
    view.resize(300, 150);
    view.setImage(BitmapImage::make(std::move(pixels)));
    const QImage shot = view.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(300, 150));
    // The photo shrinks to a tenth, which puts the seam at 150. The samples at 40 and 260 stay
    // clear of the blending there, and the thresholds allow for slight colour changes.
    const QColor left = shot.pixelColor(40, 75), right = shot.pixelColor(260, 75);
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.blue(), 40);
    EXPECT_GT(right.blue(), 200);
    EXPECT_LT(right.red(), 40);
    // Made again, larger, when the view grows past what was made.
    view.resize(900, 450);
    // The sample is 20 from the right edge of the 900-wide view, so a picture left at its earlier
    // 300 width would miss it.
    const QImage larger = view.grab().toImage();
    EXPECT_GT(larger.pixelColor(880, 225).blue(), 200);
}

// Zoomed past the copy the editor holds, the view reads the photo again at the
// size it needs, off the main thread, and shows the copy until that lands;
// within the copy's size it reads nothing, and a reading for an image since
// replaced never lands.
TEST(OriginalImageViewTest, PastTheCopysSizeTheDetailIsReadAndShownOnceItLands) {
    test::kitApplication();
    const auto flat = [](int width, int height, float r, float g, float b) {
        PixelBuffer pixels(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                float* p = pixels.pixel(x, y);
                p[0] = r, p[1] = g, p[2] = b, p[3] = 1;
            }
        return BitmapImage::make(std::move(pixels));
    };
    std::vector<int> asked;
    // Returns a red and blue picture where the editor's copy is plain grey, so the pixels tell
    // which of them is on screen. It also notes the side it was asked for.
    const OriginalImageView::DetailReader reader = [&](int side) -> std::optional<BitmapImage> {
        asked.push_back(side);
        PixelBuffer pixels(side, side / 2);
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x) {
                float* p = pixels.pixel(x, y);
                p[0] = x < side / 2 ? 1.0f : 0.0f, p[1] = 0, p[2] = x < side / 2 ? 0.0f : 1.0f, p[3] = 1;
            }
        return BitmapImage::make(std::move(pixels));
    };
    std::vector<std::function<void()>> readings;
    // Readings wait in this list until the test runs them, which makes the time between asking and
    // landing something the test can look into.
    OriginalImageView view(nullptr, [&](std::function<void()> body) { readings.push_back(std::move(body)); });
    view.setImage(flat(100, 50, 0.2f, 0.2f, 0.2f), reader);
    view.resize(100, 50);
    (void)view.grab();
    EXPECT_TRUE(readings.empty()) << "the copy holds all the view needs";

    view.resize(400, 200);
    const QImage meanwhile = view.grab().toImage();
    ASSERT_EQ(readings.size(), 1u);
    // Equal red and blue means grey: the copy is painted, stretched, while the reading waits.
    EXPECT_NEAR(meanwhile.pixelColor(40, 100).red(), meanwhile.pixelColor(40, 100).blue(), 4) << "the copy until then";
    readings[0]();
    // The result is handed back through the event loop, so the events must be processed before the
    // next grab can show it.
    QCoreApplication::processEvents();
    const QImage read = view.grab().toImage();
    EXPECT_GT(read.pixelColor(40, 100).red(), 200);
    EXPECT_GT(read.pixelColor(360, 100).blue(), 200);
    // The side asked for is the view's longer one, 400 for a view of 400 by 200, and not the size
    // of the full photo.
    EXPECT_EQ(asked, std::vector<int>{400});
    (void)view.grab();
    EXPECT_EQ(readings.size(), 1u) << "read once for that size";

    // Giving an image again, even an equal one, starts afresh: the detail read before is not
    // reused and a second reading is queued.
    view.setImage(flat(100, 50, 0.2f, 0.2f, 0.2f), reader);
    (void)view.grab();
    ASSERT_EQ(readings.size(), 2u);
    view.setImage(flat(100, 50, 0.0f, 1.0f, 0.0f));
    // This reading belongs to the grey image, which the green one has just replaced. If its result
    // landed, red would show at this sample in place of green.
    readings[1]();
    QCoreApplication::processEvents();
    const QImage replaced = view.grab().toImage();
    EXPECT_GT(replaced.pixelColor(40, 100).green(), 200);
    EXPECT_LT(replaced.pixelColor(40, 100).red(), 40);
    EXPECT_EQ(readings.size(), 2u) << "an image given without a reader reads nothing";
}

} // namespace
} // namespace tw
