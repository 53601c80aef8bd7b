#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelMaskCases.h"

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

class MaskCases : public ::testing::Test {
protected:
    test::PanelTestLoader loader;
    State state = test::photoState(loader.loader(), test::imageProject(), 400, 300);
    Date now = Date::fromSecondsSinceReferenceDate(1000);

    test::PanelEffect send(PanelReducer::Action action) {
        return withDependencies([&](DependencyValues& d) { d.set<DateKey>(DateGenerator([this] { return now; })); },
                                [&] { return test::reduce(state, std::move(action)); });
    }

    UUID addAndSelect(MaskShape shape) {
        send(A::addMask{shape});
        const UUID id = state.masks().back().id;
        send(A::selectMask{id});
        return id;
    }

    void giveAdjustment(const UUID& id) {
        state.modify(State::masksKey, [&](std::vector<Mask>& masks) {
            for (Mask& m : masks)
                if (m.id == id) m.adjustments.exposure = 20;
        });
    }
};

TEST_F(MaskCases, AddedShapesGetTheirDefaultsTheNextLabelAndOneUndoStep) {
    EXPECT_EQ(test::describe(send(A::addMask{MaskShape::linear})), (Strings{"send selectMask", "send save"}));
    send(A::addMask{MaskShape::rectangle});
    ASSERT_EQ(state.masks().size(), 2u);
    const Mask& linear = state.masks()[0];
    const Mask& rectangle = state.masks()[1];
    EXPECT_EQ(linear.label, 1);
    EXPECT_FLOAT_EQ(linear.feather, 0.2f);
    EXPECT_EQ(linear.geometry()->halfSize, (Float2{0.25f, 0.25f}));
    EXPECT_EQ(rectangle.label, 2);
    EXPECT_FLOAT_EQ(rectangle.feather, 0.06f);
    EXPECT_EQ(rectangle.geometry()->halfSize, (Float2{0.2f, 0.15f}));
    EXPECT_EQ(state.undoStack().size(), 2u);
}

TEST_F(MaskCases, LabelsAreNotReusedAfterADelete) {
    for (int i = 0; i < 3; ++i) send(A::addMask{MaskShape::radial});
    send(A::selectMask{state.masks()[1].id});
    send(A::deleteActiveMask{});
    send(A::addBrushMask{});
    EXPECT_EQ(state.masks().back().label, 4);
    EXPECT_TRUE(state.masks().back().isBrush());
    EXPECT_FLOAT_EQ(state.masks().back().feather, 0.03f);
}

TEST_F(MaskCases, DeletingSelectsTheMaskThatTookItsPlace) {
    for (int i = 0; i < 3; ++i) send(A::addMask{MaskShape::radial});
    const auto ids = std::vector<UUID>{state.masks()[0].id, state.masks()[1].id, state.masks()[2].id};
    send(A::selectMask{ids[2]});
    const auto effect = send(A::deleteActiveMask{});
    EXPECT_EQ(test::describe(effect), (Strings{"send selectMask", "send save", "run @masks!"}));
    const auto sent = test::runEffect(effect);
    EXPECT_EQ(tw::get<A::selectMask>(sent[0]).value, ids[1]); // the new last one
    EXPECT_TRUE(state.shouldSaveAfterFilter());

    send(A::selectMask{ids[0]});
    EXPECT_EQ(tw::get<A::selectMask>(test::runEffect(send(A::deleteActiveMask{}))[0]).value, ids[1])
        << "the mask that moved into its place";
    send(A::selectMask{ids[1]});
    const auto last = test::runEffect(send(A::deleteActiveMask{}));
    EXPECT_EQ(tw::get<A::selectMask>(last[0]).value, std::nullopt);
    EXPECT_TRUE(state.masks().empty());
}

TEST_F(MaskCases, SelectingLoadsTheMaskSliderAndSwitchesToALocalOption) {
    const UUID id = addAndSelect(MaskShape::rectangle);
    giveAdjustment(id);
    send(A::selectMask{std::nullopt});
    EXPECT_FALSE(state.isMaskShapingSelected());
    state.set(State::selectedEditOptionKey, EditOption::vignette);
    state.set(State::isMaskOverlayDismissedKey, true);
    EXPECT_TRUE(test::describe(send(A::selectMask{id})).empty());
    EXPECT_EQ(state.selectedEditOption(), EditOption::exposure);
    EXPECT_EQ(state.selectedEditIntensity(), 20);
    EXPECT_TRUE(state.isMaskShapingSelected());
    EXPECT_FALSE(state.isMaskOverlayDismissed());
}

TEST_F(MaskCases, SelectingWhileTrimmingLeavesTrimAndClosesStabilise) {
    send(A::addMask{MaskShape::radial});
    state.set(State::isTrimmingKey, true);
    state.set(State::isStabilizingKey, true);
    EXPECT_EQ(test::describe(send(A::selectMask{state.masks()[0].id})), (Strings{"send save"}));
    EXPECT_FALSE(state.isTrimming());
    EXPECT_FALSE(state.isStabilizing());
}

TEST_F(MaskCases, BrushWidthFollowsTheBrushSliderBothWays) {
    send(A::addBrushMask{});
    const UUID id = state.masks().back().id;
    send(A::selectMask{id});
    state.set(State::brushSizeKey, 50.0);
    EXPECT_TRUE(test::describe(send(A::addBrushStroke{{{0.1f, 0.1f}, {0.4f, 0.4f}}, 1.0f})).empty())
        << "a brush that adjusts nothing needs no render";
    EXPECT_FLOAT_EQ(*state.masks().back().brushWidth(), 0.156f);
    EXPECT_NE(state.masks().back().brushRevision, 0u);

    state.set(State::brushSizeKey, 10.0);
    send(A::selectMask{std::nullopt});
    send(A::selectMask{id});
    EXPECT_NEAR(state.brushSize(), 50.0, 1e-4);

    giveAdjustment(id);
    EXPECT_EQ(test::describe(send(A::addBrushStroke{{{0.2f, 0.2f}}, 1.0f})), (Strings{"run @masks!"}));
}

TEST_F(MaskCases, StrokesNeedAnActiveBrushMask) {
    send(A::addBrushStroke{{{0.1f, 0.1f}}, 1.0f});
    addAndSelect(MaskShape::rectangle);
    const auto before = state.masks();
    EXPECT_TRUE(test::describe(send(A::addBrushStroke{{{0.1f, 0.1f}}, 1.0f})).empty());
    EXPECT_EQ(state.masks(), before);
    send(A::setBrushSubtracting{true});
    EXPECT_FALSE(state.isBrushSubtracting());
}

TEST_F(MaskCases, GeometryChangesRenderAtOnceThenTrailBehindTheThrottle) {
    const UUID id = addAndSelect(MaskShape::radial);
    const MaskGeometry moved{{0.3f, 0.6f}, {0.1f, 0.1f}, 0.5f, MaskShape::radial};
    EXPECT_TRUE(test::describe(send(A::maskGeometryChanged{id, moved, 0.1f})).empty()) << "an empty mask";
    EXPECT_EQ(state.masks()[0].geometry(), moved);
    EXPECT_FLOAT_EQ(state.masks()[0].feather, 0.1f);

    giveAdjustment(id);
    EXPECT_EQ(test::describe(send(A::maskGeometryChanged{id, moved, 0.1f})), (Strings{"run @masks!"}));
    EXPECT_EQ(state.lastMaskRenderAt(), now);
    const Date first = now;
    now = now.addingSeconds(0.01);
    EXPECT_EQ(test::describe(send(A::maskGeometryChanged{id, moved, 0.2f})), (Strings{"run @masks!"}));
    EXPECT_EQ(state.lastMaskRenderAt(), first) << "the trailing render leaves the time of the last one";
    now = now.addingSeconds(0.05);
    send(A::maskGeometryChanged{id, moved, 0.2f});
    EXPECT_EQ(state.lastMaskRenderAt(), now);

    EXPECT_TRUE(test::describe(send(A::maskGeometryChanged{UUID::random(), moved, 0.2f})).empty());
}

TEST_F(MaskCases, GeometryFromACroppedViewIsStoredInSourceCoordinates) {
    const UUID id = addAndSelect(MaskShape::rectangle);
    CropState crop;
    crop.rect = {0.5, 0.5, 0.5, 0.5}; // the bottom-right quarter shows
    state.set(State::cropKey, crop);
    send(A::maskGeometryChanged{id, MaskGeometry{{0.5f, 0.5f}, {0.1f, 0.1f}, 0, MaskShape::rectangle}, 0.1f});
    const auto stored = state.masks()[0].geometry();
    EXPECT_NEAR(stored->centre[0], 0.75f, 1e-4);
    EXPECT_NEAR(stored->centre[1], 0.75f, 1e-4);
    EXPECT_NEAR(stored->halfSize[0], 0.05f, 1e-4);
}

TEST_F(MaskCases, PeekRendersOncePerChange) {
    const UUID id = addAndSelect(MaskShape::radial);
    EXPECT_EQ(test::describe(send(A::peekActiveMask{true})), (Strings{"run @masks!"}));
    EXPECT_EQ(state.peekedMaskID(), id);
    EXPECT_TRUE(test::describe(send(A::peekActiveMask{true})).empty());
    send(A::maskPeekRendered{id});
    EXPECT_EQ(state.renderedPeekMaskID(), id);
    EXPECT_EQ(test::describe(send(A::peekActiveMask{false})), (Strings{"run @masks!"}));
    EXPECT_EQ(state.peekedMaskID(), std::nullopt);
}

TEST_F(MaskCases, DuplicateIsInsertedAfterTheOriginalWithTheNextLabel) {
    send(A::addMask{MaskShape::radial});
    const UUID first = addAndSelect(MaskShape::rectangle);
    send(A::addMask{MaskShape::linear});
    send(A::selectMask{first});
    giveAdjustment(first);
    const auto effect = send(A::duplicateActiveMask{});
    EXPECT_EQ(test::describe(effect), (Strings{"send selectMask", "send save", "run @masks!"}));
    ASSERT_EQ(state.masks().size(), 4u);
    const Mask& copy = state.masks()[2];
    EXPECT_NE(copy.id, first);
    EXPECT_EQ(copy.label, 4);
    EXPECT_EQ(copy.adjustments, state.masks()[1].adjustments);
    EXPECT_EQ(copy.geometry(), state.masks()[1].geometry());
    EXPECT_EQ(tw::get<A::selectMask>(test::runEffect(effect)[0]).value, copy.id);
}

TEST_F(MaskCases, OverlayFlags) {
    send(A::maskShapingSelected{});
    EXPECT_FALSE(state.isMaskShapingSelected()) << "no mask is active";
    state.set(State::isMaskOverlayDismissedKey, true);
    send(A::setMaskRegionVisible{true});
    EXPECT_TRUE(state.isMaskRegionVisible());
    EXPECT_FALSE(state.isMaskOverlayDismissed());
    state.set(State::isMaskOverlayDismissedKey, true);
    send(A::revealMaskOverlay{});
    EXPECT_FALSE(state.isMaskOverlayDismissed());
    EXPECT_TRUE(state.isMaskShapingSelected());
}

} // namespace
} // namespace tw
