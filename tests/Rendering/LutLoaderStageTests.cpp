/*
 * Checks the stages a frame passes through on its way to a graded image: log compensation, base
 * log conversion and the look. The stages return a graph of image nodes, so most tests walk from
 * the result back through its inputs and read names and parameters without rendering; one renders
 * two graphs and compares pixels. A stage with nothing to do must hand back the very image it was
 * given, which isSameImage detects. The last tests cover the loader's frame index, export
 * cancelling and render context.
 */
#include "Platform/Image/Filters.h"
#include "Rendering/CubeParser.h"
#include "Rendering/LogConversion.h"
#include "Rendering/LutLoader.h"
#include "RenderingTestSupport.h"

#include <cmath>

namespace tw {
namespace {

using testing::TempFolder;

// A loader whose library environment points at an empty temp folder.
LutLibraryEnvironment emptyEnvironment(const TempFolder& temp) {
    return LutLibraryEnvironment{Bundle(temp / "resources"), std::make_shared<FileManagerService>(temp / "Documents"),
                                 temp / "Caches", Date::now};
}

// An opaque grey picture: the fourth component of each pixel is alpha 1, the other three are 0.25.
Image sourceImage() {
    PixelBuffer pixels(8, 4);
    for (std::size_t i = 0; i < pixels.rgba.size(); ++i) pixels.rgba[i] = (i % 4 == 3) ? 1.0f : 0.25f;
    return Image::fromPixels(std::move(pixels), true);
}

FilterData look(int dimension = 3) {
    return LutLoader::makeFilterData(*parseCubeText(testing::cubeText(dimension), "Look.cube"));
}

// Reading a parameter also checks it: at() throws when the key is missing, and std::get throws
// when the value has another type.
template <typename T>
T param(const Image& image, const std::string& key) {
    return std::get<T>(image.node().params.at(key));
}

class LutLoaderStages : public ::testing::Test {
protected:
    // Declared first because the loader's environment is built from it; members are initialised in
    // this order.
    TempFolder temp_;
    LutLoader loader_{emptyEnvironment(temp_)};
    Image source_ = sourceImage();
};

TEST_F(LutLoaderStages, TheDefaultGradeOfRegularFootageBuildsNoNode) {
    std::vector<EditCollection> edits;
    // Each tool is present but neutral, which is a harder case than an empty list: a stage must
    // look at the intensity, not just at the presence of the edit.
    for (EditOption option : allEditOptionCases()) edits.push_back({.option = option, .intensity = 0});
    Image image = loader_.applyExposureComp(source_, edits, CurrentBaseLog::regular);
    image = loader_.applyLUT(image, edits, CurrentBaseLog::regular);
    image = LutLoader::applyCoreImageLUT(image, std::nullopt, 100);
    EXPECT_TRUE(image.isSameImage(source_));
    // Log footage with neutral compensation builds nothing either.
    EXPECT_TRUE(loader_.applyExposureComp(source_, edits, CurrentBaseLog::sonySLog3Cine).isSameImage(source_));
}

TEST_F(LutLoaderStages, LogCompensationActsOnlyOnLogFootage) {
    const std::vector<EditCollection> edits{{.option = EditOption::exposureComp, .intensity = 50},
                                            {.option = EditOption::temperatureComp, .intensity = 100}};
    // The same strong settings change nothing on regular footage, so it is the base log that
    // switches this stage on.
    EXPECT_TRUE(loader_.applyExposureComp(source_, edits, CurrentBaseLog::regular).isSameImage(source_));

    const Image graded = loader_.applyExposureComp(source_, edits, CurrentBaseLog::appleLog);
    ASSERT_EQ(graded.node().name, "CIColorMatrix");
    // 11000 K: c = 1, red gain 2^0.3, blue gain 2^-0.3.
    EXPECT_EQ(param<Float4>(graded, "inputRVector"), (Float4{std::exp2(0.3f), 0, 0, 0}));
    EXPECT_EQ(param<Float4>(graded, "inputGVector"), (Float4{0, 1, 0, 0}));
    EXPECT_EQ(param<Float4>(graded, "inputBVector"), (Float4{0, 0, std::exp2(-0.3f), 0}));
    EXPECT_EQ(param<Float4>(graded, "inputAVector"), (Float4{0, 0, 0, 1}));
    EXPECT_EQ(param<Float4>(graded, "inputBiasVector"), (Float4{0, 0, 0, 0}));
    // The graph is read from the last step back to the first, so exposure is applied before the
    // colour matrix.
    const Image exposure = graded.node().inputs.at(0);
    ASSERT_EQ(exposure.node().name, "exposure");
    EXPECT_EQ(param<float>(exposure, "inputEV"), 1.5f); // slider 50 of -3...3
    EXPECT_TRUE(exposure.node().inputs.at(0).isSameImage(source_));
}

TEST_F(LutLoaderStages, TheLookStageFadesTheCubeOverItsInputInOneStep) {
    const FilterData theLook = look();
    const Image graded = LutLoader::applyCoreImageLUT(source_, theLook, 40);
    const ImageNode& step = graded.node();
    EXPECT_EQ(step.kind, NodeKind::ciStep);
    EXPECT_EQ(step.colorSpace, ColorSpace::itur709);
    EXPECT_EQ(step.alphaType, AlphaType::nonPremultiplied);
    EXPECT_EQ(step.format, PixelFormat::unspecified);
    EXPECT_EQ(step.size, source_.size());

    // The first input lies on top and the second beneath. With an opaque source and strength 40, a
    // looked value of 0.75 over 0.25 gives 0.4 x 0.75 + 0.6 x 0.25 = 0.45.
    const Image over = step.inputs.at(0);
    ASSERT_EQ(over.node().name, "CISourceOverCompositing");
    ASSERT_EQ(over.node().inputs.size(), 2u);
    EXPECT_TRUE(over.node().inputs[1].isSameImage(source_));
    const Image faded = over.node().inputs[0];
    ASSERT_EQ(faded.node().name, "CIColorMatrix");
    EXPECT_EQ(param<Float4>(faded, "inputRVector"), (Float4{1, 0, 0, 0}));
    // Strength 40 of 100 becomes an alpha factor of 0.4. The colour rows stay at identity, so the
    // fade is carried by alpha alone.
    EXPECT_EQ(param<Float4>(faded, "inputAVector"), (Float4{0, 0, 0, 0.4f}));
    const Image cube = faded.node().inputs.at(0);
    ASSERT_EQ(cube.node().name, "CIColorCubeWithColorSpace");
    EXPECT_EQ(cube.node().colorSpace, ColorSpace::itur709);
    EXPECT_EQ(param<std::int32_t>(cube, "inputCubeDimension"), 3);
    EXPECT_EQ(param<std::int32_t>(cube, "inputExtrapolate"), 1);
    EXPECT_TRUE(cube.node().inputs.at(0).isSameImage(source_));
}

TEST_F(LutLoaderStages, AtFullStrengthTheLookLeavesOutTheFadeAndRendersTheSamePixels) {
    const FilterData theLook = look(5);
    // Values inside and past 0...1, negative ones, translucent and opaque alphas.
    PixelBuffer pixels(37, 3);
    // Alphas cycle through 1, 0.3 and 0.6 from pixel to pixel; the colours run from -0.6 to about
    // 1.84.
    for (std::size_t i = 0; i < pixels.rgba.size(); ++i)
        pixels.rgba[i] = (i % 4 == 3) ? (i / 4 % 3 == 0 ? 1.0f : 0.3f * float(i / 4 % 3)) : float(i % 23) / 9.0f - 0.6f;
    const Image input = Image::fromPixels(std::move(pixels));
    const Image graded = LutLoader::applyCoreImageLUT(input, theLook, 100);
    const Image over = graded.node().inputs.at(0);
    ASSERT_EQ(over.node().name, "CISourceOverCompositing");
    EXPECT_EQ(over.node().inputs.at(0).node().name, "CIColorCubeWithColorSpace");
    EXPECT_TRUE(over.node().inputs.at(1).isSameImage(input));

    const Image looked = theLook.filter->apply(input, ColorSpace::itur709);
    // Builds by hand the fade that full strength leaves out: an identity matrix whose alpha factor
    // is 1.
    const Image faded = filters::colorMatrix(looked, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {0, 0, 0, 0});
    const auto context = loader_.sharedContext();
    // The comparison is exact, with no tolerance, so leaving out the fade may not change even the
    // last bit of a component.
    EXPECT_EQ(context->render(graded).rgba, context->render(filters::sourceOver(faded, input)).rgba);
}

TEST_F(LutLoaderStages, TheLookStageKeepsItsInputWhenItHasNothingToDo) {
    const FilterData theLook = look();
    EXPECT_TRUE(LutLoader::applyCoreImageLUT(source_, theLook, 0).isSameImage(source_));
    EXPECT_TRUE(LutLoader::applyCoreImageLUT(source_, theLook, -5).isSameImage(source_));
    // NaN needs its own check because comparisons such as NaN <= 0 are false, so a plain test for
    // zero or less would let it through.
    EXPECT_TRUE(LutLoader::applyCoreImageLUT(source_, theLook, NAN).isSameImage(source_));
    EXPECT_TRUE(LutLoader::applyCoreImageLUT(source_, std::nullopt, 100).isSameImage(source_));
    // Works on a copy that keeps its name and table but has no filter, as makeFilterData returns
    // for a table that does not fit its size.
    FilterData noFilter = theLook;
    noFilter.filter.reset();
    EXPECT_TRUE(LutLoader::applyCoreImageLUT(source_, noFilter, 100).isSameImage(source_));
}

TEST_F(LutLoaderStages, BaseLogConversionNeedsTheSourceToolAndAConversion) {
    // Install an Apple Log conversion of size 5 from a bundle of its own.
    testing::writeText(temp_ / "resources" / "AppleLog.cube", testing::cubeText(5));
    // Forced, so a cache cannot stand in for the new file. The conversion goes into a shared slot,
    // which is why loader_ sees it although it was built earlier.
    LutLoader::prepareLibrary(true, emptyEnvironment(temp_));
    // The source tool counts by being present: its intensity is 0 and the conversion still runs at
    // full strength.
    const std::vector<EditCollection> withSource{{.option = EditOption::source, .intensity = 0}};

    EXPECT_TRUE(loader_.applyLUT(source_, {}, CurrentBaseLog::appleLog).isSameImage(source_));
    EXPECT_TRUE(loader_.applyLUT(source_, withSource, CurrentBaseLog::regular).isSameImage(source_));
    const Image converted = loader_.applyLUT(source_, withSource, CurrentBaseLog::appleLog);
    ASSERT_EQ(converted.node().kind, NodeKind::ciStep);
    // At full strength the cube goes over the input unfaded.
    const Image cube = converted.node().inputs.at(0).node().inputs.at(0);
    ASSERT_EQ(cube.node().name, "CIColorCubeWithColorSpace");
    // Size 5 identifies the cube just installed; the looks in these tests have size 3 unless they
    // ask for another.
    EXPECT_EQ(param<std::int32_t>(cube, "inputCubeDimension"), 5);
    EXPECT_EQ(LutLoader::conversionFilter(CurrentBaseLog::appleLog)->name, "AppleLog");
}

TEST(LutLoader, DecimatedFrameIndexSharesIndicesAbove30Fps) {
    const MediaTime oneSecond = MediaTime::make(600, 600);
    EXPECT_EQ(LutLoader::decimatedFrameIndex(oneSecond, 30), 30);
    // Above 30 fps the index counts in thirtieths of a second, so one second at 60 fps gives 30
    // and neighbouring frames share an index. Slower footage keeps its own rate, as 24 shows
    // below.
    EXPECT_EQ(LutLoader::decimatedFrameIndex(oneSecond, 60), 30);
    EXPECT_EQ(LutLoader::decimatedFrameIndex(oneSecond, 24), 24);
    EXPECT_EQ(LutLoader::decimatedFrameIndex(oneSecond, 0), 30); // no usable rate: 30
    // 1/60 s x 30 = 0.5, which gives 0, the index of the very first frame.
    EXPECT_EQ(LutLoader::decimatedFrameIndex(MediaTime::make(1, 60), 60), 0);
    // Times that name no frame, whether negative, invalid or infinite, fall back to index 0.
    EXPECT_EQ(LutLoader::decimatedFrameIndex(MediaTime::make(-1, 1), 30), 0);
    EXPECT_EQ(LutLoader::decimatedFrameIndex(MediaTime::invalid, 30), 0);
    EXPECT_EQ(LutLoader::decimatedFrameIndex(MediaTime::positiveInfinity, 30), 0);
}

TEST(LutLoader, CancelExportStopsTheTaskAndRunsTheProCancelOnce) {
    TempFolder temp;
    LutLoader loader(emptyEnvironment(temp));
    loader.cancelExport(); // nothing running: only the flag
    EXPECT_TRUE(loader.isCancelRequested);

    // Copies of a stop_source share one stop state, so a stop requested through the loader's copy
    // shows up in this one.
    std::stop_source task;
    std::stop_source monitor;
    int cancels = 0;
    auto handle = std::make_shared<ProExportHandle>([&] { ++cancels; });
    loader.currentExportTask = task;
    loader.progressMonitorTask = monitor;
    loader.currentProHandle = handle;
    loader.cancelExport();
    // A second cancel, made directly on the handle, must not run the callback again; the count
    // below stays at 1.
    handle->cancel();
    EXPECT_TRUE(task.stop_requested());
    EXPECT_FALSE(loader.currentExportTask);
    EXPECT_FALSE(loader.currentProHandle);
    // Cancelling clears the export task and the handle but leaves the monitor task in place.
    EXPECT_TRUE(loader.progressMonitorTask);
    EXPECT_TRUE(handle->cancelled());
    EXPECT_EQ(cancels, 1);
}

TEST(LutLoader, TheContextLivesUntilPurged) {
    TempFolder temp;
    LutLoader loader(emptyEnvironment(temp));
    // Repeated calls return this same context until a purge; the next call after that makes a
    // different one.
    const auto context = loader.sharedContext();
    ASSERT_TRUE(context);
    EXPECT_EQ(loader.sharedContext(), context);
    EXPECT_EQ(context->options().workingFormat, PixelFormat::rgba16Float);
    loader.purgeContext();
    EXPECT_NE(loader.sharedContext(), context);
}

} // namespace
} // namespace tw
