#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/ColorWheelsAdjustments.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/HSLAdjustments.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/PanelValueCoding.h"
#include "Platform/Foundation/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tw {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(HSLBand, RawValuesRoundTripAndRejectOthers) {
    for (HSLBand band : allHSLBands()) EXPECT_EQ(hslBandFromRawValue(rawValue(band)), band);
    EXPECT_EQ(allHSLBands().size(), 8u);
    EXPECT_EQ(rawValue(HSLBand::aqua), "Aqua");
    EXPECT_EQ(hslBandFromRawValue("red"), std::nullopt);
}

TEST(HSLAdjustments, NeutralityAndEquality) {
    struct Case {
        HSLBandValues values;
        bool neutral;
    };
    const Case cases[] = {
        {{0, 0, 0}, true},       {{0.009, -0.009, 0.009}, true}, {{0.01, 0, 0}, false},
        {{0, -0.01, 0}, false},  {{0, 0, 0.5}, false},           {{kNaN, 0, 0}, false},
    };
    for (const Case& c : cases) {
        const HSLAdjustments adjustments{{{HSLBand::green, c.values}}};
        EXPECT_EQ(adjustments.isNeutral(), c.neutral) << c.values.hue << " " << c.values.saturation;
    }
    EXPECT_TRUE(HSLAdjustments::neutral().isNeutral());

    const HSLAdjustments zeroRed{{{HSLBand::red, {}}}};
    EXPECT_TRUE(zeroRed.isNeutral());
    EXPECT_FALSE(zeroRed == HSLAdjustments::neutral());
    EXPECT_TRUE(zeroRed == (HSLAdjustments{{{HSLBand::red, {}}}}));
    EXPECT_FALSE(zeroRed == (HSLAdjustments{{{HSLBand::blue, {}}}}));
}

TEST(ColorWheelsAdjustments, HueAloneIsNeutralButNotEqual) {
    ColorWheelsAdjustments turned;
    turned.shadows.hue = 200;
    EXPECT_TRUE(turned.isNeutral());
    EXPECT_FALSE(turned == ColorWheelsAdjustments::neutral());

    ColorWheelsAdjustments strong;
    strong.highlights.strength = 0.01;
    EXPECT_FALSE(strong.isNeutral());
    ColorWheelsAdjustments nan;
    nan.global.luminance = kNaN;
    EXPECT_FALSE(nan.isNeutral());
}

TEST(ColorWheelsAdjustments, SubscriptWritesOnlyThatBand) {
    ColorWheelsAdjustments wheels;
    wheels[ColorWheelBand::global] = {120, 50, -20};
    EXPECT_EQ(wheels.global, (ColorWheelValues{120, 50, -20}));
    EXPECT_EQ(wheels.shadows, ColorWheelValues{});
    EXPECT_EQ(wheels.midtones, ColorWheelValues{});
    EXPECT_EQ(wheels.highlights, ColorWheelValues{});
    EXPECT_EQ(colorWheelBandFromRawValue("global"), ColorWheelBand::global);
}

TEST(PanelValueCoding, RoundTripsInTheDictionaryListForm) {
    const HSLAdjustments hsl{{{HSLBand::red, {10, -20, 30}}, {HSLBand::magenta, {1, 2, 3}}}};
    const Json coded = panelcoding::encode(hsl);
    ASSERT_TRUE(coded["bands"].is_array());
    EXPECT_EQ(coded["bands"].size(), 4u);
    EXPECT_EQ(coded["bands"][0], "Red");
    EXPECT_EQ(coded["bands"][1]["saturation"], -20.0);
    EXPECT_EQ(panelcoding::decodeHSLAdjustments(coded), hsl);

    ColorWheelsAdjustments wheels;
    wheels.midtones = {45, 60, -10};
    EXPECT_EQ(panelcoding::decodeColorWheelsAdjustments(panelcoding::encode(wheels)), wheels);
}

TEST(PanelValueCoding, MissingKeysAndUnknownBandsFail) {
    Json wheels = panelcoding::encode(ColorWheelsAdjustments::neutral());
    wheels.erase("global");
    auto noGlobal = panelcoding::decodeColorWheelsAdjustments(wheels);
    ASSERT_FALSE(noGlobal);
    EXPECT_EQ(noGlobal.error().code, JsonErrorCode::missingKey);

    Json wheel = panelcoding::encode(ColorWheelValues{1, 2, 3});
    wheel.erase("luminance");
    EXPECT_FALSE(panelcoding::decodeColorWheelValues(wheel));

    const Json unknownBand = Json{{"bands", Json::array({"Teal", panelcoding::encode(HSLBandValues{})})}};
    auto teal = panelcoding::decodeHSLAdjustments(unknownBand);
    ASSERT_FALSE(teal);
    EXPECT_EQ(teal.error().code, JsonErrorCode::invalidValue);
    EXPECT_FALSE(panelcoding::decodeHSLAdjustments(Json{{"bands", Json::array({"Red"})}}));
}

} // namespace
} // namespace tw
