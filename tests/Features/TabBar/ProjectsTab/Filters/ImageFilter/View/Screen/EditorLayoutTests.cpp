#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/EditorLayout.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelMaskCases.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>

namespace tw {
namespace {

namespace el = editor_layout;

EditorWindow phonePortrait(double strip) {
    EditorWindow w;
    w.viewSize = {390, 844};
    w.safeArea = {47, 0, 34, 0};
    w.stripHeight = strip;
    w.imageSize = {3000, 4000};
    return w;
}

EditorWindow tablet(Size2D view, Size2D image) {
    EditorWindow w;
    w.viewSize = view;
    w.safeArea = {24, 0, 20, 0};
    w.horizontalRegular = view.width >= 680;
    w.verticalRegular = view.height >= 600;
    w.windowClass = w.horizontalRegular && w.verticalRegular ? 1 : 2;
    w.imageSize = image;
    return w;
}

struct LayoutCase {
    std::string name;
    EditorWindow window;
    EditorLayout expected;
};

TEST(EditorLayout, PlacesPanelAndPictureForEachWindow) {
    EditorWindow narrow = tablet({500, 700}, {4000, 3000});
    EditorWindow split = tablet({1180, 820}, {4000, 3000});
    EditorWindow splitPortraitImage = tablet({1180, 820}, {3000, 4000});
    // A vertical bar that starts left of the panel column narrows only the picture.
    splitPortraitImage.verticalReservedRegion = Rect2D{780, 0, 400, 820};
    const LayoutCase cases[] = {
        {"phone, no strip", phonePortrait(0), {0, 0, 0, 340, 0, 0, 0, -340, false, 0}},
        {"phone with a strip", phonePortrait(56), {0, 0, 0, 340, 0, 0, 0, -396, false, 0}},
        {"short tablet window", narrow, {0, 0, 0, 290, 0, 0, 0, -290, false, 0}},
        // Centred between the safe top and the controls row: image 615 high.
        {"regular portrait", tablet({820, 1180}, {4000, 3000}), {0, 0, 0, 370, 0, 0, 67.5, -497.5, false, 0}},
        {"regular landscape", split, {840, -12, -30, 766, 12, -352, 24, -24, true, -36}},
        {"vertical bar region", splitPortraitImage, {840, -12, -30, 766, 12, -412, 24, -20, true, -36}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const EditorLayout got = el::makeEditorLayout(c.window);
        EXPECT_DOUBLE_EQ(got.panelLeading, c.expected.panelLeading);
        EXPECT_DOUBLE_EQ(got.panelTrailing, c.expected.panelTrailing);
        EXPECT_DOUBLE_EQ(got.panelBottom, c.expected.panelBottom);
        EXPECT_DOUBLE_EQ(got.panelHeight, c.expected.panelHeight);
        EXPECT_DOUBLE_EQ(got.imageLeading, c.expected.imageLeading);
        EXPECT_DOUBLE_EQ(got.imageTrailing, c.expected.imageTrailing);
        EXPECT_DOUBLE_EQ(got.imageTop, c.expected.imageTop);
        EXPECT_DOUBLE_EQ(got.imageBottom, c.expected.imageBottom);
        EXPECT_EQ(got.isSplit, c.expected.isSplit);
        EXPECT_DOUBLE_EQ(got.bandBottom, c.expected.bandBottom);
    }
}

TEST(EditorLayout, SideInsetsFollowTheWindowBarAndTheSplit) {
    EditorWindow split = tablet({1180, 820}, {});
    EXPECT_EQ(el::sideInsets(split), (EdgeInsets{0, 12, 30, 12}));
    EXPECT_EQ(el::sideInsets(tablet({820, 1180}, {})), EdgeInsets{});
    EditorWindow barred = tablet({820, 1180}, {});
    barred.verticalBarEdge = true;
    barred.safeArea.right = 20;
    EXPECT_EQ(el::sideInsets(barred), (EdgeInsets{0, 12, 12, 0}));
    // The bar's safe-area side widens the panel column and pulls the picture in.
    const EditorLayout layout = el::makeEditorLayout(barred);
    EXPECT_DOUBLE_EQ(layout.imageTrailing, -20);
    EXPECT_DOUBLE_EQ(layout.panelBottom, -12);
}

TEST(EditorLayout, DegenerateSizesKeepTheSafeAreaInsets) {
    EditorWindow empty = tablet({820, 1180}, {0, 0});
    const auto insets = el::centredImageInsets(empty);
    EXPECT_DOUBLE_EQ(insets.top, 24);
    EXPECT_DOUBLE_EQ(insets.bottom, 370 + 84);
    EXPECT_EQ(el::aspectFit(0, {0, 0, 100, 100}), Rect2D{});
    // A picture of no height has an infinite aspect: it fits nowhere, not as a line.
    EXPECT_EQ(el::aspectFit(std::numeric_limits<double>::infinity(), {0, 0, 100, 100}), Rect2D{});
    EXPECT_EQ(el::aspectFit(2, {0, 0, 100, 100}), (Rect2D{0, 25, 100, 50}));
}

TEST(EditorLayout, StripGivesWayToBusyToolsOnlyOnShortScreens) {
    struct Case {
        bool hasStrip, busy;
        double viewHeight, expected;
    };
    for (const Case c : {Case{false, false, 900, 0}, Case{true, false, 600, 56}, Case{true, true, 699, 0},
                         Case{true, true, 700, 56}}) {
        EXPECT_EQ(el::stripHeightTarget(c.hasStrip, c.busy, c.viewHeight), c.expected)
            << c.hasStrip << c.busy << c.viewHeight;
    }
}

TEST(EditorLayout, CropZoomFramesTheBoxAndBrushWidthSpansItsRange) {
    // Width-bound: 24 points each side of a 400-point area.
    EXPECT_DOUBLE_EQ(el::cropZoomScale(400, 300, {400, 600}, 77, 0), 352.0 / 400);
    // Height-bound and never above 1 when the width allows more.
    EXPECT_DOUBLE_EQ(el::cropZoomScale(800, 600, {1000, 600}, 30, 0), 460.0 / 600);
    // The half height never drops under 40 points.
    EXPECT_DOUBLE_EQ(el::cropZoomScale(100, 400, {1000, 100}, 30, 0), 80.0 / 400);
    EXPECT_FLOAT_EQ(brushStrokeWidth(0), 0.012f);
    EXPECT_FLOAT_EQ(brushStrokeWidth(100), 0.3f);
}

} // namespace
} // namespace tw
