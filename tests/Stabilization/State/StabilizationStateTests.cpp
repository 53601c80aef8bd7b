/*
 * Checks the in-memory rules of stabilization state: strength names, when a state is active or can
 * apply, equality, the time range an analysis covers, and the refusal of mismatched arrays. The
 * helpers build analyses from a list of times, filling the per-frame arrays to match, so each test
 * varies only what it is about.
 */
#include "Stabilization/State/StabilizationState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

// Each call draws a random id, so two analyses built from the same times still count as different.
// The count is taken before times is moved from, because the moved-from vector can no longer be
// relied on for its size.
StabilizationAnalysis::Fields framesFields(std::vector<double> times) {
    StabilizationAnalysis::Fields f;
    f.id = UUID::random();
    const std::size_t n = times.size();
    f.times = std::move(times);
    f.dx.assign(n, 0.01f);
    f.dy.assign(n, -0.02f);
    f.dAngle.assign(n, 0.001f);
    return f;
}

SharedStabilizationAnalysis analysisWithTimes(std::vector<double> times) {
    return StabilizationAnalysis::make(framesFields(std::move(times)));
}

TEST(StabilizationStrength, RawValuesInDeclarationOrder) {
    std::vector<std::string> raws;
    for (StabilizationStrength s : allStabilizationStrengths()) {
        raws.emplace_back(rawValue(s));
        EXPECT_EQ(stabilizationStrengthFromRawValue(rawValue(s)), s);
    }
    EXPECT_EQ(raws, (std::vector<std::string>{"off", "minimal", "recommended", "maximum"}));
    // Lookup is case-sensitive, and an unknown name gives no value instead of a default.
    EXPECT_EQ(stabilizationStrengthFromRawValue("Maximum"), std::nullopt);
    EXPECT_EQ(stabilizationStrengthFromRawValue("ultra"), std::nullopt);
}

TEST(StabilizationState, CanApplyAndIsActive) {
    const auto analysis = analysisWithTimes({0, 0.5});
    using S = StabilizationStrength;
    struct Case {
        S strength;
        bool hasAnalysis;
        bool lock;
        bool canApply;
        bool isActive;
    };
    // In these rows a state is active when it has an analysis and is not off. To apply it also
    // needs the lock or maximum strength: recommended passes only with the lock, maximum passes
    // without it.
    for (const Case& c : {Case{S::recommended, true, false, false, true}, Case{S::recommended, true, true, true, true},
                          Case{S::maximum, true, false, true, true}, Case{S::minimal, true, false, false, true},
                          Case{S::maximum, false, true, false, false}, Case{S::off, true, true, false, false},
                          Case{S::off, false, false, false, false}}) {
        const StabilizationState state{c.strength, c.hasAnalysis ? analysis : nullptr, c.lock};
        SCOPED_TRACE(std::string(rawValue(c.strength)) + (c.hasAnalysis ? " analysis" : "") + (c.lock ? " lock" : ""));
        EXPECT_EQ(state.canApply(), c.canApply);
        EXPECT_EQ(state.isActive(), c.isActive);
    }
}

TEST(StabilizationState, EqualityTakesAnalysesByIdentity) {
    auto fields = framesFields({0, 1});
    const auto first = StabilizationAnalysis::make(fields);
    // The id stays the same while the data changes, so the comparison below can succeed only if dx
    // is not looked at.
    fields.dx = {5, 5};
    const auto sameIdOtherData = StabilizationAnalysis::make(fields);
    const auto other = analysisWithTimes({0, 1});
    using S = StabilizationStrength;

    EXPECT_EQ((StabilizationState{S::maximum, first, true}), (StabilizationState{S::maximum, sameIdOtherData, true}));
    EXPECT_NE((StabilizationState{S::maximum, first, true}), (StabilizationState{S::maximum, other, true}));
    EXPECT_NE((StabilizationState{S::maximum, first, true}), (StabilizationState{S::maximum, nullptr, true}));
    EXPECT_NE((StabilizationState{S::maximum, first, true}), (StabilizationState{S::minimal, first, true}));
    EXPECT_NE((StabilizationState{S::maximum, first, true}), (StabilizationState{S::maximum, first, false}));
    EXPECT_EQ(StabilizationState{}, (StabilizationState{S::off, nullptr, false}));
    EXPECT_TRUE(StabilizationState{}.isNeutral());
}

TEST(StabilizationAnalysis, CoversWithinHalfAFrame) {
    std::vector<double> times;
    for (int i = 0; i <= 30; ++i) times.push_back(i / 30.0);
    const auto clip = analysisWithTimes(times);
    // Frames are 1/30 s apart, so half a frame is about 0.0167 s: 0.01 beyond either end is
    // covered, 0.02 is not.
    EXPECT_TRUE(clip->covers(-0.01, 1.01));
    EXPECT_TRUE(clip->covers(0.2, 0.4));
    EXPECT_FALSE(clip->covers(-0.02, 1));
    EXPECT_FALSE(clip->covers(0, 1.02));

    const auto single = analysisWithTimes({2});
    // One frame has no neighbour to measure a spacing from; the limit still falls between 0.016
    // and 0.017 s, as it does at 30 frames per second.
    EXPECT_TRUE(single->covers(2 - 0.016, 2 + 0.016));
    EXPECT_FALSE(single->covers(2 - 0.017, 2));

    // With no frames even an empty range at zero is not covered.
    EXPECT_FALSE(analysisWithTimes({})->covers(0, 0));
}

TEST(StabilizationAnalysisDeathTest, MakingMismatchedArraysStopsTheProgram) {
    // This style runs the test binary afresh for each death check instead of continuing from a
    // bare fork, which matters when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto shortDx = framesFields({0, 1, 2});
    shortDx.dx.pop_back();
    EXPECT_DEATH(StabilizationAnalysis::make(shortDx), "disagree");
    auto partialDrift = framesFields({0, 1});
    // driftX has the right length, but driftY and driftAngle stay empty, and a triple must be
    // complete. Reading JSON empties such a triple; make() ends the program.
    partialDrift.driftX = {1, 2};
    EXPECT_DEATH(StabilizationAnalysis::make(partialDrift), "disagree");
}

} // namespace
} // namespace tw
