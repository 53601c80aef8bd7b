/*
 * Checks the camera log curves and the conversions built on them against published levels, round
 * trips and general shape rules. The reference test picks a conversion from cameraConversions() by
 * name, decodes a signal to reflectance, then requires toDisplay to agree with
 * DisplayRendering::render of that reflectance. Other tests call the curve functions directly, fit
 * a curve through three anchors, or walk the whole catalogue. The tests share no mutable state of
 * their own, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lutgen/LutMath/AppleLog.h"
#include "lutgen/LutMath/CameraConversion.h"
#include "lutgen/LutMath/DisplayRendering.h"
#include "lutgen/LutMath/DjiLog.h"
#include "lutgen/LutMath/FittedLogCurve.h"
#include "lutgen/LutMath/SonyLog.h"

namespace tw::lutgen {
namespace {

// A miss is recorded as a failure, yet the first entry is still returned because the reference
// must bind to something; the calling test then carries on and may report further mismatches. The
// list must not be empty.
const CameraConversion& conversionNamed(std::string_view name) {
  for (const CameraConversion& c : cameraConversions())
    if (c.resourceName == name) return c;
  ADD_FAILURE() << "no conversion " << name;
  return cameraConversions().front();
}

// Signal levels the makers print for reference reflectances.
struct Reference {
  const char* conversion;
  double signal;
  double reflectance;
};

std::vector<Reference> publishedReferences() {
  return {
      // Sony S-Gamut3.Cine/S-Log3 summary: 10-bit 420 at 18 %, 598 at 90 %.
      {"Sony S-Log3 Cine to Rec709", sonySignalFromCode10(420.0), 0.18},
      {"Sony S-Log3 Cine to Rec709", sonySignalFromCode10(598.0), 0.90},
      // Sony S-Log2 summary: 10-bit 347 at 18 %, 582 at 90 %.
      {"Sony S-Log2 to Rec709", sonySignalFromCode10(347.0), 0.18},
      {"Sony S-Log2 to Rec709", sonySignalFromCode10(582.0), 0.90},
      // The encoding formulas of the DJI D-Log and Apple Log white papers put
      // 18 % grey at 0.3988 and 0.4883.
      {"DJI OSMO Pocket 4 D-Log to Rec.709", 0.3988, 0.18},
      {"AppleLog", 0.4883, 0.18},
      {"AppleLog2", 0.4883, 0.18},
  };
}

TEST(CameraConversion, PublishedReferenceLevelsDecodeToTheirReflectanceAndDisplayLevel) {
  for (const Reference& r : publishedReferences()) {
    const CameraConversion& c = conversionNamed(r.conversion);
    // The tolerance is relative, since the printed levels are rounded: 0.18 allows 0.0018 either
    // way and 0.90 allows 0.009.
    EXPECT_NEAR(c.decode(r.signal), r.reflectance, 0.01 * r.reflectance)
        << r.conversion << " at " << r.signal;
    const double expected = DisplayRendering::render(r.reflectance);
    const Vec3 shown = c.toDisplay({r.signal, r.signal, r.signal});
    for (double v : shown) EXPECT_NEAR(v, expected, 0.01 * expected) << r.conversion;
  }
}

TEST(CameraConversion, SonyBlackCodeValuesDecodeToZero) {
  EXPECT_NEAR(sLog3Decode(sonySignalFromCode10(95.0)), 0.0, 1e-9);
  EXPECT_NEAR(sLog2Decode(sonySignalFromCode10(90.0)), 0.0, 2e-3);  // printed rounded to 90
}

TEST(CameraConversion, PublishedCurvesInvertTheirEncodings) {
  // The three smallest values probe the dark end of the curves, and 4.0 lies well above a 90 %
  // white.
  for (double x : {0.0, 0.005, 0.01, 0.18, 0.9, 4.0}) {
    EXPECT_NEAR(appleLogDecode(appleLogEncode(x)), x, 1e-9) << x;
    EXPECT_NEAR(sLog2Decode(sLog2Encode(x)), x, 1e-9) << x;
    EXPECT_NEAR(sLog3Decode(sLog3Encode(x)), x, 1e-9) << x;
    EXPECT_NEAR(dLogDecode(dLogEncode(x)), x, 1e-5) << x;  // the paper's constants are rounded
  }
}

TEST(CameraConversion, FittedCurvePassesThroughItsAnchors) {
  // The anchors are the signals for reflectances 0, 0.18 and 0.90, in that order.
  const FittedLogCurve curve = FittedLogCurve::fit({0.08, 0.42, 0.66});
  EXPECT_NEAR(curve.encode(0.0), 0.08, 1e-9);
  EXPECT_NEAR(curve.encode(0.18), 0.42, 1e-9);
  EXPECT_NEAR(curve.encode(0.90), 0.66, 1e-9);
  EXPECT_NEAR(curve.decode(0.42), 0.18, 1e-9);
}

TEST(CameraConversion, CatalogueHoldsTheTenResourceNamesInOrder) {
  const std::vector<std::string> expected{
      "AppleLog",
      "AppleLog2",
      "Luna_Ultra_I-Log",
      "GO Ultra_I-Log",
      "AcePro2_I-Log",
      "D-LogM",
      "DJI OSMO Pocket 4 D-Log to Rec.709",
      "DJI OSMO Pocket 4P D-Log2 to Rec.709",
      "Sony S-Log2 to Rec709",
      "Sony S-Log3 Cine to Rec709"};
  std::vector<std::string> names;
  for (const CameraConversion& c : cameraConversions()) names.emplace_back(c.resourceName);
  EXPECT_EQ(names, expected);
}

// Every conversion, the approximated ones above all: a grey ramp stays grey,
// never darkens as the signal rises, and rises across the exposed range.
TEST(CameraConversion, NeutralAxisStaysNeutralAndMonotone) {
  for (const CameraConversion& c : cameraConversions()) {
    // Starting at 0.0 makes the first sample also prove that black is not negative. Equal
    // neighbours pass, so a clipped end is allowed.
    double previous = 0.0;
    for (int i = 0; i <= 1000; ++i) {
      const double s = i / 1000.0;
      const Vec3 v = c.toDisplay({s, s, s});
      EXPECT_NEAR(v[1], v[0], 1e-4) << c.resourceName << " at " << s;
      EXPECT_NEAR(v[2], v[0], 1e-4) << c.resourceName << " at " << s;
      EXPECT_GE(v[0], previous) << c.resourceName << " at " << s;
      previous = v[0];
    }
    // The ramp check alone would accept a flat output. These two steps, 0.3 to 0.4 and 0.4 to 0.5,
    // must each gain more than 0.05.
    const double grey = c.toDisplay({0.4, 0.4, 0.4})[0];
    EXPECT_GT(c.toDisplay({0.5, 0.5, 0.5})[0], grey + 0.05) << c.resourceName;
    EXPECT_GT(grey, c.toDisplay({0.3, 0.3, 0.3})[0] + 0.05) << c.resourceName;
  }
}

}  // namespace
}  // namespace tw::lutgen
