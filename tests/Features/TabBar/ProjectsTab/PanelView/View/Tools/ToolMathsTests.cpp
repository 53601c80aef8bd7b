#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/CropPanelRendering.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/CropStripLayout.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/CropTileAppearance.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/MaskPickerLayout.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/StabilizePanelRendering.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

using Strip = CropStripLayout;
using Tile = CropTileAppearance;
using Stab = StabilizePanelRendering;

TEST(CropPanelRendering, TiltTextRoundsToOneDecimalWithATrueMinus) {
    const struct {
        float degrees;
        std::string text;
    } cases[] = {{-0.04f, "0°"}, {0.04f, "0°"}, {12.34f, "12.3°"}, {-3.2f, "\u22123.2°"}, {0.05f, "0.1°"},
                 {-45.0f, "\u221245.0°"}};
    for (const auto& c : cases) EXPECT_EQ(CropPanelRendering::tiltText(c.degrees), c.text) << c.degrees;
}

TEST(CropPanelRendering, ASingleFlipMirrorsTheDialAndResetNeedsSomethingToUndo) {
    CropState c;
    c.tilt = 3.2f;
    c.flipH = true;
    EXPECT_FLOAT_EQ(CropPanelRendering::dialValue(c), -3.2f);
    c.flipV = true;
    EXPECT_FLOAT_EQ(CropPanelRendering::dialValue(c), 3.2f) << "two flips turn the picture, they do not mirror it";

    CropState plain;
    EXPECT_FALSE(CropPanelRendering::showsReset(plain));
    plain.quarterTurns = 4;
    EXPECT_FALSE(CropPanelRendering::showsReset(plain)) << "four quarter turns are no turn";
    plain.aspect = CropAspect::classic43;
    EXPECT_TRUE(CropPanelRendering::showsReset(plain));
}

TEST(CropPanelRendering, TheKeyIgnoresTheRectangleUntilItStopsBeingTheWholePicture) {
    CropState whole;
    CropState smaller = whole;
    smaller.rect = {0.1, 0.1, 0.8, 0.8};
    CropState smallerStill = whole;
    smallerStill.rect = {0.2, 0.1, 0.6, 0.7};
    EXPECT_NE(CropPanelKey::make(whole), CropPanelKey::make(smaller));
    EXPECT_EQ(CropPanelKey::make(smaller), CropPanelKey::make(smallerStill));
    CropState nearlyWhole = whole;
    nearlyWhole.rect = {1e-7, 0, 1 - 1e-7, 1};
    EXPECT_EQ(CropPanelKey::make(whole), CropPanelKey::make(nearlyWhole));
}

TEST(CropTileAppearance, TitlesAndSpokenLabels) {
    const struct {
        CropAspect aspect;
        bool swapped;
        std::string title;
        std::string spoken;
    } cases[] = {
        {CropAspect::wide169, false, "16:9", "Wide 16:9"},
        {CropAspect::reel, false, "9:16", "9:16"},
        {CropAspect::square, false, "1:1", "Square 1:1"},
        {CropAspect::photo32, false, "3:2", "3:2"},
        {CropAspect::photo32, true, "2:3", "3:2 2:3"},
        {CropAspect::flat185, true, "1:1.85", "Film 1:1.85"},
        {CropAspect::scope239, false, "2.39:1", "Cinema 2.39:1"},
        {CropAspect::free, false, "Free", "Free"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tile::title(c.aspect, c.swapped), c.title) << rawValue(c.aspect);
        EXPECT_EQ(Tile::accessibilityLabel(c.aspect, c.swapped), c.spoken) << rawValue(c.aspect);
    }
    EXPECT_TRUE(Tile::showsBadge(CropAspect::photo32, true));
    EXPECT_FALSE(Tile::showsBadge(CropAspect::photo32, false));
    EXPECT_FALSE(Tile::showsBadge(CropAspect::square, true));
    EXPECT_FALSE(Tile::showsBadge(CropAspect::carousel34, true));
}

TEST(CropTileAppearance, ShapesKeepExtremeRatiosLegible) {
    const Size2D box{28, 28};
    const struct {
        double ratio;
        double width, height;
    } cases[] = {{3.5, 26, 8.125}, {0.2, 7.8, 26}, {1.5, 26, 26 / 1.5}, {2.0 / 3.0, 26 * 2.0 / 3.0, 26}, {1, 26, 26}};
    for (const auto& c : cases) {
        const Rect2D r = Tile::fittedRect(c.ratio, 26, box);
        EXPECT_NEAR(r.width, c.width, 1e-9) << c.ratio;
        EXPECT_NEAR(r.height, c.height, 1e-9) << c.ratio;
        EXPECT_NEAR(r.centre().x, 14, 1e-9);
        EXPECT_NEAR(r.centre().y, 14, 1e-9);
    }
    EXPECT_NEAR(Tile::drawnRatio(CropAspect::photo32, true), 2.0 / 3.0, 1e-12);
    EXPECT_EQ(Tile::drawnRatio(CropAspect::original, false), 1);
}

TEST(CropStripLayout, TabletColumnsAreBalanced) {
    const struct {
        double width;
        int columns;
        double height;
    } cases[] = {{1024, 12, 44}, {500, 6, 96}, {320, 4, 148}, {40, 1, 12 * 44 + 11 * 8}};
    for (const auto& c : cases) {
        const int columns = Strip::columns(c.width, 12);
        EXPECT_EQ(columns, c.columns) << c.width;
        EXPECT_EQ(Strip::height(Strip::rows(columns, 12)), c.height) << c.width;
    }
}

TEST(CropStripLayout, RevealMovesOnlyAsFarAsTheMargin) {
    EXPECT_EQ(Strip::revealOffset(100, 300, 200, 256, 800), 100) << "already 24 points inside both edges";
    EXPECT_EQ(Strip::revealOffset(100, 300, 110, 166, 800), 86);
    EXPECT_EQ(Strip::revealOffset(0, 300, 600, 656, 800), 380);
    EXPECT_EQ(Strip::revealOffset(0, 300, 740, 796, 800), 500) << "never past the content's end";
    EXPECT_EQ(Strip::revealOffset(50, 300, 10, 66, 800), 0) << "never before its start";
}

TEST(CropStripLayout, FadesShowWhereMoreTilesLie) {
    const struct {
        double offset;
        bool leading, trailing;
    } cases[] = {{0, false, true}, {1, false, true}, {250, true, true}, {500, true, false}, {499.5, true, false}};
    for (const auto& c : cases) {
        const auto f = Strip::fade(300, 800, c.offset);
        EXPECT_EQ(f.leading, c.leading) << c.offset;
        EXPECT_EQ(f.trailing, c.trailing) << c.offset;
        EXPECT_NEAR(f.edge, 22.0 / 300, 1e-12);
    }
    const auto fits = Strip::fade(900, 800, 0);
    EXPECT_FALSE(fits.leading || fits.trailing);
    EXPECT_EQ(Strip::fade(30, 800, 0).edge, 0.5) << "at most half the width each";
}

TEST(CropStripLayout, TheHintThumbTracksTheOffset) {
    const auto start = Strip::hint(300, 800, 0);
    EXPECT_FALSE(start.hidden);
    EXPECT_NEAR(start.thumbWidth, 28 * 300.0 / 800, 1e-9);
    EXPECT_EQ(start.thumbX, 0);
    const auto end = Strip::hint(300, 800, 500);
    EXPECT_NEAR(end.thumbX + end.thumbWidth, 28, 1e-9);
    EXPECT_EQ(Strip::hint(100, 3000, 0).thumbWidth, 8) << "never thinner than 8";
    EXPECT_TRUE(Strip::hint(900, 800, 0).hidden);
    EXPECT_EQ(Strip::hint(900, 800, 0).thumbWidth, 28);
}

TEST(StabilizePanelRendering, CropPercentRoundsAndIgnoresTinyCrops) {
    const struct {
        double scale;
        std::optional<int> percent;
    } cases[] = {{1.0, std::nullopt}, {1.004, std::nullopt}, {1.005, std::nullopt}, {1.006, 1},
                 {1.1, 9},            {1.25, 20},           {2.0, 50},            {0, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(Stab::cropPercent(c.scale), c.percent) << c.scale;
}

TEST(StabilizePanelRendering, EmphasisCoversTheFigureAndItsSign) {
    using Range = std::optional<std::pair<std::size_t, std::size_t>>;
    EXPECT_EQ(Stab::emphasisRange("Crops 12 % of the frame", "12"), (Range{{6, 5}})) << "the space after the sign too";
    EXPECT_EQ(Stab::emphasisRange("Rogne 12\u202F% du cadre", "12"), (Range{{6, 7}}));
    EXPECT_EQ(Stab::emphasisRange("12\u00A0%", "12"), (Range{{0, 5}}));
    EXPECT_EQ(Stab::emphasisRange("Crops a lot", "12"), Range{});
    EXPECT_EQ(Stab::percentText(99), "99 %");
    EXPECT_EQ(Stab::percent(0.999), 99);
    EXPECT_EQ(Stab::percent(1.0), 100);
}

TEST(StabilizePanelRendering, ColumnTiersSqueezeIntoShortPanels) {
    const struct {
        double height;
        double tier, gap, lock;
    } cases[] = {{156, 38, 22, 32}, {200, 38, 22, 32}, {146, 40, 12, 28}, {100, 30, 12, 28}};
    for (const auto& c : cases) {
        const auto fit = Stab::columnFit(c.height, 15);
        EXPECT_EQ(fit.tierHeight, c.tier) << c.height;
        EXPECT_EQ(fit.lineGap, c.gap) << c.height;
        EXPECT_EQ(fit.lockHeight, c.lock) << c.height;
    }
}

TEST(StabilizePanelRendering, NearestTierSkipsDisabledOnesAndKeepsTheEarlierOnATie) {
    const std::vector<Stab::TierCentre> row{{10, 0, true}, {30, 0, false}, {50, 0, true}, {70, 0, true}};
    EXPECT_EQ(Stab::nearestTier(row, 30, 0, false, 3), 0) << "a tie between 0 and 2";
    EXPECT_EQ(Stab::nearestTier(row, 33, 100, false, 3), 2) << "the row counts horizontal distance only";
    const std::vector<Stab::TierCentre> grid{{10, 10, true}, {50, 10, true}, {10, 40, true}, {50, 40, true}};
    EXPECT_EQ(Stab::nearestTier(grid, 12, 36, true, 0), 2);
    const std::vector<Stab::TierCentre> none{{10, 0, false}};
    EXPECT_EQ(Stab::nearestTier(none, 10, 0, false, 3), 3);
    EXPECT_EQ(Stab::tierIndex(StabilizationStrength::maximum), 3);
    EXPECT_FALSE(Stab::tierEnabled(StabilizationStrength::minimal, StabilizationStrength::recommended, true));
    EXPECT_TRUE(Stab::tierEnabled(StabilizationStrength::off, StabilizationStrength::recommended, true));
}

TEST(MaskPickerLayout, CardSitsAboveTheControlInsideTheWindow) {
    EXPECT_EQ(MaskPickerLayout::cardHeight(1), 46);
    EXPECT_EQ(MaskPickerLayout::cardHeight(3), 139);
    EXPECT_EQ(MaskPickerLayout::cardHeight(0), 0);
    const struct {
        Rect2D anchor;
        double x, y;
    } cases[] = {
        {{300, 400, 40, 40}, 140, 400 - 8 - 139},
        {{300, 20, 40, 40}, 140, 68},        // near the top: below the control
        {{0, 400, 40, 40}, 16, 253},         // near the left edge
        {{760, 400, 40, 40}, 584, 253},      // near the right edge
    };
    for (const auto& c : cases) {
        const Rect2D f = MaskPickerLayout::cardFrame(c.anchor, 800, 200, 3);
        EXPECT_EQ(f.x, c.x) << c.anchor.x << "," << c.anchor.y;
        EXPECT_EQ(f.y, c.y) << c.anchor.x << "," << c.anchor.y;
        EXPECT_EQ(f.height, 139);
    }
}

} // namespace
} // namespace tw
