/*
 * Sends a small grey picture through the grading stages in sequence, each taking the image the one
 * before it returned. A neutral grade must hand back the very image it was given, while active
 * tools must produce a new one with brighter pixels. A separate case checks how the editing tools
 * offered for masks map onto the fields of the local adjustments.
 */
#include "Rendering/LutLoader.h"
#include "Rendering/MaskOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace tw;

Image grey(int w = 8, int h = 6) {
    PixelBuffer pixels(w, h);
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) {
        pixels.rgba[i] = pixels.rgba[i + 1] = pixels.rgba[i + 2] = 0.2f;
        pixels.rgba[i + 3] = 1.0f;
    }
    return Image::fromPixels(std::move(pixels), true);
}

// Every stage in the callers' order, as one function, the way the editors and exports grade.
Image gradeThroughEveryStage(const LutLoader& loader, const Image& source, const std::vector<EditCollection>& edits,
                             const std::vector<Mask>& masks) {
    // Cropping comes first and returns the masks along with the image. The mask stage below must
    // use these returned masks, since they belong to the cropped frame.
    const CroppedFrame cropped = LutLoader::applyCrop(CropState{}, source, masks, kPreviewPixelBudget, false);
    Image image = loader.applyExposureComp(cropped.image, edits, CurrentBaseLog::regular);
    image = loader.applyLUT(image, edits, CurrentBaseLog::regular);
    image = LutLoader::applyCoreImageLUT(image, std::nullopt, 100);
    image = loader.applyBasicAdjustments(image, edits);
    if (!cropped.masks.empty()) image = LutLoader::applyMasks(image, cropped.masks);
    image = loader.applyHalation(image, edits);
    // The finishing pass returns an optional; when it has nothing to do, the image graded so far
    // is the result.
    return loader.applyFinishingPass(image, edits, std::nullopt, std::nullopt, false, std::nullopt, 0, true).value_or(image);
}

TEST(RenderChain, ANeutralGradeBuildsNothingThroughEveryStage) {
    LutLoader loader;
    const Image source = grey();
    std::vector<EditCollection> neutral;
    // Lists every tool at intensity 0, so a stage that reacts to the mere presence of a tool would
    // build a node and fail the identity check.
    for (EditOption option : allEditOptions()) neutral.push_back({.option = option, .intensity = 0});
    EXPECT_TRUE(gradeThroughEveryStage(loader, source, {}, {}).isSameImage(source));
    EXPECT_TRUE(gradeThroughEveryStage(loader, source, neutral, {}).isSameImage(source));
}

TEST(RenderChain, ActiveToolsBuildTheirStagesAndRender) {
    LutLoader loader;
    const Image source = grey();
    const std::vector<EditCollection> edits{{.option = EditOption::exposure, .intensity = 50},
                                            {.option = EditOption::grain, .intensity = 40, .size = 0.5f}};
    const Image graded = gradeThroughEveryStage(loader, source, edits, {});
    ASSERT_FALSE(graded.isSameImage(source));
    const PixelBuffer out = loader.sharedContext()->render(graded);
    EXPECT_GT(out.pixel(4, 3)[0], 0.3f); // +0.9 EV on 0.2 is about 0.37, grain aside
}

TEST(MaskOptions, TheTenToolsMapToTheirOwnLocalFields) {
    ASSERT_EQ(maskOptions().size(), 10u);
    EXPECT_EQ(maskOptions().front(), EditOption::exposure);
    EXPECT_EQ(maskOptions().back(), EditOption::sharpen);
    LocalAdjustments adjustments;
    // The ten tools get the distinct values 1 to 10. If two of them shared a field, the later
    // write would replace the earlier one and the reading loop would find the wrong number.
    double v = 1;
    for (EditOption option : maskOptions()) {
        EXPECT_TRUE(isMaskOption(option));
        setValue(adjustments, v, option);
        v += 1;
    }
    v = 1;
    for (EditOption option : maskOptions()) EXPECT_EQ(value(adjustments, option), v++) << name(option);
    // Tools without a local field are ignored on writing and read as 0.
    for (EditOption option : {EditOption::hue, EditOption::vibrance, EditOption::grain, EditOption::source}) {
        EXPECT_FALSE(isMaskOption(option));
        setValue(adjustments, 99, option); // ignored
        EXPECT_EQ(value(adjustments, option), 0);
    }
    // Exposure still holds its 1, so the ignored writes of 99 did not land in it.
    EXPECT_EQ(value(adjustments, EditOption::exposure), 1);
}

} // namespace
