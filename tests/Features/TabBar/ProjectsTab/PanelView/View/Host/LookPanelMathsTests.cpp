#include "Features/TabBar/ProjectsTab/PanelView/View/Host/CategoryPager.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/LookPanelLayoutRules.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/LookTileItems.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/TileFlowLayout.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using Kind = LookTileItem::Kind;
using D = DirectoryName;

TEST(LookTileItems, EachCategoryListsItsTilesInOrderAndNothingPastTheList) {
    struct Case {
        D category;
        std::size_t looks, presets;
        std::vector<std::optional<LookTileItem>> items;
    };
    const std::vector<Case> cases{
        {D::cinematic, 2, 5, {LookTileItem{Kind::none, 0}, LookTileItem{Kind::look, 0}, LookTileItem{Kind::look, 1}, std::nullopt}},
        {D::imported, 1, 0, {LookTileItem{Kind::add, 0}, LookTileItem{Kind::none, 0}, LookTileItem{Kind::look, 0}, std::nullopt}},
        {D::imported, 0, 0, {LookTileItem{Kind::add, 0}, LookTileItem{Kind::none, 0}, std::nullopt}},
        {D::myPresets, 3, 1, {LookTileItem{Kind::none, 0}, LookTileItem{Kind::preset, 0}, std::nullopt}},
    };
    for (const Case& c : cases) {
        const LookTileItems items{c.category, c.looks, c.presets};
        EXPECT_EQ(items.count(), c.items.size() - 1) << rawValue(c.category);
        for (std::size_t i = 0; i < c.items.size(); ++i) EXPECT_EQ(items.item(i), c.items[i]) << rawValue(c.category) << i;
    }
    EXPECT_EQ((LookTileItems{D::imported, 3, 0}.itemOfLook(1)), 3u);
    EXPECT_EQ((LookTileItems{D::dark, 3, 0}.itemOfLook(1)), 2u);
    EXPECT_EQ((LookTileItems{D::myPresets, 0, 3}.itemOfPreset(0)), 1u);
}

TEST(PanelGridLayout, OnlyANarrowPanelOfARegularTabletOrSideBarWindowGetsTheGrid) {
    using W = WindowLayoutClass;
    struct Case {
        PanelGridInputs inputs;
        bool grid;
    };
    for (const Case& c : std::vector<Case>{{{499, W::tabletRegular, true, false}, true},
                                           {{500, W::tabletRegular, true, false}, false},
                                           {{0, W::tabletRegular, true, false}, false},
                                           {{300, W::tabletCompact, false, false}, false},
                                           {{300, W::phone, true, false}, false},
                                           {{300, W::phone, true, true}, true},
                                           {{300, W::tabletCompact, false, true}, false}})
        EXPECT_EQ(prefersPanelGridLayout(c.inputs), c.grid) << c.inputs.width;
}

TEST(PanelGridLayout, ShortTabletWindowsGetTheShorterTileRow) {
    using R = LookPanelLayoutRules::RowMetrics;
    EXPECT_EQ(LookPanelLayoutRules::rowMetrics(WindowLayoutClass::tabletRegular, 759), (R{130, 14}));
    EXPECT_EQ(LookPanelLayoutRules::rowMetrics(WindowLayoutClass::tabletCompact, 500), (R{130, 14}));
    EXPECT_EQ(LookPanelLayoutRules::rowMetrics(WindowLayoutClass::tabletRegular, 760), (R{150, 20}));
    EXPECT_EQ(LookPanelLayoutRules::rowMetrics(WindowLayoutClass::phone, 500), (R{150, 20}));
    EXPECT_EQ(LookPanelLayoutRules::rowMetrics(WindowLayoutClass::tabletRegular, std::nullopt), (R{150, 20}));
}

TEST(PanelGridLayout, ThreeColumnsSpreadEvenlyButTheGapsNeverGoBelowFour) {
    EXPECT_EQ(LookPanelLayoutRules::gridGap(294 + 16), 4);
    EXPECT_EQ(LookPanelLayoutRules::gridGap(250), 4);
    EXPECT_EQ(LookPanelLayoutRules::gridGap(394), 25);

    // The grid the look panel sets up for a 394-point strip: three columns, equal gaps at the edges and between.
    const double gap = LookPanelLayoutRules::gridGap(394);
    TileFlowLayout flow{.vertical = true, .minimumInteritemSpacing = gap, .minimumLineSpacing = 12,
                        .sectionInset = {4, gap, 16, gap}};
    const auto result = flow.layout(std::vector<TileFlowLayout::Size>(7, {98, 126}), 394, 300);
    ASSERT_EQ(result.frames.size(), 7u);
    EXPECT_EQ(result.frames[0].x, 25);
    EXPECT_EQ(result.frames[1].x, 25 + 98 + 25);
    EXPECT_EQ(result.frames[2].x + 98 + 25, 394);
    EXPECT_EQ(result.frames[3].y, 4 + 126 + 12);
    EXPECT_EQ(result.frames[6].x, 25); // the last, partial line starts at the edge
    EXPECT_EQ(result.contentHeight, 4 + 3 * 126 + 2 * 12 + 16);
}

TEST(TileFlow, ARowPlacesItemsAtTheLineSpacingCentredInItsHeightAndCentresOnDemand) {
    TileFlowLayout flow{.vertical = false, .minimumInteritemSpacing = 16, .minimumLineSpacing = 16,
                        .sectionInset = {0, 16, 0, 16}};
    const auto result = flow.layout(std::vector<TileFlowLayout::Size>(5, {98, 126}), 300, 150);
    EXPECT_EQ(result.frames[1], (TileFlowLayout::Frame{16 + 98 + 16, 12, 98, 126}));
    EXPECT_EQ(result.contentWidth, 16 + 5 * 98 + 4 * 16 + 16);
    // Item 2's centre sits in the middle of a 300-point viewport; the ends clamp.
    EXPECT_EQ(TileFlowLayout::centeringOffset(result, 2, false, 300), result.frames[2].centerX() - 150);
    EXPECT_EQ(TileFlowLayout::centeringOffset(result, 0, false, 300), 0);
    EXPECT_EQ(TileFlowLayout::centeringOffset(result, 4, false, 300), result.contentWidth - 300);
    EXPECT_EQ(TileFlowLayout::centeringOffset(result, 9, false, 300), 0);
    EXPECT_EQ(flow.layout({}, 300, 150).contentWidth, 0);
}

TEST(CategoryPager, PagesWithinTheListAndMarksTheCategoryOfTheAppliedLook) {
    const std::vector<D> categories{D::cinematic, D::social, D::clean};
    CategoryPager pager{categories, D::cinematic, D::social};
    EXPECT_FALSE(pager.canGoBack());
    EXPECT_FALSE(pager.previous());
    EXPECT_EQ(pager.next(), D::social);
    EXPECT_EQ(pager.title("Cinematic"), "Cinematic");
    pager.selected = D::social;
    EXPECT_EQ(pager.title("Social"), "Social \u2022");
    pager.selected = D::clean;
    EXPECT_EQ(pager.index(), 2);
    EXPECT_FALSE(pager.next());
    EXPECT_EQ(pager.previous(), D::social);
    pager.selected = D::myPresets; // not on offer
    EXPECT_EQ(pager.index(), 0);
    EXPECT_FALSE(pager.previous());
    EXPECT_FALSE(pager.next());
}

TEST(CategoryPager, DotsFitTheirWidthBetweenTwoAndFivePointsAndATapPicksTheNearest) {
    EXPECT_EQ((CategoryDotsLayout{1, 100}.spacing()), 0);
    EXPECT_TRUE((CategoryDotsLayout{1, 100}.hidden()));
    EXPECT_EQ((CategoryDotsLayout{8, 300}.spacing()), 5);
    EXPECT_EQ((CategoryDotsLayout{8, 50}.spacing()), 2);
    EXPECT_NEAR((CategoryDotsLayout{3, 25}.spacing()), 5, 1e-9);
    EXPECT_NEAR((CategoryDotsLayout{3, 21}.spacing()), 3, 1e-9);

    const CategoryDotsLayout dots{3, 100};
    // Row 25 wide, centred: dots at 37.5, 47.5, 57.5; centres 40, 50, 60.
    EXPECT_EQ(dots.dotX(0), 37.5);
    EXPECT_EQ(dots.nearestDot(0), 0);
    EXPECT_EQ(dots.nearestDot(46), 1);
    EXPECT_EQ(dots.nearestDot(45), 0); // equally near: the first
    EXPECT_EQ(dots.nearestDot(99), 2);
    EXPECT_FALSE((CategoryDotsLayout{0, 100}.nearestDot(10)));
}

} // namespace
} // namespace tw
