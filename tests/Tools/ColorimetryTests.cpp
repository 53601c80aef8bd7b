#include <gtest/gtest.h>

#include "lutgen/LutMath/Bt709.h"
#include "lutgen/LutMath/Colorimetry.h"
#include "lutgen/LutMath/DisplayRendering.h"
#include "lutgen/LutMath/DjiLog.h"
#include "lutgen/LutMath/SonyLog.h"

namespace tw::lutgen {
namespace {

struct PublishedMatrix {
  const char* gamut;
  Primaries primaries;
  Mat3 toXyz;  // as the maker prints it
  double tolerance;  // the printed precision
};

// The makers' own RGB -> XYZ matrices: the RP 177 derivation from their
// primaries must reproduce them.
TEST(Colorimetry, DerivedMatricesMatchTheMakersPublishedOnes) {
  const PublishedMatrix cases[] = {
      {"S-Gamut3.Cine", kSGamut3CinePrimaries,
       {{{0.5990839208, 0.2489255161, 0.1024464902},
         {0.2150758201, 0.8850685017, -0.1001443219},
         {-0.0320658495, -0.0276583907, 1.1487819910}}},
       1e-6},
      {"S-Gamut", kSGamutPrimaries,
       {{{0.7064827132, 0.1288010498, 0.1151721641},
         {0.2709796708, 0.7866064112, -0.0575860820},
         {-0.0096778454, 0.0046000375, 1.0941355587}}},
       1e-6},
      {"D-Gamut", kDGamutPrimaries,
       {{{0.6482, 0.1940, 0.1082}, {0.2830, 0.8132, -0.0962}, {-0.0183, -0.0832, 1.1903}}},
       5e-4},  // DJI's printed matrix is rounded loosely (2e-4 off in [2][2])
      {"Rec.709", kRec709Primaries,  // IEC 61966-2-1 (sRGB shares the primaries)
       {{{0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}}},
       1e-4},
  };
  for (const auto& c : cases) {
    const Mat3 m = rgbToXyz(c.primaries);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(m[i][j], c.toXyz[i][j], c.tolerance) << c.gamut << " [" << i << "][" << j << "]";
  }
}

TEST(Colorimetry, GamutConversionKeepsWhiteWhite) {
  const Vec3 white = transformed(rgbToRgb(kSGamut3CinePrimaries, kRec709Primaries), {1.0, 1.0, 1.0});
  for (double c : white) EXPECT_NEAR(c, 1.0, 1e-12);
}

TEST(Bt709, OetfMeetsTheRecommendationsPointsAndInverts) {
  EXPECT_DOUBLE_EQ(bt709Oetf(0.0), 0.0);
  EXPECT_NEAR(bt709Oetf(0.018), 0.081, 1e-3);  // both segments meet here
  EXPECT_NEAR(bt709Oetf(1.0), 1.0, 1e-12);
  for (double l = 0.0; l <= 1.0; l += 0.01) EXPECT_NEAR(bt709InverseOetf(bt709Oetf(l)), l, 1e-12);
}

TEST(DisplayRendering, PutsGreyAtTheTargetAndRollsHighlightsOffWithoutClipping) {
  EXPECT_NEAR(DisplayRendering::render(0.18), DisplayRendering::kGreyCode, 1e-9);
  double previous = -1.0;
  for (double x = 0.0; x < 64.0; x *= 1.1, x += 1e-4) {
    const double v = DisplayRendering::render(x);
    EXPECT_GE(v, previous) << x;
    previous = v;
  }
  EXPECT_LT(DisplayRendering::render(16.0), 1.0);  // six stops over grey still graded
  EXPECT_DOUBLE_EQ(DisplayRendering::render(-0.5), 0.0);
}

}  // namespace
}  // namespace tw::lutgen
