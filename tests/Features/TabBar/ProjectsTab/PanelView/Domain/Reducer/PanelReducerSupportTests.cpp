#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelReducerSupport.h"

#include "../State/PanelTestSupport.h"
#include "PanelToolTestSupport.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using State = PanelReducerState;

TEST(ThumbnailSource, ShrinksTheLongerSideTo1080WithWholePixelSides) {
    struct Case { int width, height, expectedWidth, expectedHeight; };
    for (const Case c : {Case{2160, 1620, 1080, 810}, Case{1081, 1, 1080, 1}, Case{1, 1500, 1, 1080}}) {
        const SharedImage image = test::solidImage(c.width, c.height);
        const SharedImage shrunk = downscaledThumbnailSource(image);
        ASSERT_TRUE(shrunk);
        EXPECT_EQ(shrunk->width, c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(shrunk->height, c.expectedHeight) << c.width << "x" << c.height;
    }
}

TEST(ThumbnailSource, KeepsAnImageThatIsSmallEnoughAsItIs) {
    const SharedImage image = test::solidImage(1080, 720);
    EXPECT_EQ(downscaledThumbnailSource(image), image);
    EXPECT_EQ(downscaledThumbnailSource(nullptr), nullptr);
}

TEST(ThumbnailSource, DrawsTransparencyOverBlack) {
    PixelBuffer pixels(1200, 10);
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) pixels.rgba[i] = 1.0f; // red, alpha 0
    const SharedImage shrunk = downscaledThumbnailSource(std::make_shared<const PixelBuffer>(std::move(pixels)));
    ASSERT_TRUE(shrunk);
    const float* p = shrunk->pixel(shrunk->width / 2, 4);
    EXPECT_NEAR(p[0], 0.0f, 1e-3);
    EXPECT_EQ(p[3], 1.0f);
}

class CropRefit : public ::testing::Test {
protected:
    test::PanelTestLoader loader;
    State state = test::photoState(loader.loader(), test::imageProject(), 400, 300);

    void setCrop(CropAspect aspect, Rect2D rect) {
        CropState crop;
        crop.aspect = aspect;
        crop.rect = rect;
        state.set(State::cropKey, crop);
    }
};

TEST_F(CropRefit, OriginalAspectIsCentredOnTheImage) {
    setCrop(CropAspect::original, {0.1, 0.1, 0.3, 0.3});
    refitCropRectToAspect(state);
    const Rect2D rect = state.crop().rect;
    EXPECT_NEAR(rect.centre().x, 0.5, 1e-6);
    EXPECT_NEAR(rect.centre().y, 0.5, 1e-6);
    EXPECT_NEAR(rect.width * 400 / (rect.height * 300), 4.0 / 3.0, 1e-3);
}

TEST_F(CropRefit, FixedRatioMovesTowardTheOldCentreAsFarAsItFits) {
    setCrop(CropAspect::photo32, {0.3, 0.1, 0.4, 0.4}); // centre (0.5, 0.3)
    refitCropRectToAspect(state);
    const Rect2D rect = state.crop().rect;
    EXPECT_NEAR(rect.width * 400 / (rect.height * 300), 1.5, 1e-3);
    EXPECT_NEAR(rect.width, 1.0, 1e-3); // the full width fits
    EXPECT_NEAR(rect.centre().x, 0.5, 1e-6);
    EXPECT_LT(rect.centre().y, 0.5);
    EXPECT_NEAR(rect.minY(), 0.0, 1e-4); // stopped at the top edge
}

TEST_F(CropRefit, FreeAspectOrNoMediaLeavesTheCrop) {
    setCrop(CropAspect::free, {0.1, 0.1, 0.3, 0.3});
    refitCropRectToAspect(state);
    EXPECT_EQ(state.crop().rect, (Rect2D{0.1, 0.1, 0.3, 0.3}));
    setCrop(CropAspect::square, {0.1, 0.1, 0.3, 0.2});
    state.set(State::mediaSizeKey, Size2D{0, 0});
    refitCropRectToAspect(state);
    EXPECT_EQ(state.crop().rect, (Rect2D{0.1, 0.1, 0.3, 0.2}));
}

class AnalysisRange : public ::testing::Test {
protected:
    test::PanelTestLoader loader;
    State state = test::videoState(loader.loader());

    void load(double durationSeconds, double first, double last) {
        const MediaTime duration = MediaTime::makeWithSeconds(durationSeconds, 600);
        state.set(State::videoFileDurationKey, duration);
        state.frameSnapper = VideoFrameSnapper::make(VideoFrameSnapper::Track{.nominalFrameRate = 30}, duration);
        StabilizationState settings;
        settings.analysis = test::analysisCovering(first, last);
        state.set(State::stabilizationKey, settings);
    }
};

TEST_F(AnalysisRange, WithoutTrimTheWholeFileMustBeCovered) {
    load(10, 0, 10);
    EXPECT_FALSE(isAnalysisOutsideTrimRange(state));
    load(10, 0, 5);
    EXPECT_TRUE(isAnalysisOutsideTrimRange(state));
}

TEST_F(AnalysisRange, ATrimInsideTheAnalysisIsCovered) {
    load(10, 2, 5);
    state.set(State::trimKey, TrimRange{MediaTime::make(2, 1), MediaTime::make(5, 1)});
    EXPECT_FALSE(isAnalysisOutsideTrimRange(state));
    state.set(State::trimKey, TrimRange{MediaTime::make(1, 1), MediaTime::make(5, 1)});
    EXPECT_TRUE(isAnalysisOutsideTrimRange(state));
}

TEST_F(AnalysisRange, AMissingInputNeverMarksTheAnalysisStale) {
    load(10, 0, 5);
    state.frameSnapper.reset();
    EXPECT_FALSE(isAnalysisOutsideTrimRange(state));
    load(10, 0, 5);
    state.set(State::videoFileDurationKey, MediaTime::invalid);
    EXPECT_FALSE(isAnalysisOutsideTrimRange(state));
    load(10, 0, 5);
    state.set(State::stabilizationKey, StabilizationState{});
    EXPECT_FALSE(isAnalysisOutsideTrimRange(state));
}

TEST(PresetItems, SelectedRowsInTheirOrder) {
    test::PanelTestLoader loader;
    State state = test::videoState(loader.loader());
    std::vector<PresetSettingItem> items{PresetSettingItem::tool(EditOption::exposure, 10), PresetSettingItem::curves(),
                                         PresetSettingItem::hsl()};
    items[1].isSelected = false;
    state.set(State::presetSettingItemsKey, items);
    const auto selected = selectedPresetSettingItems(state);
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0].id(), items[0].id());
    EXPECT_EQ(selected[1].id(), items[2].id());
    for (auto& item : items) item.isSelected = false;
    state.set(State::presetSettingItemsKey, items);
    EXPECT_TRUE(selectedPresetSettingItems(state).empty());
}

} // namespace
} // namespace tw
