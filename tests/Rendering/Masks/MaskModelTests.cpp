/*
 * Checks the mask data model without rendering a pixel: slider mapping, mask defaults,
 * duplication, brush strokes, labels and the numbers handed to the kernel. The cases build a mask,
 * change it through its methods and read the fields back. A revision of zero marks a brush whose
 * strokes and width have not been changed, and a label of zero marks a mask still waiting for its
 * number. Several cases pin what must not happen, such as a shape mask taking a stroke.
 */
#include "Rendering/Masks/LocalAdjustments.h"
#include "Rendering/Masks/Mask.h"
#include "Rendering/Masks/SliderValueTable.h"
#include "Rendering/Masks/StrokeSimplifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tw {
namespace {

TEST(SliderValueTable, InterpolatesAndRoundsToOneDecimal) {
    struct Case {
        double in, out;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Inputs beyond ±100 hold the end values, so 150 gives the same 58.3 as 100. Infinities and
    // NaN give 0 instead of an end value, which keeps a broken number from turning into a
    // full-strength adjustment.
    const Case cases[] = {{-100, -53.1}, {50, 29.8}, {100, 58.3}, {15, 8.9},   {0, 0},
                          {150, 58.3},   {-1e9, -53.1}, {inf, 0}, {-inf, 0}, {std::nan(""), 0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(legacyLocalTemperature(c.in), c.out) << c.in;
    // Two samples put -1 at slider -100 and 1 at slider 100. Slider 25 lies 125/200 = 0.625 of the
    // way along, so the value before rounding is -1 + 2 × 0.625 = 0.25.
    const double twoSamples[] = {-1, 1};
    EXPECT_DOUBLE_EQ(mapSliderValueThroughTable(twoSamples, 100), 1);
    EXPECT_DOUBLE_EQ(mapSliderValueThroughTable(twoSamples, 25), 0.3); // 0.25 rounds to 0.3 (away from zero)
}

TEST(MaskModel, NewMasksHaveTheirDefaults) {
    const struct {
        MaskShape shape;
        Float2 halfSize;
        float feather;
    } cases[] = {{MaskShape::rectangle, {0.2f, 0.15f}, 0.06f},
                 {MaskShape::radial, {0.18f, 0.18f}, 0.06f},
                 {MaskShape::linear, {0.25f, 0.25f}, 0.2f}};
    for (const auto& c : cases) {
        const Mask mask(c.shape);
        EXPECT_EQ(mask.geometry()->halfSize, c.halfSize);
        EXPECT_EQ(mask.geometry()->centre, (Float2{0.5f, 0.5f}));
        EXPECT_EQ(mask.feather, c.feather);
        EXPECT_TRUE(mask.isEnabled && !mask.invert && mask.adjustments.isNeutral());
        EXPECT_EQ(mask.brushRevision, 0u);
    }
    const Mask brush = Mask::newBrush();
    EXPECT_TRUE(brush.isBrush());
    EXPECT_EQ(brush.feather, 0.03f);
    // Width and geometry are optional on a brush: the width exists only once a stroke has been
    // added, and the geometry belongs to shape masks.
    EXPECT_FALSE(brush.brushWidth());
    EXPECT_FALSE(brush.geometry());
}

TEST(MaskModel, DuplicatedGetsANewIdentityAndNoNegativeFeather) {
    Mask mask(MaskShape::radial);
    mask.label = 3;
    // A negative feather can be stored directly in the field; duplicating is where it is raised to
    // 0. The label and revision are set to non-zero values so that their reset in the copy shows.
    mask.feather = -0.5f;
    mask.adjustments.exposure = 20;
    mask.brushRevision = 9;
    const Mask copy = mask.duplicated();
    EXPECT_NE(copy.id, mask.id);
    EXPECT_EQ(copy.label, 0);
    EXPECT_EQ(copy.brushRevision, 0u);
    EXPECT_EQ(copy.feather, 0.0f);
    EXPECT_EQ(copy.adjustments, mask.adjustments);
    EXPECT_EQ(copy.source, mask.source);
}

TEST(MaskModel, AddStrokeStoresAspectScaledSimplifiedPoints) {
    Mask brush = Mask::newBrush();
    const Float2 two[] = {{0.1f, 0.2f}, {0.3f, 0.4f}};
    // Aspect 2 multiplies x only: (0.1, 0.2) is stored as (0.2, 0.2). Both axes are then measured
    // in picture heights, and exact comparison works because doubling a float loses nothing.
    brush.addStroke(two, false, 0.05f, 2.0f);
    const auto& stroke = brush.strokes()->back();
    EXPECT_EQ(stroke.points, (std::vector<Float2>{{0.2f, 0.2f}, {0.6f, 0.4f}}));
    EXPECT_NE(brush.brushRevision, 0u);
    EXPECT_EQ(brush.brushWidth(), 0.05f);

    // Points on a straight line add nothing between its ends, so 500 of them shrink to two.
    std::vector<Float2> line;
    for (int i = 0; i < 500; ++i) line.push_back({i / 500.0f, 0.5f});
    brush.addStroke(line, true, 0.05f, 1.0f);
    EXPECT_EQ(brush.strokes()->back().points.size(), 2u);
    EXPECT_TRUE(brush.strokes()->back().isEraser);

    // Here the swing of 0.05 is far above the 0.002 passed in, so no point counts as redundant and
    // the limit of 400 decides. The points are then picked at an even stride of 1000/400 = 2.5:
    // indices 0, 2, 5, 7 and, for the last one kept, 997.
    std::vector<Float2> zigzag;
    for (int i = 0; i < 1000; ++i) zigzag.push_back({i * 0.01f, (i % 2) * 0.05f});
    const auto kept = simplifyStroke(zigzag, 400, 0.002f);
    ASSERT_EQ(kept.size(), 400u);
    for (int i : {0, 1, 2, 3, 399}) EXPECT_EQ(kept[static_cast<std::size_t>(i)], zigzag[static_cast<std::size_t>(std::floor(2.5f * i))]);

    Mask shape(MaskShape::radial);
    // A stroke on a shape mask must change nothing at all, so the whole mask is compared with its
    // earlier copy.
    const Mask before = shape;
    shape.addStroke(two, false, 0.05f, 1.0f);
    EXPECT_EQ(shape, before);
    Mask emptyStroke = Mask::newBrush();
    emptyStroke.addStroke({}, false, 0.05f, 1.0f);
    EXPECT_EQ(emptyStroke.brushRevision, 0u);
}

TEST(MaskModel, SetBrushWidthTouchesEveryStrokeAndTheRevision) {
    Mask brush = Mask::newBrush();
    // Even with no strokes to alter, setting the width moves a brush's revision off zero.
    brush.setBrushWidth(0.1f);
    const auto first = brush.brushRevision;
    EXPECT_NE(first, 0u);
    const Float2 p[] = {{0.5f, 0.5f}};
    // The strokes start with different widths, one painting and one erasing, so the loop below
    // proves that both were overwritten.
    brush.addStroke(p, false, 0.02f, 1);
    brush.addStroke(p, true, 0.03f, 1);
    brush.setBrushWidth(0.07f);
    for (const auto& s : *brush.strokes()) EXPECT_EQ(s.width, 0.07f);
    Mask shape(MaskShape::linear);
    shape.setBrushWidth(0.5f);
    EXPECT_EQ(shape.brushRevision, 0u);
}

TEST(MaskModel, LabelsAreNumberedAfterTheLargest) {
    auto withLabels = [](std::initializer_list<std::int64_t> labels) {
        std::vector<Mask> masks;
        for (auto l : labels) {
            masks.emplace_back(MaskShape::radial);
            masks.back().label = l;
        }
        return masks;
    };
    auto labelsOf = [](const std::vector<Mask>& masks) {
        std::vector<std::int64_t> labels;
        for (const auto& m : masks) labels.push_back(m.label);
        return labels;
    };
    // Existing labels stay as they are and the zeros are filled in list order from the largest
    // plus one: with 5 as the largest, they become 6 and 7. A list without labels starts at 1.
    EXPECT_EQ(labelsOf(assignMissingMaskLabels(withLabels({2, 0, 5, 0}))), (std::vector<std::int64_t>{2, 6, 5, 7}));
    EXPECT_EQ(labelsOf(assignMissingMaskLabels(withLabels({0, 0}))), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(nextMaskLabel({}), 1);
    EXPECT_EQ(nextMaskLabel(withLabels({0, 0})), 1);
}

TEST(LocalAdjustments, KernelUniformsScaleTheSliderValues) {
    LocalAdjustments a;
    a.exposure = 100;
    a.contrast = 40;
    a.saturation = -50;
    a.temperature = 10;
    a.sharpness = 25;
    a.highlights = -20;
    a.shadows = 30;
    a.whites = 5;
    a.blacks = -5;
    double askedTint = 0;
    // The rows returned here differ from the identity, so the check for neutral tint shows that a
    // tint of 0 leaves them out of the uniforms.
    const TintRowsProvider provider = [&](double tint) {
        askedTint = tint;
        return TintRows{Float4{0.9f, 0.1f, 0, 1.1f}, Float4{0, 1, 0, 0}, Float4{0, 0.2f, 0.8f, 0}};
    };
    const auto neutralTint = a.kernelUniforms(provider);
    EXPECT_EQ(neutralTint.tint, identityTintRows);
    EXPECT_EQ(askedTint, 0);
    // Each slider has its own scale: exposure 100 becomes 1.8, contrast 40 becomes 0.1 and
    // saturation -50 becomes -0.5.
    EXPECT_FLOAT_EQ(neutralTint.adjA[0], 1.8f);
    EXPECT_FLOAT_EQ(neutralTint.adjA[1], 0.1f);
    EXPECT_FLOAT_EQ(neutralTint.adjA[2], -0.5f);
    EXPECT_FLOAT_EQ(neutralTint.adjA[3], 0.1f);
    EXPECT_FLOAT_EQ(neutralTint.adjB[0], 0.5f);
    EXPECT_EQ(neutralTint.adjB[1], -0.2f);
    EXPECT_EQ(neutralTint.adjC[0], -0.05f);
    a.tint = 50;
    const auto tinted = a.kernelUniforms(provider);
    // The provider is asked for 0.9 of the slider value, so 50 arrives as 45.
    EXPECT_DOUBLE_EQ(askedTint, 45);
    EXPECT_EQ(tinted.tint[0][3], 1.1f);
    EXPECT_EQ(tinted.adjC[1], 0.5f);
    EXPECT_FALSE(a.isNeutral());
    a.setValue(7, LocalAdjustmentField::sharpness);
    EXPECT_EQ(a.value(LocalAdjustmentField::sharpness), 7);
    EXPECT_EQ(LocalAdjustments::fields().size(), 10u);
}

} // namespace
} // namespace tw
