// A fused program whose ops hand each other channel blocks where their kernels
// have a block form, and RGBA spans where they do not, against the same ops
// run one by one over whole RGBA rows and rounded after each, and against the
// same program on RGBA spans only: the same floats, bit for bit, for every way
// the root's rows leave.
#include "Platform/Image/BuiltinAdjustmentKernels.h"
#include "Platform/Image/BuiltinAdjustments.h"
#include "Platform/Image/BuiltinKernels.h"
#include "Platform/Image/ColorCurvesFilter.h"
#include "Platform/Image/CpuFeatures.h"
#include "Platform/Image/FusedProgram.h"
#include "Platform/Image/PixelFormatRounding.h"
#include "Support/BlockFormChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace tw {
namespace {

constexpr int kWidth = 37; // not a multiple of eight, and odd
constexpr int kHeight = 3;
constexpr int kNarrow = 29; // an extent inside the rows, odd too

// Where pixel i of a block span keeps channel c (the lanes hold pixels 0 2 4 6 1 3 5 7).
std::size_t blockIndex(int i, int c) {
    const int inBlock = i % 8;
    const int lane = inBlock % 2 == 0 ? inBlock / 2 : 4 + inBlock / 2;
    return static_cast<std::size_t>(32 * (i / 8) + 8 * c + lane);
}

// A test kernel in both forms, written per pixel so the block form reads the
// layout as documented: red doubled plus a step by position (a wrong pixel
// order shows), alpha a third of what it was, without declaring it keeps alpha.
void thirdAlphaPixel(const float* p, float* o, int x) {
    o[0] = p[0] * 2.0f + 0.001f * static_cast<float>(x);
    o[1] = p[1];
    o[2] = -p[2];
    o[3] = p[3] * (1.0f / 3.0f);
}

std::atomic<int> blockCalls{0};

const PointKernel thirdAlpha = [](const float* const* in, float* out, int count, int x, int, ImageSize,
                                  const KernelParams&, const void*) {
    for (int i = 0; i < count; ++i) thirdAlphaPixel(in[0] + 4 * i, out + 4 * i, x + i);
};
const PointBlocks thirdAlphaBlocks{[](const float* const* in, float* out, int count, int x, int, ImageSize,
                                      const KernelParams&, const void*) {
    ++blockCalls;
    for (int i = 0; i < count; ++i) {
        float p[4], o[4];
        for (int c = 0; c < 4; ++c) p[c] = in[0][blockIndex(i, c)];
        thirdAlphaPixel(p, o, x + i);
        for (int c = 0; c < 4; ++c) out[blockIndex(i, c)] = o[c];
    }
    return true;
}};

// Two inputs, RGBA only: the mean colour and the product of the alphas.
const PointKernel meanOfTwo = [](const float* const* in, float* out, int count, int, int, ImageSize,
                                 const KernelParams&, const void*) {
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c) out[4 * i + c] = 0.5f * (in[0][4 * i + c] + in[1][4 * i + c]);
        out[4 * i + 3] = in[0][4 * i + 3] * in[1][4 * i + 3];
    }
};

// A block form that declines every span: the program runs the RGBA kernel.
std::atomic<int> declined{0};
const PointKernel lift = [](const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams&,
                            const void*) {
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c) out[4 * i + c] = in[0][4 * i + c] + 0.125f;
        out[4 * i + 3] = in[0][4 * i + 3];
    }
};
const PointBlocks liftBlocks{[](const float* const*, float*, int, int, int, ImageSize, const KernelParams&,
                                const void*) {
                                 ++declined;
                                 return false;
                             },
                             true};

float bits(std::uint32_t b) { return std::bit_cast<float>(b); }

// Colours and alphas with NaN (a quiet one with low payload bits, which only
// the single-float rounding keeps, and a signalling one), infinities, -0,
// subnormals, values no half holds, and a NaN alpha on the last pixel.
PixelBuffer floatLeaf() {
    PixelBuffer leaf(kWidth, kHeight);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-0.4f, 1.6f);
    for (float& v : leaf.rgba) v = spread(random);
    const float oddValues[] = {bits(0x7fc00001u), bits(0x7f800001u), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), -0.0f, 1e-40f, -3e-39f, 70000.0f, 0.3f};
    for (std::size_t k = 0; k < std::size(oddValues); ++k) {
        leaf.rgba[(17 * k + 2) % leaf.rgba.size()] = oddValues[k];
        leaf.rgba[(29 * k + 5) % leaf.rgba.size()] = oddValues[k];
        leaf.rgba[4 * (5 * k % (kWidth * kHeight)) + 3] = oddValues[k]; // among the alphas
    }
    for (int y = 0; y < kHeight; ++y) {
        leaf.pixel(kWidth - 1, y)[3] = bits(0x7fc00001u);
        leaf.pixel(kNarrow - 1, y)[3] = bits(0x7fc00001u);
        leaf.pixel(kWidth - 2, y)[3] = 0.3f; // a non-opaque alpha no half holds
    }
    return leaf;
}

HalfPixelBuffer halvesLeaf() {
    HalfPixelBuffer leaf = HalfPixelBuffer::unfilled(kWidth, kHeight);
    for (std::size_t i = 0; i < leaf.rgba.size(); ++i)
        leaf.rgba[i] = static_cast<std::uint16_t>(i * 2654435761u >> 16); // NaNs and infinities among them
    return leaf;
}

struct Graph {
    std::vector<ImageNode> nodes;
    FusedProgram program;
};

struct OpPlan {
    const PointKernel* kernel;
    const PointBlocks* blocks;
    std::vector<int> inputs; // >= 0 ops, < 0 leaves
    ImageSize size;
    PixelFormat rounding;
    KernelParams params = {};
};

// The ops, one by one over whole rows of RGBA floats: each kernel over its
// extent's pixels of the row, then rounded to its format, the rest of the row
// transparent black.
std::vector<float> oneByOne(const Graph& graph, const std::vector<std::vector<float>>& leaves) {
    const FusedProgram& program = graph.program;
    std::vector<std::vector<float>> values(program.ops.size());
    const std::size_t rowFloats = 4 * static_cast<std::size_t>(kWidth);
    for (std::size_t o = 0; o < program.ops.size(); ++o) {
        const FusedProgram::Op& op = program.ops[o];
        values[o].assign(rowFloats * kHeight, 0.0f);
        for (int y = 0; y < kHeight; ++y) {
            const ImageSize size = op.node->size;
            const int valid = y < size.height ? std::min(size.width, kWidth) : 0;
            if (valid == 0) continue;
            std::vector<const float*> in;
            for (int k = 0; k < op.inputCount; ++k) {
                const int ref = program.inputRefs[static_cast<std::size_t>(op.firstInput + k)];
                const auto& from = ref >= 0 ? values[static_cast<std::size_t>(ref)] : leaves[static_cast<std::size_t>(-1 - ref)];
                in.push_back(from.data() + rowFloats * static_cast<std::size_t>(y));
            }
            float* row = values[o].data() + rowFloats * static_cast<std::size_t>(y);
            (*op.kernel)(in.data(), row, valid, 0, y, size, op.node->params, op.node->payload.get());
            roundToFormat(row, static_cast<std::size_t>(valid), op.rounding);
        }
    }
    return values.back();
}

void build(Graph& graph, const std::vector<OpPlan>& plans, std::vector<FusedProgram::Leaf> leaves) {
    graph.nodes.resize(plans.size());
    graph.program.leaves = std::move(leaves);
    for (std::size_t o = 0; o < plans.size(); ++o) {
        graph.nodes[o].size = plans[o].size;
        graph.nodes[o].params = plans[o].params;
        graph.program.ops.push_back({plans[o].kernel, &graph.nodes[o], static_cast<int>(graph.program.inputRefs.size()),
                                     static_cast<int>(plans[o].inputs.size()), plans[o].rounding, plans[o].blocks});
        graph.program.inputRefs.insert(graph.program.inputRefs.end(), plans[o].inputs.begin(), plans[o].inputs.end());
    }
    graph.program.assignSpans();
}

::testing::AssertionResult sameBits(const float* a, const float* b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i]))
            return ::testing::AssertionFailure() << "pixel " << i / 4 % kWidth << " row " << i / 4 / kWidth
                                                 << " channel " << i % 4 << ": " << a[i] << " against " << b[i];
    return ::testing::AssertionSuccess();
}

TEST(FusedProgramBlocks, mixedBlockAndRgbaOpsGiveTheOneByOneFloatsBitForBit) {
    registerAdjustmentBuiltins();
    const KernelRegistry::Entry& contrast = KernelRegistry::shared().entry(builtin::contrast);
    const KernelRegistry::Entry& saturation = KernelRegistry::shared().entry(builtin::saturation);
    const KernelRegistry::Entry& vibrance = KernelRegistry::shared().entry(builtin::vibrance);
    const KernelRegistry::Entry& shadows = KernelRegistry::shared().entry(builtin::highlightShadowAdjust);
    constexpr PixelFormat half = PixelFormat::rgba16Float;
    const ImageSize full{kWidth, kHeight};
    // Leaf 0 floats (alphas no half holds: the first op rounds all four),
    // leaf 1 halves. Op 0 has a narrower extent, op 4 a shorter one; op 3 is
    // RGBA only between block ops, op 5 declines its blocks and rounds nothing.
    // The NaN alpha on op 0's last pixel keeps its payload there (a single
    // float's rounding), which op 1's wider rounding then cuts.
    const std::vector<OpPlan> chain{
        {&contrast.point, &contrast.pointBlocks, {-1}, {kNarrow, kHeight}, half, {{"contrast", 1.3f}}},
        {&saturation.point, &saturation.pointBlocks, {0}, full, half, {{"saturation", 0.6f}}},
        {&thirdAlpha, &thirdAlphaBlocks, {1}, full, half},
        {&meanOfTwo, nullptr, {2, -2}, full, half},
        {&vibrance.point, &vibrance.pointBlocks, {3}, {kWidth, 2}, half, {{"amount", 0.7f}}},
        {&lift, &liftBlocks, {4}, full, PixelFormat::rgba32Float},
        {&shadows.point, &shadows.pointBlocks, {5, -2}, full, half, {{"inputShadowAmount", 0.5f}}},
    };
    const PixelBuffer floats = floatLeaf();
    const HalfPixelBuffer halves = halvesLeaf();
    std::vector<float> halvesAsFloats(halves.rgba.size());
    halvesToFloats(halves.rgba.data(), halvesAsFloats.data(), halves.rgba.size());
    const std::size_t total = floats.rgba.size();

    struct Root {
        const char* name;
        std::size_t ops; // the chain's first ones: the last of them is the root
    };
    for (const Root root : {Root{"a block root", chain.size()}, Root{"an RGBA root", 4}, Root{"a thirding root", 3},
                            Root{"a wider root", 2}, Root{"a narrow root", 1}}) {
        SCOPED_TRACE(root.name);
        Graph graph;
        build(graph, {chain.begin(), chain.begin() + static_cast<std::ptrdiff_t>(root.ops)}, {{&floats, nullptr}, {nullptr, &halves}});
        const std::vector<float> expected =
            oneByOne(graph, {{floats.rgba.begin(), floats.rgba.end()}, halvesAsFloats});
        // The same program with every op on RGBA spans: the reference where
        // the root's rows leave by the streamed rounding, whose first and last
        // floats of a row (which ones follows the row's alignment) are rounded
        // one by one.
        Graph rgba;
        std::vector<OpPlan> rgbaChain(chain.begin(), chain.begin() + static_cast<std::ptrdiff_t>(root.ops));
        for (OpPlan& plan : rgbaChain) plan.blocks = nullptr;
        build(rgba, rgbaChain, graph.program.leaves);
        const std::vector<FusedProgram::LeafRows> views{FusedProgram::rowsOfLeaf(graph.program.leaves[0]),
                                                        FusedProgram::rowsOfLeaf(graph.program.leaves[1])};
        blockCalls = 0;

        PixelBuffer straight(kWidth, kHeight);
        graph.program.runBand(rowsOf(straight), kWidth, 0, kHeight);
        EXPECT_TRUE(sameBits(straight.rgba.data(), expected.data(), total)) << "written in place";

        // Into the same rows both times: where the streamed rounding starts its
        // vectors follows the rows' alignment.
        PixelBuffer streamed(kWidth, kHeight), kept(kWidth, kHeight);
        rgba.program.runRows(views.data(), rowsOf(streamed), kWidth, 0, kHeight, true);
        const std::vector<float> rgbaStreamed(streamed.rgba.begin(), streamed.rgba.end());
        const MutableFloatRows keep = rowsOf(kept);
        graph.program.runRows(views.data(), rowsOf(streamed), kWidth, 0, kHeight, true, &keep);
        EXPECT_TRUE(sameBits(streamed.rgba.data(), rgbaStreamed.data(), total)) << "streamed";
        EXPECT_TRUE(sameBits(kept.rgba.data(), rgbaStreamed.data(), total)) << "kept";

        HalfPixelBuffer coded = HalfPixelBuffer::unfilled(kWidth, kHeight);
        const MutableHalfRows codedRows{coded.rgba.data(), 4 * static_cast<std::size_t>(kWidth), 0};
        rgba.program.runBand(codedRows, kWidth, 0, kHeight, true);
        const std::vector<std::uint16_t> rgbaCoded(coded.rgba.begin(), coded.rgba.end());
        graph.program.runBand(codedRows, kWidth, 0, kHeight, true);
        EXPECT_TRUE(std::equal(coded.rgba.begin(), coded.rgba.end(), rgbaCoded.begin())) << "as halves";

        if (cpuHasAvx2Fma() && !cpuHasAvx512() && root.ops >= 3) {
            EXPECT_GT(blockCalls.load(), 0) << "the blocks ran";
        }
    }
    if (cpuHasAvx2Fma() && !cpuHasAvx512()) {
        EXPECT_GT(declined.load(), 0);
    }
}

// A leaf of halves whose first reader takes blocks goes into blocks in one
// step: the floats of the one-by-one run and of the RGBA program, also past
// the leaf's extent (narrower and shorter than the rows) and for an RGBA op
// and a block op reading it after.
TEST(FusedProgramBlocks, halvesLeafReadAsBlocksGivesTheFloatLeafsFloats) {
    registerAdjustmentBuiltins();
    const KernelRegistry::Entry& contrast = KernelRegistry::shared().entry(builtin::contrast);
    const KernelRegistry::Entry& shadows = KernelRegistry::shared().entry(builtin::highlightShadowAdjust);
    constexpr PixelFormat half = PixelFormat::rgba16Float;
    const ImageSize full{kWidth, kHeight};
    HalfPixelBuffer halves = HalfPixelBuffer::unfilled(kNarrow, 2);
    for (std::size_t i = 0; i < halves.rgba.size(); ++i)
        halves.rgba[i] = static_cast<std::uint16_t>(i * 2654435761u >> 16); // NaNs and infinities among them
    std::vector<float> asFloats(4 * static_cast<std::size_t>(kWidth) * kHeight, 0.0f);
    for (int y = 0; y < 2; ++y)
        halvesToFloats(halves.rgba.data() + 4 * static_cast<std::size_t>(y) * kNarrow,
                       asFloats.data() + 4 * static_cast<std::size_t>(y) * kWidth, 4 * static_cast<std::size_t>(kNarrow));
    const std::vector<OpPlan> chain{
        {&contrast.point, &contrast.pointBlocks, {-1}, full, half, {{"contrast", 1.3f}}},
        {&meanOfTwo, nullptr, {0, -1}, full, half},
        {&shadows.point, &shadows.pointBlocks, {1, -1}, full, half, {{"inputShadowAmount", 0.5f}}},
    };
    const std::size_t total = asFloats.size();
    for (const std::size_t ops : {std::size_t{1}, chain.size()}) {
        SCOPED_TRACE(std::to_string(ops) + " ops");
        const std::vector<OpPlan> plans(chain.begin(), chain.begin() + static_cast<std::ptrdiff_t>(ops));
        Graph graph, rgba;
        build(graph, plans, {{nullptr, &halves}});
        std::vector<OpPlan> rgbaPlans = plans;
        for (OpPlan& plan : rgbaPlans) plan.blocks = nullptr;
        build(rgba, rgbaPlans, {{nullptr, &halves}});
        const std::vector<float> expected = oneByOne(graph, {asFloats});
        PixelBuffer out(kWidth, kHeight), rgbaOut(kWidth, kHeight);
        graph.program.runBand(rowsOf(out), kWidth, 0, kHeight);
        rgba.program.runBand(rowsOf(rgbaOut), kWidth, 0, kHeight);
        EXPECT_TRUE(sameBits(out.rgba.data(), expected.data(), total)) << "against one by one";
        EXPECT_TRUE(sameBits(out.rgba.data(), rgbaOut.rgba.data(), total)) << "against RGBA spans";
    }
}

TEST(FusedProgramBlocks, libraryKernelsGiveTheirRgbaFloatsOverBlocks) {
    registerAdjustmentBuiltins();
    const Matrix3Payload hue{{Float4{0.8f, 0.15f, 0.05f, 0}, Float4{0.1f, 0.85f, 0.05f, 0}, Float4{-0.05f, 0.2f, 0.9f, 0}}};
    const ExposurePayload exposure{1.7f};
    const ColorMatrixPayload matrix{{Float4{0.9f, -0.1f, 0.05f, 0.0f}, Float4{0.2f, 1.1f, -0.3f, 0.0f},
                                     Float4{-0.05f, 0.15f, 0.8f, 0.0f}, Float4{0.0f, 0.0f, 0.0f, 0.65f}},
                                    Float4{0.01f, -0.02f, 0.03f, 0.1f}};
    struct Case {
        const char* name;
        int inputs;
        KernelParams params;
        const void* payload;
    };
    const Case cases[] = {
        {builtin::saturation, 1, {{"saturation", 1.4f}}, nullptr},
        {builtin::contrast, 1, {{"contrast", 0.7f}}, nullptr},
        {builtin::vibrance, 1, {{"amount", -0.4f}}, nullptr},
        {builtin::highlightShadowAdjust, 1, {{"inputShadowAmount", 0.6f}, {"inputHighlightAmount", 0.3f}}, nullptr},
        {builtin::hueAdjust, 1, {}, &hue},
        {builtin::temperatureAndTint, 1, {}, &hue},
        {builtin::exposure, 1, {}, &exposure},
        {builtin::colorMatrix, 1, {}, &matrix},
        {builtin::sourceOver, 2, {}, nullptr},
    };
    for (const Case& c : cases) EXPECT_TRUE(test::blockFormMatches(c.name, c.inputs, c.params, c.payload));
}

// The curves in linear light, and in sRGB from floats (the folded curve) and
// from halves (the tables by a half's bits, past them the folded curve).
TEST(FusedProgramBlocks, colourCurvesGiveTheirRgbaFloatsOverBlocks) {
    const Image source = Image::fromPixels(PixelBuffer(4, 4));
    std::vector<float> table;
    for (int i = 0; i < 17; ++i) {
        const float t = static_cast<float>(i) / 16.0f;
        table.insert(table.end(), {t * t, std::sqrt(t), 0.2f + 0.6f * t});
    }
    for (const ColorSpace space : {ColorSpace::extendedLinearSRGB, ColorSpace::sRGB}) {
        const Image curves = filters::colorCurves(source, table, Float2{-0.1f, 1.2f}, space);
        ASSERT_FALSE(curves.isNull());
        const ImageNode& node = curves.node();
        for (const bool halves : {false, true})
            EXPECT_TRUE(test::blockFormMatches(node.name, 1, node.params, node.payload.get(), 203, halves))
                << (space == ColorSpace::sRGB ? "sRGB" : "linear") << (halves ? " from halves" : " from floats");
    }
}

} // namespace
} // namespace tw
