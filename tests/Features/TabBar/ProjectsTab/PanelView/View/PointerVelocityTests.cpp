#include "Features/TabBar/ProjectsTab/PanelView/View/PointerVelocity.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/PrecisionGain.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(PointerVelocityTest, MeasuresTheRecentMovementOnly) {
    PointerVelocity velocity;
    velocity.add(0, 0, 0);
    EXPECT_EQ(velocity.velocity().x, 0) << "one sample has no speed";
    velocity.add(0.05, 10, 0);
    EXPECT_DOUBLE_EQ(velocity.velocity().x, 200);
    // A fast start no longer counts once it is more than a tenth of a second old.
    velocity.add(0.15, 12, 0);
    velocity.add(0.25, 14, -4);
    EXPECT_NEAR(velocity.velocity().x, 20, 1e-9);
    EXPECT_NEAR(velocity.velocity().y, -40, 1e-9);
    velocity.reset();
    velocity.add(1, 5, 5);
    velocity.add(1, 9, 5);
    EXPECT_EQ(velocity.velocity().x, 0) << "no time passed";
}

TEST(PrecisionGainTest, SmoothstepBetweenFineAndCoarseSpeeds) {
    const PrecisionGain gain{0.4, 1.0, 150, 1200};
    EXPECT_EQ(gain(0), 0.4);
    EXPECT_EQ(gain(150), 0.4);
    EXPECT_NEAR(gain(675), 0.7, 1e-12) << "halfway";
    EXPECT_EQ(gain(1200), 1.0);
    EXPECT_EQ(gain(5000), 1.0);
    EXPECT_EQ(smoothedSpeed(100, 300, 0.25), 150);
}

} // namespace
} // namespace tw
