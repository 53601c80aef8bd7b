/*
 * Builds small image graphs and checks what their nodes record, not the pixels a render would
 * give. Filter functions, ColorCubeFilter::apply and coreImageStep return an Image whose node
 * holds a kind, name, parameters, inputs and output size, and the tests read those back.
 * isSameImage ties a node's input to the very image passed in, so tests that need it keep their
 * sources in locals. The rest covers null images, mismatched buffers and the kernel registry,
 * where an unknown name ends the process.
 */
#include "Platform/Image/ColorCubeFilter.h"
#include "Platform/Image/Filters.h"
#include "Platform/Image/KernelRegistry.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

Image source(int w = 8, int h = 4) { return Image::fromPixels(test::chart(w, h)); }

// Red varies fastest, then green, then blue, and alpha stays 1. For n = 2 that gives 8 entries of
// four floats, the second being (1, 0, 0, 1). n must be at least 2, because n - 1 is the divisor.
std::shared_ptr<const std::vector<float>> identityTable(int n) {
    auto table = std::make_shared<std::vector<float>>();
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
                table->insert(table->end(), {float(r) / (n - 1), float(g) / (n - 1), float(b) / (n - 1), 1.0f});
    return table;
}

// One row of the table below: name is both the expected node name and the trace label, and build
// makes the image from the shared input.
struct BuiltinCase {
    const char* name;
    std::function<Image(const Image&)> build;
    KernelParams params;
    ImageSize size;
};

// Runs the single-input builtins through the same checks, so a new one needs only another row.
TEST(GraphIntrospection, builtinsRecordKindNameParamsInputsAndSize) {
    const auto cube = *ColorCubeFilter::make(2, identityTable(2));
    const Float4 r{1, 0, 0, 0}, g{0, 1, 0, 0}, b{0, 0, 1, 0}, a{0, 0, 0, 0.5f}, bias{0, 0, 0, 0};
    // Some lambdas capture the cube and the vectors by reference, so those are declared first and
    // outlive the table. The Lanczos size shows that the aspect ratio stretches the width only: 8
    // * 0.5 * 2 = 8 wide and 4 * 0.5 = 2 high. The cube row expects inputExtrapolate 1, what make
    // gives when the flag is left out.
    const std::vector<BuiltinCase> cases = {
        {"exposure", [](const Image& i) { return filters::exposure(i, 1.5f); }, {{"inputEV", 1.5f}}, {8, 4}},
        {"CIColorMatrix", [&](const Image& i) { return filters::colorMatrix(i, r, g, b, a, bias); },
         {{"inputRVector", r}, {"inputGVector", g}, {"inputBVector", b}, {"inputAVector", a}, {"inputBiasVector", bias}},
         {8, 4}},
        {"CIColorCubeWithColorSpace", [&](const Image& i) { return cube.apply(i); },
         {{"inputCubeDimension", std::int32_t{2}}, {"inputExtrapolate", std::int32_t{1}}}, {8, 4}},
        {"CIGaussianBlur", [](const Image& i) { return filters::gaussianBlur(i, 2.0f); }, {{"inputRadius", 2.0f}}, {8, 4}},
        {"CILanczosScaleTransform", [](const Image& i) { return filters::lanczosScale(i, 0.5f, 2.0f); },
         {{"inputScale", 0.5f}, {"inputAspectRatio", 2.0f}}, {8, 2}},
        {"resample", [](const Image& i) { return filters::resample(i, {3, 5}); }, {}, {3, 5}},
    };
    const Image input = source();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Image out = c.build(input);
        // Fatal, because the checks that follow read the node.
        ASSERT_FALSE(out.isNull());
        EXPECT_EQ(out.node().kind, NodeKind::builtin);
        EXPECT_EQ(out.node().name, c.name);
        EXPECT_EQ(out.node().params, c.params);
        // Fatal too, since inputs[0] is read next.
        ASSERT_EQ(out.node().inputs.size(), 1u);
        EXPECT_TRUE(out.node().inputs[0].isSameImage(input));
        EXPECT_EQ(out.size(), c.size);
        // A builtin does not choose a pixel format, unlike a coreImageStep, which records the one
        // it is given.
        EXPECT_EQ(out.node().format, PixelFormat::unspecified);
        // Identity belongs to the node: a second Image wrapped around the same node pointer counts
        // as the same image.
        EXPECT_TRUE(out.isSameImage(Image(out.nodePointer())));
    }
}

// A matrix that changes nothing is not folded away; callers get a new node and not their input
// back.
TEST(GraphIntrospection, identityColorMatrixStillBuildsANode) {
    const Image input = source();
    const Image out = filters::colorMatrix(input, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {0, 0, 0, 0});
    EXPECT_FALSE(out.isSameImage(input));
    EXPECT_EQ(out.node().name, "CIColorMatrix");
}

// Neither input covers the result alone: 8x2 over 3x6 gives 8x6, the larger value on each axis.
// The foreground must stay input 0, as compositing is not symmetric.
TEST(GraphIntrospection, sourceOverCoversBothExtentsAndKeepsInputOrder) {
    const Image fg = source(8, 2), bg = source(3, 6);
    const Image out = filters::sourceOver(fg, bg);
    EXPECT_EQ(out.node().name, "CISourceOverCompositing");
    ASSERT_EQ(out.node().inputs.size(), 2u);
    EXPECT_TRUE(out.node().inputs[0].isSameImage(fg));
    EXPECT_TRUE(out.node().inputs[1].isSameImage(bg));
    EXPECT_EQ(out.size(), (ImageSize{8, 6}));
}

// The colour space given to make is the default for apply, and an argument to apply replaces it
// for that node.
TEST(GraphIntrospection, cubeNodeCarriesItsColorSpaceAndTheOverride) {
    const auto cube = *ColorCubeFilter::make(2, identityTable(2), ColorSpace::sRGB, false);
    EXPECT_EQ(cube.apply(source()).node().colorSpace, ColorSpace::sRGB);
    const Image overridden = cube.apply(source(), ColorSpace::itur709);
    EXPECT_EQ(overridden.node().colorSpace, ColorSpace::itur709);
    // The false passed to make is stored as a 32-bit integer 0, so the comparison must use that
    // type and not bool.
    EXPECT_EQ(overridden.node().params.at("inputExtrapolate"), KernelParam{std::int32_t{0}});
}

// The body runs inside coreImageStep, and the step's only input is what the body returned, not the
// image handed to the step.
TEST(GraphIntrospection, coreImageStepWrapsTheBodyResult) {
    const Image input = source();
    const Image inputs[] = {input};
    // Filled in by the body, so that the node it made can still be compared once the step has
    // returned.
    Image built;
    const Image step = coreImageStep(inputs, {8, 4}, PixelFormat::rgba16Float, ColorSpace::itur709,
                                     AlphaType::nonPremultiplied, [&](std::span<const Image> in) -> std::optional<Image> {
                                         EXPECT_TRUE(in[0].isSameImage(input));
                                         built = filters::exposure(in[0], 1.0f);
                                         return built;
                                     });
    EXPECT_EQ(step.node().kind, NodeKind::ciStep);
    EXPECT_EQ(step.node().colorSpace, ColorSpace::itur709);
    EXPECT_EQ(step.node().format, PixelFormat::rgba16Float);
    EXPECT_EQ(step.node().alphaType, AlphaType::nonPremultiplied);
    EXPECT_EQ(step.size(), (ImageSize{8, 4}));
    ASSERT_EQ(step.node().inputs.size(), 1u);
    EXPECT_TRUE(step.node().inputs[0].isSameImage(built));
}

// A body that returns nothing leaves the step wrapped around its first input. With an empty input
// list there is nothing to wrap, and the result is a null image.
TEST(GraphIntrospection, coreImageStepWithoutResultWrapsItsFirstInput) {
    const Image input = source();
    const Image inputs[] = {input};
    const Image step = coreImageStep(inputs, input.size(), PixelFormat::unspecified, ColorSpace::itur709,
                                     AlphaType::nonPremultiplied, [](std::span<const Image>) { return std::nullopt; });
    ASSERT_EQ(step.node().inputs.size(), 1u);
    EXPECT_TRUE(step.node().inputs[0].isSameImage(input));
    EXPECT_TRUE(coreImageStep({}, {1, 1}, PixelFormat::unspecified, ColorSpace::itur709, AlphaType::nonPremultiplied,
                              [](std::span<const Image>) { return std::nullopt; })
                    .isNull());
}

// A null input on either side of a composite makes the whole result null. A scale of 0 does the
// same even though its source is valid.
TEST(GraphIntrospection, nullInputsYieldNullImages) {
    const Image none;
    EXPECT_TRUE(filters::exposure(none, 1.0f).isNull());
    EXPECT_TRUE(filters::sourceOver(none, source()).isNull());
    EXPECT_TRUE(filters::sourceOver(source(), none).isNull());
    EXPECT_TRUE(filters::gaussianBlur(none, 1.0f).isNull());
    EXPECT_TRUE(filters::lanczosScale(source(), 0.0f).isNull());
    EXPECT_TRUE(ColorCubeFilter::make(2, identityTable(2))->apply(none).isNull());
}

TEST(GraphIntrospection, fromPixelsRefusesABufferThatDoesNotMatchItsSize) {
    PixelBuffer broken(4, 4);
    // Ten entries are too few for the sixteen pixels that the width and height still claim.
    broken.rgba.resize(10);
    EXPECT_THROW(Image::fromPixels(broken), std::invalid_argument);
    // The second argument is the opacity flag, read back below as isOpaque.
    const Image image = Image::fromPixels(test::chart(5, 3), true);
    EXPECT_EQ(image.node().kind, NodeKind::source);
    EXPECT_TRUE(image.node().isOpaque);
    EXPECT_EQ(image.size(), (ImageSize{5, 3}));
}

// These are the names the nodes record, so a builtin renamed in one place alone fails here or in
// the table test.
TEST(GraphIntrospection, builtinsAreRegistered) {
    for (const char* name : {"exposure", "CIColorMatrix", "CISourceOverCompositing", "CIColorCubeWithColorSpace",
                             "CIGaussianBlur", "CILanczosScaleTransform", "resample"})
        EXPECT_TRUE(KernelRegistry::shared().contains(name)) << name;
    EXPECT_FALSE(KernelRegistry::shared().contains("no_such_fragment"));
}

// The suite name ends in DeathTest so that GoogleTest runs it ahead of the ordinary suites.
TEST(GraphIntrospectionDeathTest, missingKernelIsFatal) {
    // The threadsafe style starts the test binary afresh for the child process instead of carrying
    // on from a fork, which matters if other threads are already running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(applyKernel("no_such_fragment", {source()}, {}, {8, 4}), "Failed to locate default.metallib");
}

} // namespace
} // namespace tw
