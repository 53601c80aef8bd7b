#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelCropCases.h"

#include "../State/PanelTestSupport.h"
#include "PanelToolTestSupport.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/DependencyValues.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace A = PanelActions;
using State = PanelReducerState;
using Strings = std::vector<std::string>;

class CropCases : public ::testing::Test {
protected:
    test::PanelTestLoader loader;
    State state = test::photoState(loader.loader(), test::imageProject(), 1600, 900);
    Date now = Date::fromSecondsSinceReferenceDate(500);

    test::PanelEffect send(PanelReducer::Action action) {
        return withDependencies([&](DependencyValues& d) { d.set<DateKey>(DateGenerator([this] { return now; })); },
                                [&] { return test::reduce(state, std::move(action)); });
    }
};

TEST_F(CropCases, DialTiltIsClampedAndMirroredByASingleFlip) {
    EXPECT_TRUE(test::describe(send(A::cropDialChanged{20})).empty());
    EXPECT_EQ(state.crop().tilt, 0.0f) << "outside crop mode";
    send(A::cropToolTapped{});
    EXPECT_EQ(test::describe(send(A::cropDialChanged{60})), (Strings{"run @crop!"}));
    EXPECT_EQ(state.crop().tilt, 45.0f);
    EXPECT_EQ(state.cropDialBaseRect(), (Rect2D{0, 0, 1, 1}));
    EXPECT_TRUE(CropGeometry(state.crop(), state.mediaSize()).accepts(state.crop().rect)) << "clamped into the tilt";
    state.modify(State::cropKey, [](CropState& c) { c.flipH = true; });
    now = now.addingSeconds(1);
    send(A::cropDialChanged{30});
    EXPECT_EQ(state.crop().tilt, -30.0f);
}

TEST_F(CropCases, DialRendersAreThrottled) {
    send(A::cropToolTapped{});
    send(A::cropDialChanged{1});
    const Date first = now;
    now = now.addingSeconds(0.02);
    EXPECT_EQ(test::describe(send(A::cropDialChanged{2})), (Strings{"run @crop!"}));
    EXPECT_EQ(state.lastCropRenderAt(), first);
    now = now.addingSeconds(0.03);
    send(A::cropDialChanged{3});
    EXPECT_EQ(state.lastCropRenderAt(), now);
}

TEST_F(CropCases, AspectChoiceTogglesTheSwapOnlyForTheSwappableRatios) {
    EXPECT_EQ(test::describe(send(A::cropAspectSelected{CropAspect::photo32})), (Strings{"send save"}));
    EXPECT_FALSE(state.crop().isAspectSwapped);
    send(A::cropAspectSelected{CropAspect::photo32});
    EXPECT_TRUE(state.crop().isAspectSwapped);
    const Rect2D rect = state.crop().rect;
    EXPECT_NEAR(rect.width * 1600 / (rect.height * 900), 2.0 / 3.0, 1e-3) << "refitted to the portrait form";
    send(A::cropAspectSelected{CropAspect::wide169});
    send(A::cropAspectSelected{CropAspect::wide169});
    EXPECT_FALSE(state.crop().isAspectSwapped);
    EXPECT_EQ(state.undoStack().size(), 3u) << "choosing wide169 again changed nothing";
}

TEST_F(CropCases, FourQuarterTurnsComeBackToTheStart) {
    send(A::cropAspectSelected{CropAspect::wide169});
    const auto effect = send(A::cropRotateLeft{});
    EXPECT_EQ(test::describe(effect), (Strings{"send save", "run @crop!"}));
    EXPECT_EQ(state.crop().aspect, CropAspect::reel);
    for (int i = 0; i < 3; ++i) send(A::cropRotateLeft{});
    EXPECT_EQ(state.crop().quarterTurns, 0);
    EXPECT_EQ(state.crop().aspect, CropAspect::wide169);
}

TEST_F(CropCases, ResetKeepsTheGuidesAndFlipCommits) {
    send(A::cropGuidesToggled{});
    send(A::cropFlip{true});
    EXPECT_TRUE(state.crop().flipH);
    send(A::cropFlip{false});
    EXPECT_TRUE(state.crop().flipV);
    const auto steps = state.undoStack().size();
    send(A::cropReset{});
    CropState expected = CropState::identity();
    expected.showsGuides = true;
    EXPECT_EQ(state.crop(), expected);
    EXPECT_EQ(state.undoStack().size(), steps + 1);
}

TEST_F(CropCases, EnteringCropModeWithAMaskActiveDoesNothing) {
    state.set(State::activeMaskIDKey, UUID::random());
    EXPECT_TRUE(test::describe(send(A::cropToolTapped{})).empty());
    EXPECT_FALSE(state.isCropping());
}

TEST_F(CropCases, EnteringCropModeLeavesTrimAndClosesStabilise) {
    state.set(State::isTrimmingKey, true);
    state.set(State::isStabilizingKey, true);
    EXPECT_EQ(test::describe(send(A::cropToolTapped{})), (Strings{"send save", "run @effectsFilter!"}));
    EXPECT_TRUE(state.isCropping());
    EXPECT_FALSE(state.isTrimming());
    EXPECT_FALSE(state.isStabilizing());
}

TEST_F(CropCases, EnteringWithATurnedRectangleTakesTheCounterpartWithoutAnUndoStep) {
    CropState crop;
    crop.aspect = CropAspect::wide169;
    crop.rect = Rect2D::centred({0.5, 0.5}, 0.5 * 81.0 / 256.0, 0.5); // 9:16 in pixels of a 16:9 frame
    state.set(State::cropKey, crop);
    state.commitHistory();
    const auto steps = state.undoStack().size();
    send(A::cropToolTapped{});
    EXPECT_EQ(state.crop().aspect, CropAspect::reel);
    EXPECT_EQ(state.crop().rect, crop.rect);
    send(A::exitCrop{});
    EXPECT_EQ(state.undoStack().size(), steps) << "the correction is no edit";
}

TEST_F(CropCases, EnteringWithAnUnfittingRectangleRefitsIt) {
    CropState crop;
    crop.aspect = CropAspect::square;
    crop.rect = {0.1, 0.1, 0.5, 0.2};
    state.set(State::cropKey, crop);
    send(A::cropToolTapped{});
    const Rect2D rect = state.crop().rect;
    EXPECT_NEAR(rect.width * 1600, rect.height * 900, 1e-2);
}

TEST_F(CropCases, RectangleDragsCommitOnceAtTheEnd) {
    EXPECT_TRUE(test::describe(send(A::cropRectChanged{{0.1, 0.1, 0.5, 0.5}})).empty());
    EXPECT_EQ(state.crop().rect, (Rect2D{0, 0, 1, 1})) << "outside crop mode";
    send(A::cropToolTapped{});
    send(A::cropRectChanged{{0.1, 0.1, 0.5, 0.5}});
    EXPECT_EQ(state.crop().rect, (Rect2D{0.1, 0.1, 0.5, 0.5}));
    const auto steps = state.undoStack().size();
    EXPECT_TRUE(test::describe(send(A::cropRectEditingChanged{true})).empty());
    EXPECT_EQ(test::describe(send(A::cropRectEditingChanged{false})), (Strings{"send save"}));
    EXPECT_EQ(state.undoStack().size(), steps + 1);
}

TEST_F(CropCases, ExitingCropMarksThePreviewStaleAndDropsTheComposition) {
    EXPECT_TRUE(test::describe(send(A::exitCrop{})).empty());
    send(A::cropToolTapped{});
    send(A::cropDialEditingChanged{true});
    EXPECT_TRUE(state.cropDialBaseRect());
    EXPECT_EQ(test::describe(send(A::cropDialEditingChanged{false})), (Strings{"send save", "run @crop!"}));
    EXPECT_FALSE(state.cropDialBaseRect());
    EXPECT_EQ(test::describe(send(A::exitCrop{})), (Strings{"send save", "run @effectsFilter!"}));
    EXPECT_FALSE(state.isCropping());
    EXPECT_TRUE(state.isCropPreviewStale());
}

TEST_F(CropCases, MediaSizeIgnoresAZeroSide) {
    send(A::mediaSizeLoaded{{0, 200}});
    EXPECT_EQ(state.mediaSize(), (Size2D{1600, 900}));
    send(A::mediaSizeLoaded{{800, 600}});
    EXPECT_EQ(state.mediaSize(), (Size2D{800, 600}));
}

TEST_F(CropCases, ARenderedCropThatMatchesSavesThePendingThumbnailOnce) {
    state.set(State::isCropThumbnailPendingKey, true);
    EXPECT_EQ(test::describe(send(A::cropRendered{state.crop()})), (Strings{"send save"}));
    EXPECT_FALSE(state.isCropThumbnailPending());
    EXPECT_FALSE(state.isCropPreviewStale());
    EXPECT_TRUE(test::describe(send(A::cropRendered{state.crop()})).empty());

    CropState other;
    other.rect = {0, 0, 0.5, 0.5};
    state.set(State::isCropThumbnailPendingKey, true);
    EXPECT_TRUE(test::describe(send(A::cropRendered{other})).empty());
    EXPECT_TRUE(state.isCropPreviewStale());
    EXPECT_EQ(state.renderedCrop(), other);
}

} // namespace
} // namespace tw
