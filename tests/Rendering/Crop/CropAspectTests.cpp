/*
 * Tests the table of crop aspects: raw names, display labels, and the ratio that each aspect
 * imposes through CropGeometry. The raw names are matched by position, so adding or reordering an
 * aspect means changing the expected list, the count of 12 and the ratio table together.
 */
#include "Rendering/Crop/CropAspect.h"
#include "Rendering/Crop/CropGeometry.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(CropAspect, RawValuesRoundTripInDeclarationOrder) {
    const char* expected[] = {"free",      "original", "wide169", "reel",    "classic43", "square",
                              "carousel34", "carousel45", "photo32", "flat185", "univisium", "scope239"};
    ASSERT_EQ(allCropAspects().size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(rawValue(allCropAspects()[i]), expected[i]);
        EXPECT_EQ(cropAspectFromRawValue(expected[i]), allCropAspects()[i]);
    }
    // An unknown name gives an empty result rather than a default aspect. In the same way square
    // has no swapped label, since swapping its sides changes nothing.
    EXPECT_FALSE(cropAspectFromRawValue("portrait"));
    EXPECT_EQ(label(CropAspect::reel), "9:16");
    EXPECT_EQ(swappedLabel(CropAspect::scope239), "1:2.39");
    EXPECT_FALSE(swappedLabel(CropAspect::square));
}

// For every aspect: the ratio imposed on the crop-frame rectangle, plain,
// swapped, and with one quarter turn, on a 4000 x 3000 source.
TEST(CropAspect, TargetRatiosForAllTwelveAspects) {
    struct Case {
        CropAspect aspect;
        std::optional<double> plain, swapped, turned;
    };
    // Swapping inverts original and the aspects from carousel45 on, while wide169, reel,
    // classic43, square and carousel34 ignore it. A quarter turn inverts fixed ratios, so 0.8
    // becomes 1.25, but original stays at 4000 / 3000. Free imposes no ratio in any state.
    const Case cases[] = {
        {CropAspect::free, std::nullopt, std::nullopt, std::nullopt},
        {CropAspect::original, 4.0 / 3, 3.0 / 4, 4.0 / 3},
        {CropAspect::wide169, 16.0 / 9, 16.0 / 9, 9.0 / 16},
        {CropAspect::reel, 0.5625, 0.5625, 16.0 / 9},
        {CropAspect::classic43, 4.0 / 3, 4.0 / 3, 3.0 / 4},
        {CropAspect::square, 1, 1, 1},
        {CropAspect::carousel34, 0.75, 0.75, 4.0 / 3},
        {CropAspect::carousel45, 0.8, 1 / 0.8, 1 / 0.8},
        {CropAspect::photo32, 1.5, 1 / 1.5, 1 / 1.5},
        {CropAspect::flat185, 1.85, 1 / 1.85, 1 / 1.85},
        {CropAspect::univisium, 2, 0.5, 0.5},
        {CropAspect::scope239, 2.39, 1 / 2.39, 1 / 2.39},
    };
    for (const Case& c : cases) {
        auto ratioOf = [&](bool swapped, int turns) {
            CropState crop;
            crop.aspect = c.aspect;
            crop.isAspectSwapped = swapped;
            crop.quarterTurns = turns;
            return CropGeometry(crop, {4000, 3000}).targetAspectRatio();
        };
        auto expectRatio = [&](std::optional<double> actual, std::optional<double> expected, const char* what) {
            // A fatal failure leaves just this lambda, before an empty optional could be
            // dereferenced, and the remaining checks still run.
            ASSERT_EQ(actual.has_value(), expected.has_value()) << rawValue(c.aspect) << " " << what;
            if (expected) {
                EXPECT_NEAR(*actual, *expected, 1e-12) << rawValue(c.aspect) << " " << what;
            }
        };
        expectRatio(ratioOf(false, 0), c.plain, "plain");
        expectRatio(ratioOf(true, 0), c.swapped, "swapped");
        expectRatio(ratioOf(false, 1), c.turned, "turned");
    }
}

} // namespace
} // namespace tw
