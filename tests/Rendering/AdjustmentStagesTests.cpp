#include "Rendering/AdjustmentStages.h"
#include "Rendering/Adjustments/WhiteBalanceMatrix.h"

#include "Adjustments/AdjustmentTestSupport.h"

#include <cmath>
#include <numbers>

namespace tw {
namespace {

using namespace adjustments_test;

EditCollection entry(EditOption option, double intensity) { return {.option = option, .intensity = intensity}; }

float valueAt(EditOption option, double slider) { return static_cast<float>(valueFromSlider(option, slider)); }

// The node a tool built: the stage's result with any Core Image step unwrapped.
const ImageNode& built(const Image& image) {
    return image.node().kind == NodeKind::ciStep ? image.node().inputs.at(0).node() : image.node();
}

const Image kSource = solid({0.4f, 0.3f, 0.2f, 1}, 8, 6);

TEST(AdjustmentStages, aNeutralOrAbsentGradeBuildsNothing) {
    std::vector<EditCollection> neutral;
    for (EditOption option : allEditOptionCases()) neutral.push_back(entry(option, 0));
    for (const auto& edits : {neutral, std::vector<EditCollection>{}}) {
        EXPECT_TRUE(applyBasicAdjustments(kSource, edits).isSameImage(kSource));
        EXPECT_TRUE(applyHalation(kSource, edits).isSameImage(kSource));
    }
    // Effects act only above 0: negative sliders build nothing either.
    const std::vector<EditCollection> negative{entry(EditOption::halation, -10), entry(EditOption::glitch, -5),
                                               entry(EditOption::bloom, -1)};
    EXPECT_TRUE(applyHalation(kSource, negative).isSameImage(kSource));
}

struct ToolCase {
    const char* what;
    std::vector<EditCollection> edits;
    const char* node;
    KernelParams params;
};

TEST(AdjustmentStages, eachActiveToolBuildsItsNodeWithItsParameters) {
    const auto tintRows = WhiteBalanceMatrix::shared().tintRows(90);
    EditCollection vignette = entry(EditOption::vignette, 100);
    vignette.size = 0;
    const std::vector<ToolCase> cases = {
        {"exposure", {entry(EditOption::exposure, 50)}, "exposure", {{"inputEV", valueAt(EditOption::exposure, 50)}}},
        {"saturation", {entry(EditOption::saturation, -100)}, "saturation", {{"saturation", 0.0f}}},
        {"contrast", {entry(EditOption::contrast, 100)}, "contrast", {{"contrast", 1.25f}}},
        {"shadows", {entry(EditOption::shadow, 50)}, "CIHighlightShadowAdjust",
         {{"inputShadowAmount", 0.5f}, {"inputHighlightAmount", 1.0f}}},
        {"highlights", {entry(EditOption::highlight, -100)}, "HighlightAdjustFragment", {{"amount", -1.0f}}},
        {"blacks alone", {entry(EditOption::blacks, -100)}, "blacks_whites_fragment",
         {{"params", Float4{-1, 0, 0.18f, 2}}}},
        {"whites alone", {entry(EditOption::whites, 50)}, "blacks_whites_fragment", {{"params", Float4{0, 0.5f, 0.18f, 2}}}},
        {"blacks and whites in one pass", {entry(EditOption::whites, 100), entry(EditOption::blacks, 20)},
         "blacks_whites_fragment", {{"params", Float4{valueAt(EditOption::blacks, 20), 1, 0.18f, 2}}}},
        {"temperature alone", {entry(EditOption::temperature, 100)}, "white_balance_fragment",
         {{"row0", Float4{1, 0, 0, 1}}, {"row1", Float4{0, 1, 0, 0}}, {"row2", Float4{0, 0, 1, 0}},
          {"params", Float4{1, 0, 0, 0}}}},
        {"tint alone gets temperature 0", {entry(EditOption::tint, 100)}, "white_balance_fragment",
         {{"row0", tintRows[0]}, {"row1", tintRows[1]}, {"row2", tintRows[2]}, {"params", Float4{0, 1, 0, 0}}}},
        {"hue", {entry(EditOption::hue, 100)}, "CIHueAdjust", {{"inputAngle", std::numbers::pi_v<float> / 2}}},
        {"vibrance", {entry(EditOption::vibrance, 50)}, "vibrance", {{"amount", 0.5f}}},
        {"sharpness", {entry(EditOption::sharpen, -100)}, "CISharpenLuminance",
         {{"inputSharpness", -2.0f}, {"inputRadius", 1.69f}}},
        {"vignette with size 0", {vignette}, "VignetteFragment", {{"params", Float2{1, 0}}}},
    };
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Image out = applyBasicAdjustments(kSource, c.edits);
        const ImageNode& node = built(out);
        EXPECT_EQ(node.name, c.node);
        EXPECT_EQ(node.params, c.params);
        EXPECT_TRUE(node.inputs.at(0).isSameImage(kSource));
        EXPECT_EQ(out.size(), kSource.size());
        EXPECT_EQ(out.node().format, PixelFormat::unspecified);
    }
}

TEST(AdjustmentStages, theBasicAdjustmentsRunInTheirFixedOrder) {
    std::vector<EditCollection> edits;
    for (EditOption option : allEditOptionCases()) edits.push_back(entry(option, 40));
    std::reverse(edits.begin(), edits.end()); // the list's order does not matter
    EXPECT_EQ(chainNames(applyBasicAdjustments(kSource, edits), kSource),
              (std::vector<std::string>{"exposure", "saturation", "contrast", "CIHighlightShadowAdjust",
                                        "HighlightAdjustFragment", "blacks_whites_fragment", "white_balance_fragment",
                                        "CIHueAdjust", "vibrance", "CISharpenLuminance", "VignetteFragment"}));
}

TEST(AdjustmentStages, theGlowStageRunsHalationGlitchAndBloomInOrder) {
    EditCollection halation = entry(EditOption::halation, 50);
    halation.threshold = 1;
    halation.glow = 0.5f;
    EditCollection bloom = entry(EditOption::bloom, 100);
    bloom.threshold = 0;
    const Image out = applyHalation(kSource, std::vector{bloom, entry(EditOption::glitch, 50), halation});
    EXPECT_EQ(chainNames(out, kSource),
              (std::vector<std::string>{"halationCompositeFragment", "TVFragment", "halationCompositeFragment"}));

    const Image& tv = out.node().inputs.at(0);
    const Image& halationComposite = tv.node().inputs.at(0);
    EXPECT_EQ(param<float>(tv, "intensity"), 5.0f);
    EXPECT_EQ(param<float>(halationComposite, "intensity"), 0.5f);
    EXPECT_EQ(param<float>(out, "intensity"), 0.7f); // bloom at 100 is at most 0.7
    EXPECT_EQ(param<float>(out, "gain"), 3.0f);
    // The knee centres reach the extract passes: 1 * 0.55 + 0.3 for halation, 0.1 for a bloom threshold of 0.
    const auto kneeOf = [](const Image& composite) {
        const Image& extract = composite.node().inputs.at(1).node().inputs.at(0);
        return param<float>(extract, "kneeCenter");
    };
    EXPECT_FLOAT_EQ(kneeOf(halationComposite), 0.85f);
    EXPECT_FLOAT_EQ(kneeOf(out), 0.1f);
}

TEST(AdjustmentStages, glowStrengthMustPassItsThreshold) {
    struct Case {
        EditOption option;
        double intensity;
        bool builds;
        float strength;
    };
    for (const Case c : {Case{EditOption::halation, 0.05, false, 0}, Case{EditOption::halation, 0.2, true, 0.002f},
                         Case{EditOption::halation, 250, true, 1.0f}, Case{EditOption::bloom, 0.1, false, 0},
                         Case{EditOption::bloom, 1, true, 0.007f}}) {
        SCOPED_TRACE(::testing::Message() << name(c.option) << " at " << c.intensity);
        const Image out = applyHalation(kSource, std::vector{entry(c.option, c.intensity)});
        if (!c.builds) {
            EXPECT_TRUE(out.isSameImage(kSource));
            continue;
        }
        ASSERT_EQ(out.node().name, "halationCompositeFragment");
        EXPECT_FLOAT_EQ(param<float>(out, "intensity"), c.strength);
    }
}

TEST(AdjustmentStages, valuesThatAreNotFiniteLeaveTheImageInPlace) {
    const double bad[] = {NAN, INFINITY, -INFINITY, 1e300};
    for (const double intensity : bad) {
        for (EditOption option : allEditOptionCases()) {
            const std::vector edits{entry(option, intensity)};
            EXPECT_TRUE(applyBasicAdjustments(kSource, edits).isSameImage(kSource)) << name(option) << " " << intensity;
            EXPECT_TRUE(applyHalation(kSource, edits).isSameImage(kSource)) << name(option) << " " << intensity;
        }
    }
    // The entry's other fields too.
    EditCollection vignette = entry(EditOption::vignette, 50);
    vignette.size = NAN;
    EditCollection halation = entry(EditOption::halation, 50);
    halation.glow = INFINITY;
    EditCollection bloom = entry(EditOption::bloom, 50);
    bloom.threshold = NAN;
    EXPECT_TRUE(applyBasicAdjustments(kSource, std::vector{vignette}).isSameImage(kSource));
    EXPECT_TRUE(applyHalation(kSource, std::vector{halation, bloom}).isSameImage(kSource));
    // One bad tool does not stop the others.
    const Image out = applyBasicAdjustments(kSource, std::vector{entry(EditOption::exposure, NAN), entry(EditOption::vibrance, 50)});
    EXPECT_EQ(chainNames(out, kSource), (std::vector<std::string>{"vibrance"}));
}

// A vertical edge: dark on the left, light on the right.
Image edge(int w = 24, int h = 6) {
    return pixels(w, h, [&](int x, int) { return x < w / 2 ? Float4{0.1f, 0.1f, 0.1f, 1} : Float4{0.6f, 0.6f, 0.6f, 1}; });
}

struct RenderCase {
    const char* what;
    Image input;
    std::vector<EditCollection> edits;
    std::function<void(const PixelBuffer& before, const PixelBuffer& after)> check;
};

TEST(AdjustmentStages, renderedBehaviourOnSmallPictures) {
    EditCollection vignette = entry(EditOption::vignette, 100);
    vignette.size = 0.5f;
    const Image colour = solid({0.5f, 0.25f, 0.1f, 1}, 6, 4);
    const Image grey = solid({0.3f, 0.3f, 0.3f, 1}, 6, 4);
    const std::vector<RenderCase> cases = {
        {"exposure +1 doubles linear values", colour, {entry(EditOption::exposure, displayValue(EditOption::exposure, 1.0))},
         [](const PixelBuffer& before, const PixelBuffer& after) {
             for (std::size_t i = 0; i < after.rgba.size(); ++i)
                 EXPECT_NEAR(after.rgba[i], i % 4 == 3 ? before.rgba[i] : 2 * before.rgba[i], 1e-5f);
         }},
        {"saturation 0 gives grey", colour, {entry(EditOption::saturation, -100)},
         [](const PixelBuffer& before, const PixelBuffer& after) {
             const Float4 p = pixelAt(after, 2, 2);
             EXPECT_NEAR(p[0], p[1], 1e-6f);
             EXPECT_NEAR(p[1], p[2], 1e-6f);
             EXPECT_NEAR(p[0], luma(pixelAt(before, 2, 2)), 1e-6f);
         }},
        {"a warmer temperature raises red over blue on grey", grey, {entry(EditOption::temperature, 60)},
         [](const PixelBuffer&, const PixelBuffer& after) {
             const Float4 p = pixelAt(after, 2, 2);
             EXPECT_GT(p[0], p[2] * 1.1f);
             EXPECT_NEAR(luma(p), 0.3f, 1e-5f);
         }},
        {"a cooler temperature raises blue over red on grey", grey, {entry(EditOption::temperature, -60)},
         [](const PixelBuffer&, const PixelBuffer& after) {
             const Float4 p = pixelAt(after, 2, 2);
             EXPECT_GT(p[2], p[0] * 1.1f);
         }},
        {"negative sharpness softens an edge", edge(), {entry(EditOption::sharpen, -100)},
         [](const PixelBuffer& before, const PixelBuffer& after) {
             const auto step = [](const PixelBuffer& b) { return b.pixel(12, 3)[1] - b.pixel(11, 3)[1]; };
             EXPECT_LT(step(after), 0.6f * step(before));
             EXPECT_NEAR(after.pixel(0, 3)[1], 0.1f, 1e-4f); // flat areas stay
         }},
        {"positive sharpness steepens it", edge(), {entry(EditOption::sharpen, 100)},
         [](const PixelBuffer& before, const PixelBuffer& after) {
             const auto step = [](const PixelBuffer& b) { return b.pixel(12, 3)[1] - b.pixel(11, 3)[1]; };
             EXPECT_GT(step(after), 1.5f * step(before));
         }},
        {"a positive vignette darkens the corners and leaves the centre", solid({0.5f, 0.5f, 0.5f, 1}, 40, 30),
         {vignette},
         [](const PixelBuffer&, const PixelBuffer& after) {
             EXPECT_NEAR(after.pixel(20, 15)[0], 0.5f, 1e-3f);
             for (const auto& [x, y] : {std::pair{0, 0}, {39, 0}, {0, 29}, {39, 29}}) EXPECT_LT(after.pixel(x, y)[0], 0.2f);
         }},
        {"a neutral grade renders the picture unchanged", colour, {entry(EditOption::exposure, 0)},
         [](const PixelBuffer& before, const PixelBuffer& after) { EXPECT_EQ(after.rgba, before.rgba); }},
    };
    for (const RenderCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.check(render(c.input), render(applyBasicAdjustments(c.input, c.edits)));
    }
}

} // namespace
} // namespace tw
