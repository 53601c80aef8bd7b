#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"

#include "PanelTestSupport.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using State = PanelReducerState;

class PanelGradedRender : public ::testing::Test {
protected:
    void selectLookWithThumbnail(double intensity) {
        const FilterData look = test::namedLook("Warm");
        state_.set(State::selectedFilterKey, look);
        state_.set(State::selectedFilterIntensityKey, intensity);
        state_.set(State::filterPreviewsKey, {FilteredPreview{nullptr, "Cool", test::namedLook("Cool")},
                                              FilteredPreview{thumbnail_, "Warm", look}});
    }
    void setExposure(double intensity) {
        state_.modify(State::editCollectionKey, [intensity](std::vector<EditCollection>& edits) { edits[1].intensity = intensity; });
    }

    test::PanelTestLoader chain_;
    State state_ = test::photoState(chain_.loader(), test::imageProject(), 1000, 800);
    SharedImage thumbnail_ = test::solidImage(8, 8);
};

TEST_F(PanelGradedRender, AnIdentityCropKeepsTheSizeWhateverItsAspect) {
    CropState crop = CropState::identity();
    crop.aspect = CropAspect::square;
    state_.set(State::cropKey, crop);
    setExposure(40);
    const SharedImage rendered = state_.renderGradedImage(state_.originalImage());
    ASSERT_TRUE(rendered);
    EXPECT_NE(rendered, state_.originalImage());
    EXPECT_EQ(rendered->width, 1000);
    EXPECT_EQ(rendered->height, 800);
}

TEST_F(PanelGradedRender, ATurnedCropExchangesTheSidesAndKeepsThemEven) {
    CropState crop = CropState::identity();
    crop.rect = Rect2D{0, 0, 0.5, 1};
    crop.quarterTurns = 1;
    state_.set(State::cropKey, crop);
    const SharedImage rendered = state_.renderGradedImage(state_.originalImage());
    ASSERT_TRUE(rendered);
    EXPECT_EQ(rendered->width, 800);
    EXPECT_EQ(rendered->height, 500);
}

TEST_F(PanelGradedRender, ThePreviewIsTheUntouchedPhotoWhenNothingIsEdited) {
    EXPECT_EQ(state_.projectPreviewImage(), state_.originalImage());
}

TEST_F(PanelGradedRender, AFullStrengthLookAloneUsesItsCachedThumbnail) {
    selectLookWithThumbnail(100);
    EXPECT_EQ(state_.projectPreviewImage(), thumbnail_);

    struct Case {
        const char* what;
        std::function<void(State&)> change;
    };
    const std::vector<Case> renderCases = {
        {"at 99.9", [](State& s) { s.set(State::selectedFilterIntensityKey, 99.9); }},
        {"with stale thumbnails", [](State& s) { s.set(State::trimPreviewsStaleKey, true); }},
        {"with edited curves",
         [](State& s) {
             s.modify(State::curvesKey, [](CurvePointsByChannel& c) { c[CurveChannel::green][1].y = 0.8; });
         }},
    };
    for (const auto& c : renderCases) {
        selectLookWithThumbnail(100);
        state_.set(State::trimPreviewsStaleKey, false);
        state_.set(State::curvesKey, defaultCurves());
        c.change(state_);
        const SharedImage preview = state_.projectPreviewImage();
        ASSERT_TRUE(preview) << c.what;
        EXPECT_NE(preview, thumbnail_) << c.what;
        EXPECT_NE(preview, state_.originalImage()) << c.what;
    }
}

TEST_F(PanelGradedRender, WritingBackTakesThePreviewOnlyWhenAsked) {
    ProjectData project = state_.project();
    project.filterDataName = "Stale look";
    project.previewImage = test::solidImage(4, 4);
    state_.set(State::projectKey, project);
    setExposure(25);
    state_.currentFilteredPreview = Image::fromPixels(PixelBuffer(6, 4), true);

    const ProjectData without = state_.makeUpdatedProject(false);
    EXPECT_EQ(without.previewImage, project.previewImage);
    EXPECT_FALSE(without.filterDataName) << "no look selected";
    EXPECT_EQ(without.editCollection, state_.editCollection());

    const ProjectData withPreview = state_.makeUpdatedProject(true);
    ASSERT_TRUE(withPreview.previewImage);
    EXPECT_EQ(withPreview.previewImage->width, 6) << "the preview on screen is current";

    state_.set(State::isCropPreviewStaleKey, true);
    const ProjectData stale = state_.makeUpdatedProject(true);
    ASSERT_TRUE(stale.previewImage);
    EXPECT_EQ(stale.previewImage->width, 1000) << "a stale crop preview is rendered again from the photo";
}

TEST_F(PanelGradedRender, TheCropNeedsRenderingUntilThePreviewShowsIt) {
    EXPECT_FALSE(state_.cropNeedsRender());
    CropState crop = CropState::identity();
    crop.flipV = true;
    state_.set(State::cropKey, crop);
    EXPECT_TRUE(state_.cropNeedsRender());
    state_.set(State::renderedCropKey, crop);
    EXPECT_FALSE(state_.cropNeedsRender());
    state_.set(State::isCroppingKey, true);
    EXPECT_TRUE(state_.cropNeedsRender());
}

} // namespace
} // namespace tw
