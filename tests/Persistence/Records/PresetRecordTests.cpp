/*
 * Pins down how the rows of a preset present themselves and how whole presets compare. The row
 * tests build items through their factories and check text, title, identity and selection. The
 * comparison test starts from one filled preset, changes a copy in one place at a time, and checks
 * equality, the name firstDifference gives to the change, or both.
 */
#include "Persistence/Records/PresetData.h"
#include "Persistence/Records/PresetSettingItem.h"
#include "Persistence/Records/RecordComparison.h"

#include "Platform/Foundation/Localizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tw {
namespace {

// Looks are cut toward zero, so 65.9 gives 65 and -3.7 gives -3, while tools round halves away
// from zero, so -0.5 gives -1 and 12.5 gives 13. The sign depends on the tool: exposure shows a
// plus even for -0.4, which becomes +0, and bloom shows none. NaN and the three grade rows give an
// empty text.
TEST(PresetSettingItem, ValueText) {
    struct Case {
        PresetSettingItem item;
        const char* text;
    };
    const Case cases[] = {
        {PresetSettingItem::look("Portra", 65.9), "65"},
        {PresetSettingItem::look("Portra", 100), "100"},
        {PresetSettingItem::look("Portra", -0.9), "0"},
        {PresetSettingItem::look("Portra", -3.7), "-3"},
        {PresetSettingItem::tool(EditOption::exposure, -0.4), "+0"},
        {PresetSettingItem::tool(EditOption::exposure, -0.5), "-1"},
        {PresetSettingItem::tool(EditOption::exposure, 12.5), "+13"},
        {PresetSettingItem::tool(EditOption::temperatureComp, -7.2), "-7"},
        {PresetSettingItem::tool(EditOption::bloom, 12.5), "13"},
        {PresetSettingItem::tool(EditOption::source, 40), "40"},
        {PresetSettingItem::tool(EditOption::grain, 0), "0"},
        {PresetSettingItem::tool(EditOption::exposure, std::nan("")), ""},
        {PresetSettingItem::curves(), ""},
        {PresetSettingItem::hsl(), ""},
        {PresetSettingItem::colorWheels(), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.item.valueText(), c.text) << c.item.value();
}

TEST(PresetSettingItem, Titles) {
    EXPECT_EQ(PresetSettingItem::curves().title(), localized("edit.option.curves"));
    EXPECT_EQ(PresetSettingItem::hsl().title(), "HSL");
    EXPECT_EQ(PresetSettingItem::colorWheels().title(), localized("edit.option.color_wheels"));
    EXPECT_EQ(PresetSettingItem::look("Portra", 65).title(), "LUT");
    EXPECT_EQ(PresetSettingItem::tool(EditOption::exposure, 1).title(), localizedTitle(EditOption::exposure));
}

// Identity is part of equality: two rows with the same tool and value differ, while a copy keeps
// its id and stays equal until its selection changes.
TEST(PresetSettingItem, RowsAreNewEveryTimeAndStartSelected) {
    const auto row = PresetSettingItem::tool(EditOption::contrast, 5);
    const auto twin = PresetSettingItem::tool(EditOption::contrast, 5);
    EXPECT_TRUE(row.isSelected);
    EXPECT_NE(row, twin);
    EXPECT_NE(row.id(), twin.id());
    PresetSettingItem flipped = row;
    EXPECT_EQ(flipped, row);
    flipped.isSelected = false;
    EXPECT_NE(flipped, row);

    const auto look = PresetSettingItem::look("Portra", 70);
    EXPECT_FALSE(look.option().has_value());
    EXPECT_EQ(look.filterName(), "Portra");
    const auto grade = PresetSettingItem::curves();
    EXPECT_TRUE(grade.isCurves() && !grade.isHSL && !grade.isColorWheels && grade.value() == 0);
    EXPECT_FALSE(grade.option() || grade.filterName());
}

// Two calls give different presets, as id and thumbnail are made anew, so a comparison must start
// from the result of one call.
PresetData preset() {
    PresetData p;
    p.id = UUID::random();
    p.name = "Warm";
    p.filterName = "Portra";
    p.editCollection = {EditCollection{.option = EditOption::exposure, .intensity = 10}};
    p.thumbnail = std::make_shared<const PixelBuffer>(1, 1);
    p.createdAt = Date::fromSecondsSinceReferenceDate(100);
    return p;
}

TEST(PresetData, EqualityComparesAllFieldsAndThumbnailsAsObjects) {
    const PresetData base = preset();
    PresetData copy = base;
    EXPECT_EQ(copy, base);
    // Rebuilds the default curves point by point, at the same coordinates but with newly
    // constructed points.
    copy.curves = {};
    for (auto& [channel, points] : defaultCurves())
        for (const auto& point : points) copy.curves[channel].push_back(CurvePoint(point.x, point.y));
    EXPECT_EQ(copy, base) << "curve point ids do not count";

    // Going back to base before each change keeps a single difference, so an earlier one cannot
    // hide the name being checked.
    copy = base;
    copy.thumbnail = std::make_shared<const PixelBuffer>(1, 1);
    EXPECT_NE(copy, base);
    EXPECT_EQ(firstDifference(copy, base), "thumbnail");
    copy = base;
    copy.colorWheels.global.hue = 10;
    EXPECT_NE(copy, base);
    EXPECT_EQ(firstDifference(copy, base), "colorWheels");
    copy = base;
    copy.hsl.bands[HSLBand::aqua] = {1, 0, 0};
    EXPECT_EQ(firstDifference(copy, base), "hsl");
    copy = base;
    copy.editCollection.push_back({});
    EXPECT_EQ(firstDifference(copy, base), "editCollection.size");
}

} // namespace
} // namespace tw
