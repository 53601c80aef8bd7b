/*
 * Pins down the value rules of CropState: when a crop counts as doing nothing, when two crops are
 * equal, and how aspect, flips, tilt and rectangle react to quarter turns and mirroring. The tests
 * start from default states, change a few fields and read the results back as plain values, so no
 * image or shared state takes part.
 */
#include "Rendering/Crop/CropState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tw {
namespace {

TEST(CropState, IdentityIgnoresAspectAndFlagsButNotTiltOrRect) {
    struct Case {
        const char* name;
        CropState crop;
        bool identity;
    };
    auto with = [](auto change) {
        CropState c;
        change(c);
        return c;
    };
    // Turns count modulo 4, so 4 is identity while -1 amounts to three turns. Tilt is compared
    // exactly: 1e-7 already counts, but -0.0f equals 0. The rectangle may be off by 5e-7 but not
    // by 1e-5, and NaN fails because comparisons with it are false.
    const Case cases[] = {
        {"default", CropState{}, true},
        {"aspect and flags", with([](CropState& c) { c.aspect = CropAspect::square; c.isAspectSwapped = true; c.showsGuides = true; }), true},
        {"four turns", with([](CropState& c) { c.quarterTurns = 4; }), true},
        {"negative turns", with([](CropState& c) { c.quarterTurns = -1; }), false},
        {"tilt -0", with([](CropState& c) { c.tilt = -0.0f; }), true},
        {"tilt 1e-7", with([](CropState& c) { c.tilt = 1e-7f; }), false},
        {"rect within 1e-6", with([](CropState& c) { c.rect = {5e-7, 0, 1 - 5e-7, 1}; }), true},
        {"rect off by 1e-5", with([](CropState& c) { c.rect = {1e-5, 0, 1, 1}; }), false},
        {"flipV", with([](CropState& c) { c.flipV = true; }), false},
        {"NaN rect", with([](CropState& c) { c.rect = {std::nan(""), 0, 1, 1}; }), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.crop.isIdentity(), c.identity) << c.name;
}

TEST(CropState, EqualityCountsGuidesAndTreatsNegativeZeroTiltAsZero) {
    CropState a, b;
    b.tilt = -0.0f;
    EXPECT_EQ(a, b);
    b.showsGuides = true;
    EXPECT_NE(a, b);
    CropState turned;
    // The approximate comparison accepts two turns against none but rejects three, although the
    // turn counts differ in both cases.
    turned.quarterTurns = 2;
    EXPECT_TRUE(a.isApproximatelyEqual(turned));
    turned.quarterTurns = 3;
    EXPECT_FALSE(a.isApproximatelyEqual(turned));
}

TEST(CropState, QuarterTurnSwitchesAspectAndExchangesUnequalFlips) {
    CropState crop;
    crop.aspect = CropAspect::wide169;
    crop.flipH = true;
    const CropState start = crop;
    crop.rotateQuarterTurn();
    EXPECT_EQ(crop.aspect, CropAspect::reel);
    EXPECT_EQ(crop.quarterTurns, 1);
    EXPECT_FALSE(crop.flipH);
    EXPECT_TRUE(crop.flipV);
    for (int i = 0; i < 3; ++i) crop.rotateQuarterTurn();
    EXPECT_EQ(crop, start);

    CropState photo;
    photo.aspect = CropAspect::photo32;
    photo.rotateQuarterTurn();
    EXPECT_EQ(photo.aspect, CropAspect::photo32);
    EXPECT_TRUE(photo.isAspectSwapped);

    CropState square;
    square.aspect = CropAspect::square;
    square.flipH = square.flipV = true;
    square.rotateQuarterTurn();
    EXPECT_EQ(square.aspect, CropAspect::square);
    EXPECT_FALSE(square.isAspectSwapped);
    EXPECT_TRUE(square.flipH && square.flipV);

    CropState extreme;
    // The largest int64 is 3 modulo 4, so one more turn gives 0. The count must be reduced before
    // adding, because max + 1 overflows a signed integer.
    extreme.quarterTurns = std::numeric_limits<std::int64_t>::max();
    extreme.rotateQuarterTurn();
    EXPECT_EQ(extreme.quarterTurns, 0);
}

TEST(CropState, DisplayedTiltIsClampedAndFollowsTheFlips) {
    struct Case {
        bool flipH, flipV;
        float degrees, stored;
    };
    // The input is limited to 45 degrees either way and negated when exactly one flip is set: 60
    // with flipH stores -45, with both flips 45.
    const Case cases[] = {{false, false, 60, 45}, {true, false, 60, -45}, {false, true, -10, 10},
                          {true, true, 60, 45},   {false, false, -50, -45}};
    for (const Case& c : cases) {
        CropState crop;
        crop.flipH = c.flipH;
        crop.flipV = c.flipV;
        crop.setDisplayedTilt(c.degrees);
        EXPECT_EQ(crop.tilt, c.stored) << c.flipH << c.flipV << " " << c.degrees;
    }
}

TEST(CropState, DisplayAndCropRectsRoundTripForEveryTurnAndFlip) {
    // The margins and sides all differ, so a swapped axis or a mirror on the wrong side cannot
    // cancel out unnoticed.
    const Rect2D rect{0.1, 0.2, 0.5, 0.3};
    for (int q = 0; q < 4; ++q)
        for (int flips = 0; flips < 4; ++flips) {
            CropState crop;
            crop.quarterTurns = q;
            crop.flipH = flips & 1;
            crop.flipV = flips & 2;
            const Rect2D back = crop.cropRect(crop.displayRect(rect));
            EXPECT_NEAR(back.x, rect.x, 1e-12) << q << flips;
            EXPECT_NEAR(back.y, rect.y, 1e-12) << q << flips;
            EXPECT_NEAR(back.width, rect.width, 1e-12) << q << flips;
            EXPECT_NEAR(back.height, rect.height, 1e-12) << q << flips;
        }
}

} // namespace
} // namespace tw
