#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "lutgen/LutMath/Look.h"
#include "lutgen/LutMath/LookTransforms.h"

namespace tw::lutgen {
namespace {

double hueDegrees(const Vec3& c) {
  const double luma = rec709Luma(c);
  return std::atan2(c[0] - luma, c[2] - luma) * 180.0 / std::numbers::pi;
}

double chroma(const Vec3& c) {
  const double luma = rec709Luma(c);
  return std::hypot(c[0] - luma, c[2] - luma);
}

double hueShift(const Vec3& a, const Vec3& b) {
  const double d = std::fmod(std::abs(hueDegrees(a) - hueDegrees(b)), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}

template <typename F>
void forEachLook(F&& f) {
  for (const LookFolder& folder : lookFolders())
    for (const Look& look : folder.looks) f(folder, look);
}

// A grey ramp keeps its order and no tone is pushed far from where it was:
// looks shade a picture, they do not invert, crush or blow it.
TEST(Look, GreyRampStaysOrderedAndNearItsTone) {
  forEachLook([](const LookFolder& folder, const Look& look) {
    double previous = -1.0;
    for (int i = 0; i <= 200; ++i) {
      const double g = i / 200.0;
      const double out = rec709Luma(look.apply({g, g, g}));
      EXPECT_GE(out, previous - 1e-9) << folder.name << "/" << look.name << " at " << g;
      EXPECT_NEAR(out, g, 0.15) << folder.name << "/" << look.name << " at " << g;
      previous = out;
    }
  });
}

// Everyday colours keep their hue family; a look that swung skin towards
// green or sky towards purple would be broken, not tasteful.
TEST(Look, EverydayColoursKeepTheirHue) {
  const Vec3 patches[] = {
      {0.78, 0.58, 0.48},  // light skin
      {0.55, 0.38, 0.30},  // dark skin
      {0.38, 0.55, 0.80},  // sky
      {0.33, 0.47, 0.24},  // foliage
      {0.75, 0.22, 0.20},  // red
      {0.85, 0.72, 0.25},  // yellow
  };
  forEachLook([&](const LookFolder& folder, const Look& look) {
    for (const Vec3& p : patches) {
      const Vec3 out = look.apply(p);
      if (chroma(out) < 0.02) continue;  // black and white looks have no hue to keep
      EXPECT_LT(hueShift(p, out), 25.0) << folder.name << "/" << look.name;
    }
  });
}

TEST(LookTransforms, NeutralPreservingStepsKeepGreyGrey) {
  const LookStep steps[] = {
      Cdl{.slope = {1.1, 1.1, 1.1}, .offset = {0.02, 0.02, 0.02}, .power = {0.9, 0.9, 0.9},
          .saturation = 1.3},
      LiftGammaGain{.lift = {0.05, 0.05, 0.05}, .gamma = {1.2, 1.2, 1.2}},
      Contrast{.k = 1.3},
      Saturation{0.5},
      ChannelMix{Mat3{{{0.9, 0.1, 0.0}, {0.05, 0.9, 0.05}, {0.0, 0.2, 0.8}}}},
      BleachBypass{1.0},
      Monochrome{{0.3, 0.6, 0.1}},
  };
  for (const LookStep& step : steps)
    for (double g : {0.0, 0.1, 0.43, 0.8, 1.0}) {
      const Vec3 out = step({g, g, g});
      EXPECT_NEAR(out[0], out[1], 1e-12) << g;
      EXPECT_NEAR(out[1], out[2], 1e-12) << g;
    }
}

TEST(LookTransforms, ContrastKeepsBlackPivotAndWhite) {
  const Contrast contrast{.k = 1.4, .pivot = 0.43};
  EXPECT_NEAR(contrast({0.0, 0.43, 1.0})[0], 0.0, 1e-12);
  EXPECT_NEAR(contrast({0.0, 0.43, 1.0})[1], 0.43, 1e-12);
  EXPECT_NEAR(contrast({0.0, 0.43, 1.0})[2], 1.0, 1e-12);
  EXPECT_LT(contrast({0.3, 0.3, 0.3})[0], 0.3);
  EXPECT_GT(contrast({0.6, 0.6, 0.6})[0], 0.6);
}

TEST(LookTransforms, WhiteBalanceWarmsWithoutChangingGreysBrightness) {
  const Vec3 out = WhiteBalance{{1.06, 1.0, 0.92}}({0.43, 0.43, 0.43});
  EXPECT_GT(out[0], out[1]);
  EXPECT_LT(out[2], out[1]);
  EXPECT_NEAR(rec709Luma(out), 0.43, 0.01);
}

}  // namespace
}  // namespace tw::lutgen
