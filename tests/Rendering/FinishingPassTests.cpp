/*
 * Runs finishing edits through applyFinishingPass and judges the result mainly by the node graph
 * it builds, reading node names, parameters and inputs instead of pixels. Pass gathers the call's
 * arguments, chain and findNode walk back from the output image towards the source, and param
 * reads the output node itself. The curve tests go below the pass and check the sampled tables
 * directly, and the last test also renders, to see the curve reach the picture in the right
 * channel.
 */
#include "Rendering/FinishingPass.h"

#include "Platform/Image/RenderContext.h"
#include "Rendering/Finishing/GrainLayerParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tw {
namespace {

// Non-finite slider positions, which have to be dropped like a zero position and not treated as a
// very strong effect.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Opaque mid grey: the fourth float of each pixel is alpha and stays 1. Every call makes a
// separate image, so a test that checks identity has to keep one and compare against that.
Image grey(int width = 32, int height = 18) {
    PixelBuffer pixels(width, height);
    for (std::size_t i = 0; i < pixels.pixelCount(); ++i)
        for (std::size_t c = 0; c < 4; ++c) pixels.rgba[4 * i + c] = c == 3 ? 1.0f : 0.18f;
    return Image::fromPixels(std::move(pixels));
}

// Sets only the tool and its slider; a test that needs a blur mode, size or glow assigns it to the
// returned entry.
EditCollection finishingEntry(EditOption option, double intensity) {
    EditCollection e;
    e.option = option;
    e.intensity = intensity;
    return e;
}

// Keeps the points exactly as written, unsorted or outside the unit square, because the curve
// tests depend on feeding such input.
std::vector<CurvePoint> points(std::initializer_list<std::pair<double, double>> xy) {
    std::vector<CurvePoint> made;
    for (auto [x, y] : xy) made.emplace_back(x, y);
    return made;
}

// An aggregate whose defaults leave every tool absent. The tests fill it both by position, as in
// Pass{{entry}}, and by designated member, so edits has to stay the first member and the others in
// this order.
struct Pass {
    std::vector<EditCollection> edits;
    std::optional<HSLAdjustments> hsl;
    std::optional<CurvePointsByChannel> curves;
    std::optional<ColorWheelsAdjustments> wheels;
    std::int64_t frameIndex = 0;
    // With still set the grain seed ignores frameIndex; the seed table in GrainColourAndSeed
    // relies on that.
    bool still = true;
    bool linear = false;

    // An empty alive callback stands for no owner check. The result is empty when the owner is
    // gone, so tests that dereference it directly count on an owner that is present.
    std::optional<Image> run(const Image& image, const OwnerAliveCheck& alive = {}) const {
        return applyFinishingPass(alive, image, edits, hsl, curves, linear, wheels, frameIndex, still);
    }
};

// Looks at the output node alone, so it suits a tool that runs last in its test; earlier steps
// need findNode. T must be the exact type stored, since std::get throws on any other.
template <class T>
T param(const Image& image, const std::string& key) {
    return std::get<T>(image.node().params.at(key));
}

// The nodes from the output down the first-input chain, output first.
std::vector<const ImageNode*> chain(const Image& output) {
    // The walk ends at the source, which is not listed, so an untouched picture gives an empty
    // chain.
    std::vector<const ImageNode*> nodes;
    // Down the picture's path: the blend's picture is its background, its second input.
    for (const ImageNode* at = &output.node(); at->kind != NodeKind::source;
         at = &(at->name == "screenBlend" ? at->inputs.back() : at->inputs.front()).node())
        nodes.push_back(at);
    return nodes;
}

// Returns the match nearest the output, or null, so callers assert before they dereference. With
// several blur passes that would be the last one to run.
const ImageNode* findNode(const Image& output, const std::string& name) {
    for (const ImageNode* node : chain(output))
        if (node->name == name) return node;
    return nullptr;
}

TEST(FinishingPass, AbsentNeutralOrBrokenToolsBuildNothing) {
    CurvePointsByChannel singlePoints;
    // A lone point bends the table when curveTable is called directly, yet the pass has to treat a
    // channel with a single point as having no curve.
    for (CurveChannel channel : allCurveChannels()) singlePoints[channel] = points({{0.5, 0.9}});
    CurvePointsByChannel outsideOnly;
    outsideOnly[CurveChannel::red] = points({{-0.5, 0.2}, {1.5, 0.3}});
    ColorWheelsAdjustments hueOnly;
    // A hue only says where a push would go; with strength and luminance left at their defaults
    // there is nothing to push.
    hueOnly.shadows.hue = 200;

    struct Case {
        const char* name;
        Pass pass;
    };
    // Small values count as neutral too. An HSL hue unit is 1.8 degrees, so 0.0049 is about 0.0088
    // degrees and falls under the hundredth named in its row.
    const Case cases[] = {
        {"nothing", {}},
        {"effects at 0", {{finishingEntry(EditOption::scratch, 0), finishingEntry(EditOption::motion, 0), finishingEntry(EditOption::grain, 0)}}},
        {"negative effects", {{finishingEntry(EditOption::scratch, -5), finishingEntry(EditOption::motion, -1), finishingEntry(EditOption::grain, -9)}}},
        {"NaN effects", {{finishingEntry(EditOption::scratch, kNaN), finishingEntry(EditOption::motion, kNaN), finishingEntry(EditOption::grain, kNaN)}}},
        {"infinite effects", {{finishingEntry(EditOption::scratch, kInf), finishingEntry(EditOption::motion, kInf), finishingEntry(EditOption::grain, kInf)}}},
        {"grain at 0.01", {{finishingEntry(EditOption::grain, 0.01)}}},
        {"neutral HSL", {.hsl = HSLAdjustments{{{HSLBand::red, {0.005, 0, 0}}}}}},
        {"HSL hue below a hundredth of a degree", {.hsl = HSLAdjustments{{{HSLBand::green, {0.0049, 0, 0}}}}}},
        {"default curves", {.curves = defaultCurves()}},
        {"one point per channel", {.curves = singlePoints}},
        {"points outside the square", {.curves = outsideOnly}},
        {"neutral wheels", {.wheels = ColorWheelsAdjustments::neutral()}},
        {"wheels with hue only", {.wheels = hueOnly}},
    };
    // One input serves all cases because the check is for identity: a pass that returned an equal
    // copy, or wrapped the picture in a node without effect, would fail.
    const Image input = grey();
    for (const Case& c : cases) {
        const auto out = c.pass.run(input);
        ASSERT_TRUE(out) << c.name;
        EXPECT_TRUE(out->isSameImage(input)) << c.name << ": " << out->node().name;
    }
}

TEST(FinishingPass, GoneOwnerYieldsNothing) {
    // Grain at 50 gives the pass real work, so the empty result can only come from the owner
    // check.
    Pass pass{{finishingEntry(EditOption::grain, 50)}};
    EXPECT_FALSE(pass.run(grey(), [] { return false; }));
    EXPECT_TRUE(pass.run(grey(), [] { return true; }));
}

TEST(FinishingPass, StepsRunInTheirFixedOrder) {
    EditCollection grain = finishingEntry(EditOption::grain, 40);
    grain.size = 0.5f;
    Pass pass;
    // The edits are listed in the reverse of their running order, which shows that the list's
    // order has no influence.
    pass.edits = {grain, finishingEntry(EditOption::motion, 30), finishingEntry(EditOption::scratch, 50)};
    pass.hsl = HSLAdjustments{{{HSLBand::blue, {20, 0, 0}}}};
    pass.curves = CurvePointsByChannel{{CurveChannel::rgb, points({{0, 0}, {0.5, 0.6}, {1, 1}})}};
    pass.wheels = ColorWheelsAdjustments{};
    pass.wheels->global.strength = 30;

    const Image out = *pass.run(grey());
    std::vector<std::string> names;
    for (const ImageNode* node : chain(out)) names.push_back(node->name);
    // Reads backwards in time: the scratch blend runs first, then HSL, curves, wheels and blur,
    // and grain comes last. One motion edit adds four blur nodes, and the curves filter sits
    // inside a ciStep.
    const std::vector<std::string> expected{
        "filmGrainFragment",    "blur_effect_fragment", "blur_effect_fragment", "blur_effect_fragment",
        "blur_effect_fragment", "ColorWheelsFragment",  "ciStep",               "CIColorCurves",
        "hsl_fragment",         "screenBlend"};
    EXPECT_EQ(names, expected);
}

TEST(FinishingPass, EffectsTakeTheRawSliderPosition) {
    // A position of 250 lies beyond the slider's end and has to give the same strength, 1, as 100
    // would.
    EditCollection motion = finishingEntry(EditOption::motion, 250);
    motion.blurMode = BlurMode::zoom;
    motion.direction = 25;
    motion.blurCenterX = 0.3f;
    motion.blurCenterY = 0.6f;
    motion.blurRadius = 0.4f;
    const Image out = *Pass{{finishingEntry(EditOption::scratch, 100), motion}}.run(grey());

    const ImageNode* scratch = findNode(out, "screenBlend");
    ASSERT_NE(scratch, nullptr);
    EXPECT_FLOAT_EQ(std::get<float>(scratch->params.at("intensity")), 4.0f);
    EXPECT_EQ(scratch->inputs[0].size(), grey().size()); // the overlay is fitted to the picture
    // Scratch is the first step, so the blend's picture is the source itself, with nothing in
    // between.
    EXPECT_TRUE(scratch->inputs[1].node().kind == NodeKind::source);

    const ImageNode& lastPass = out.node();
    EXPECT_EQ(std::get<std::int32_t>(lastPass.params.at("mode")), 1);
    EXPECT_FLOAT_EQ(std::get<Float4>(lastPass.params.at("shape"))[1], 0.206f / 8); // strength 1: 1^2.47 * 0.206
    // The radius is scaled by 0.45, so 0.4 arrives as 0.18.
    EXPECT_FLOAT_EQ(std::get<Float4>(lastPass.params.at("shape"))[2], 0.4f * 0.45f);
    EXPECT_EQ(std::get<Float2>(lastPass.params.at("centre")), (Float2{0.3f, 0.6f}));
    // A direction of 25 gives a second component of 1, as a quarter turn does when 100 is the full
    // circle.
    EXPECT_NEAR(std::get<Float2>(lastPass.params.at("direction"))[1], 1.0f, 1e-6f);
}

TEST(FinishingPass, GrainColourAndSeed) {
    struct Case {
        float glow;
        float colour;
        bool still;
        std::int64_t frame;
        std::uint32_t seed;
    };
    // Glow carries the colour amount only between 2 and 3, as glow minus 2: 2.5 gives 0.5 and 3
    // gives 1, while 0.5 and 3.5 both give 0. A moving frame's seed is the step times frame plus
    // one, and a negative frame counts as frame 0, so -4 shares its seed.
    const Case cases[] = {
        {2.5f, 0.5f, true, 7, 0x9E3779B9u},
        {0.5f, 0.0f, true, 0, 0x9E3779B9u},
        {3.5f, 0.0f, false, 0, 2135587861u},
        {2.0f, 0.0f, false, 1, static_cast<std::uint32_t>(2ull * 2135587861u)},
        {3.0f, 1.0f, false, -4, 2135587861u},
    };
    for (const Case& c : cases) {
        EditCollection grain = finishingEntry(EditOption::grain, 60);
        grain.glow = c.glow;
        grain.size = 0.7f;
        Pass pass{{grain}};
        pass.still = c.still;
        pass.frameIndex = c.frame;
        const Image out = *pass.run(grey(64, 36));
        ASSERT_EQ(out.node().name, "filmGrainFragment");
        // The expected values come from the same parameter function, so this pins which seed,
        // colour and picture size the pass hands over, not the grain formula.
        const auto expected = grainLayerParameters(c.seed, 60, 0.7f, c.colour, 64, 36, FilmGrainRecipe::standard());
        EXPECT_EQ(param<Float2>(out, "chromaParams"), expected.chromaParams) << c.glow;
        EXPECT_EQ(param<Float2>(out, "plateOffset"), expected.plateOffset) << c.frame;
        EXPECT_EQ(param<Float2>(out, "plateFlip"), expected.plateFlip) << c.frame;
        EXPECT_FLOAT_EQ(param<float>(out, "amplitude"), expected.amplitude);
    }
    EXPECT_EQ(grainSeed(false, 5), grainSeed(false, 5));
    EXPECT_EQ(grainSeed(false, std::numeric_limits<std::int64_t>::max()), 0u); // 2^63 * odd step wraps to 0 modulo 2^32
}

TEST(FinishingPass, HSLAndWheelValuesAreScaledAndClamped) {
    Pass pass;
    // Sliders are clamped to 100 either way before scaling: a hue of 150 becomes 180 degrees in
    // radians, -50 becomes -90 degrees, and a saturation of -250 becomes -1. Red fills the first
    // slot of the Lo vector and purple the third of Hi.
    pass.hsl = HSLAdjustments{{{HSLBand::red, {150, -250, 50}}, {HSLBand::purple, {-50, 0, 0}}}};
    pass.wheels = ColorWheelsAdjustments{};
    pass.wheels->shadows = {720, 150, -250};
    pass.wheels->global = {30, -5, 10};
    const Image out = *pass.run(grey());
    const ImageNode* hsl = findNode(out, "hsl_fragment");
    ASSERT_NE(hsl, nullptr);
    EXPECT_EQ(std::get<Float4>(hsl->params.at("hueAdjLo")), (Float4{180 * 0.017453292f, 0, 0, 0}));
    EXPECT_EQ(std::get<Float4>(hsl->params.at("hueAdjHi")), (Float4{0, 0, -90 * 0.017453292f, 0}));
    EXPECT_EQ(std::get<Float4>(hsl->params.at("satAdjLo")), (Float4{-1, 0, 0, 0}));
    EXPECT_EQ(std::get<Float4>(hsl->params.at("lumAdjLo")), (Float4{0.5f, 0, 0, 0}));
    // Strength has a floor of 0, so global's -5 vanishes, while luminance keeps its sign and -250
    // becomes -1. Shadows take the first slot and global the last.
    EXPECT_EQ(param<Float4>(out, "strength"), (Float4{1, 0, 0, 0}));
    EXPECT_EQ(param<Float4>(out, "lums"), (Float4{-1, 0, 0, 0.1f}));
}

TEST(CurveTable, ClampsFiltersAndCloses) {
    const auto identity = curveTable(points({{0, 0}, {1, 1}}), 256);
    ASSERT_EQ(identity.size(), 256u);
    for (std::size_t i = 0; i < 256; ++i) EXPECT_NEAR(identity[i], i / 255.0f, 1e-6f);
    // Points with either coordinate outside 0 to 1 are dropped, not clamped. All three go here,
    // and the ends added to the empty list make the identity.
    EXPECT_EQ(curveTable(points({{-0.2, 0.5}, {0.5, 2}, {1.2, 0.1}}), 256), identity);
    // A lone middle point gets both ends added; the table is sampled at i / (count - 1).
    const auto lifted = curveTable(points({{0.5, 0.7}}), 3);
    EXPECT_EQ(lifted, (std::vector<float>{0, 0.7f, 1}));
    // Unsorted input is sorted first.
    EXPECT_EQ(curveTable(points({{1, 1}, {0.5, 0.7}, {0, 0}}), 3), lifted);
    // A single sample would make count - 1 zero, so this case has to yield the curve's start
    // without dividing.
    EXPECT_EQ(curveTable(points({{0, 0}, {1, 1}}), 1), (std::vector<float>{0}));
    EXPECT_TRUE(curveTable(points({{0, 0}, {1, 1}}), 0).empty());
}

TEST(ColorCurves, MasterCurveThenChannelCurves) {
    CurvePointsByChannel redOnly{{CurveChannel::red, points({{0, 0}, {0.5, 0.7}, {1, 1}})}};
    const auto data = colorCurvesData(redOnly);
    ASSERT_EQ(data.size(), 768u);
    // Entry 128 sits at 128/255, about 0.502, slightly past the control point, hence the wider
    // tolerance.
    EXPECT_NEAR(data[3 * 128], 0.7f, 0.01f);
    for (std::size_t i = 0; i < 256; ++i) {
        EXPECT_NEAR(data[3 * i + 1], i / 255.0f, 1e-6f);
        EXPECT_NEAR(data[3 * i + 2], i / 255.0f, 1e-6f);
    }

    // A master curve that halves everything, then a red curve read at the halved level.
    const auto redPoints = points({{0, 0}, {0.5, 1}, {1, 1}});
    CurvePointsByChannel both{{CurveChannel::rgb, points({{0, 0}, {1, 0.5}})}, {CurveChannel::red, redPoints}};
    const auto folded = colorCurvesData(both);
    const float halved = 0.5f * 200 / 255;
    EXPECT_NEAR(folded[3 * 200 + 1], halved, 1e-5f);
    EXPECT_NEAR(folded[3 * 200 + 2], halved, 1e-5f);
    const auto red = curveTable(redPoints, 256);
    // Level 200 halved lands at about 100 in the red table. Float rounding may truncate it to 99,
    // but interpolating towards the next entry gives the same value either way.
    const float position = halved * 255;
    const auto i = static_cast<std::size_t>(position);
    EXPECT_NEAR(folded[3 * 200], red[i] + (position - i) * (red[i + 1] - red[i]), 1e-5f);
    EXPECT_GT(folded[3 * 200], halved);
}

TEST(ColorCurves, StepNamesItsSpaceAndRenders) {
    const CurvePointsByChannel redCurve{{CurveChannel::red, points({{0, 0}, {0.5, 0.7}, {1, 1}})}};
    const Image input = grey(4, 4);
    const Image step = applyColorCurves({}, input, redCurve, false);
    EXPECT_EQ(step.node().kind, NodeKind::ciStep);
    EXPECT_EQ(step.node().colorSpace, ColorSpace::itur709);
    EXPECT_EQ(step.node().inputs.front().node().name, "CIColorCurves");
    EXPECT_EQ(applyColorCurves({}, input, redCurve, true).node().colorSpace, ColorSpace::extendedLinearSRGB);
    // A gone owner still gets a step back, but one wrapped straight around the input with no
    // curves filter, unlike the whole pass, which returns nothing.
    EXPECT_TRUE(applyColorCurves([] { return false; }, input, redCurve, false).node().inputs.front().isSameImage(input));

    // Float output keeps 8-bit rounding out of the result, which the 1e-4 tolerance on the
    // untouched channels needs.
    const auto context = RenderContext::create({PixelFormat::rgba32Float, 0});
    const PixelBuffer out = context->render(step);
    EXPECT_GT(out.pixel(1, 1)[0], 0.2f);
    EXPECT_NEAR(out.pixel(1, 1)[1], 0.18f, 1e-4f);
    EXPECT_NEAR(out.pixel(1, 1)[2], 0.18f, 1e-4f);
}

} // namespace
} // namespace tw
