/*
 * Checks the JSON form of stabilization data from the bytes up: float arrays packed as Base64,
 * then an analysis, then the state that holds one. Tests start from threeFrames(), turn it into
 * JSON, edit that where a case asks for it, and read it back. Two tables drive the reading tests,
 * with one edit or one text per row. Together they fix the contract: a broken required field fails
 * the analysis, a broken optional one falls back to a default, and a broken analysis is dropped
 * without failing its state.
 */
#include "Stabilization/State/PackedFloats.h"
#include "Platform/Foundation/Json.h"
#include "Stabilization/State/StabilizationState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace tw {
namespace {

// Has to stay above the state documents further down: those strings are built during static
// initialisation through threeFrames(), which reads this id, and objects in one file are
// initialised from top to bottom.
const UUID kID = *UUID::fromString("6B29FC40-CA47-1067-B31D-00DD010662DA");

// The smallest analysis the tests need: times, dx, dy and dAngle agree on three entries, and the
// drift and zoom triples are left for each test to add.
StabilizationAnalysis::Fields threeFrames() {
    StabilizationAnalysis::Fields f;
    f.id = kID;
    f.aspect = 16.0 / 9.0;
    f.times = {0, 1.0 / 30, 2.0 / 30};
    f.dx = {0.5f, -0.25f, 0};
    f.dy = {0, 1, 2};
    f.dAngle = {0.125f, 0, -0.125f};
    f.lensK1 = -0.25;
    f.cuts = {2};
    return f;
}

// Lists keys in the order the object iterates them, so comparing the result checks order as well
// as presence.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

TEST(PackedFloats, LittleEndianBase64) {
    // 1.0f is stored as bytes 00 00 80 3F and -2.0f as 00 00 00 C0; these eight bytes give twelve
    // Base64 characters, the last one padding.
    EXPECT_EQ(packed::encode(std::vector<float>{1.0f, -2.0f}), "AACAPwAAAMA=");
    EXPECT_EQ(packed::encode(std::vector<double>{1.0}), "AAAAAAAA8D8=");
    EXPECT_EQ(packed::encode(std::vector<float>{}), "");
    EXPECT_EQ(packed::asFloats(Json("AACAPwAAAMA=")).value(), (std::vector<float>{1.0f, -2.0f}));
    EXPECT_EQ(packed::asDoubles(Json("AAAAAAAA8D8=")).value(), (std::vector<double>{1.0}));
}

TEST(PackedFloats, TrailingPartialValueIsIgnoredAndBadTextFails) {
    // Four bytes make one float and the two left over are dropped. A double needs eight, so the
    // same text gives an empty list below, which is still a success and not an error.
    EXPECT_EQ(packed::asFloats(Json("AACAPwAA")).value(), (std::vector<float>{1.0f})); // 6 bytes
    EXPECT_EQ(packed::asDoubles(Json("AACAPwAA")).value(), (std::vector<double>{}));
    EXPECT_FALSE(packed::asFloats(Json("not base64!")).has_value());
    EXPECT_FALSE(packed::asFloats(Json(12)).has_value());
}

TEST(StabilizationAnalysisJson, WritesKeysInDocumentOrderAndOptionalTriplesOnlyWhenUsed) {
    auto f = threeFrames();
    EXPECT_EQ(keysOf(StabilizationAnalysis::make(f)->toJson()),
              (std::vector<std::string>{"id", "aspect", "times", "dx", "dy", "dAngle", "lensK1", "cuts", "frameTiming"}));

    f.dZoom = f.dStretch = f.dShear = {0, 0, 0};
    EXPECT_EQ(keysOf(StabilizationAnalysis::make(f)->toJson()).size(), 9u) << "all-zero zoom is not written";

    f.driftX = f.driftY = f.driftAngle = {1, 2, 3};
    // A single non-zero value in dShear gets all three arrays written, although dZoom and dStretch
    // are still all zero from above. The triple is written, and read, as a unit.
    f.dShear = {0, 0, 0.5f};
    EXPECT_EQ(keysOf(StabilizationAnalysis::make(f)->toJson()),
              (std::vector<std::string>{"id", "aspect", "times", "dx", "dy", "dAngle", "lensK1", "cuts", "frameTiming",
                                        "driftX", "driftY", "driftAngle", "dZoom", "dStretch", "dShear"}));
}

TEST(StabilizationAnalysisJson, RoundTripKeepsEveryField) {
    auto f = threeFrames();
    f.driftX = {1, 2, 3};
    f.driftY = {-1, -2, -3};
    f.driftAngle = {0.5f, 0.25f, 0.125f};
    // The largest float and the smallest subnormal come back exactly because the arrays travel as
    // raw bytes, not as decimal text.
    f.dZoom = {std::numeric_limits<float>::max(), 0, std::numeric_limits<float>::denorm_min()};
    f.dStretch = {0, -0.0f, 1};
    // All zero, yet expected back with three entries: the non-zero values in dZoom cause the whole
    // triple to be written.
    f.dShear = {0, 0, 0};
    f.lensK1 = 0.5;
    // The largest 64-bit integer has no exact double, so it survives only if cuts stay integers
    // all the way through the text.
    f.cuts = {1, 2, std::numeric_limits<std::int64_t>::max()};
    f.frameTiming = 6;
    // Going through dump and parse puts real text in between, so number formatting is tested along
    // with the field mapping.
    const auto back = StabilizationAnalysis::fromJson(Json::parse(StabilizationAnalysis::make(f)->toJson().dump()));
    ASSERT_TRUE(back.has_value()) << back.error().message;
    const auto& g = (*back)->fields();
    EXPECT_EQ(g.id, f.id);
    EXPECT_EQ(g.aspect, f.aspect);
    EXPECT_EQ(g.times, f.times);
    EXPECT_EQ(g.dx, f.dx);
    EXPECT_EQ(g.dy, f.dy);
    EXPECT_EQ(g.dAngle, f.dAngle);
    EXPECT_EQ(g.lensK1, f.lensK1);
    EXPECT_EQ(g.cuts, f.cuts);
    EXPECT_EQ(g.frameTiming, f.frameTiming);
    EXPECT_EQ(g.driftX, f.driftX);
    EXPECT_EQ(g.driftY, f.driftY);
    EXPECT_EQ(g.driftAngle, f.driftAngle);
    EXPECT_EQ(g.dZoom, f.dZoom);
    EXPECT_EQ(g.dStretch, f.dStretch);
    EXPECT_EQ(g.dShear, f.dShear);
}

// One edit to a valid analysis document and the result expected from reading it. Rows that expect
// a failure pass nullptr for check, since it is called only when error is empty; a row without an
// error must supply one, because calling an empty std::function throws.
struct AnalysisCase {
    const char* name;
    std::function<void(Json&)> change;
    // Checked on the result when it reads; empty error means it must read.
    std::function<void(const StabilizationAnalysis::Fields&)> check;
    const char* error = "";
};

class AnalysisRead : public testing::TestWithParam<AnalysisCase> {};

TEST_P(AnalysisRead, LenientOptionalsStrictRequireds) {
    const AnalysisCase& c = GetParam();
    auto f = threeFrames();
    // Both optional triples are filled so that their keys exist for a case to erase or overwrite,
    // and so that a case that breaks one triple can see the other survive.
    f.driftX = f.driftY = f.driftAngle = {1, 2, 3};
    f.dZoom = f.dStretch = f.dShear = {4, 5, 6};
    Json object = StabilizationAnalysis::make(f)->toJson();
    c.change(object);
    const auto read = StabilizationAnalysis::fromJson(object);
    if (*c.error == '\0') {
        ASSERT_TRUE(read.has_value()) << read.error().message;
        c.check((*read)->fields());
    } else {
        ASSERT_FALSE(read.has_value());
        // Compares only as many characters as the row gives, so a row can name just the start of a
        // message. A message shorter than that fails the comparison.
        EXPECT_EQ(read.error().message.substr(0, std::string(c.error).size()), c.error) << read.error().message;
    }
}

// Well-formed Base64, but two values against three times, so the length is the only thing wrong.
const std::string kTwoFloats = packed::encode(std::vector<float>{1, 2});
// Has the right count of three, so the NaN alone causes the refusal.
const std::string kThreeWithNaN = packed::encode(std::vector<float>{1, std::nanf(""), 2});

// Lens values out of range become 0 and are not clamped: 0.7 gives 0, not 0.5, while the bounds
// -1.5 and 0.5 are kept. Cuts below one are removed singly, so {0, 3, -1, 7} leaves {3, 7}, but
// one fraction empties the whole list. From ShortDxDisagrees on, the rows break required fields
// and expect an error. The last lambda builds test names from the rows, so each name must be
// unique and a valid GoogleTest name.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnalysisRead,
    testing::Values(
        AnalysisCase{"UnknownKeysIgnored", [](Json& o) { o["future"] = {1, 2}; },
                     [](const auto& f) { EXPECT_EQ(f.times.size(), 3u); }},
        AnalysisCase{"LensAboveRange", [](Json& o) { o["lensK1"] = 0.7; },
                     [](const auto& f) { EXPECT_EQ(f.lensK1, 0); }},
        AnalysisCase{"LensBelowRange", [](Json& o) { o["lensK1"] = -2; }, [](const auto& f) { EXPECT_EQ(f.lensK1, 0); }},
        AnalysisCase{"LensNotANumber", [](Json& o) { o["lensK1"] = "x"; }, [](const auto& f) { EXPECT_EQ(f.lensK1, 0); }},
        AnalysisCase{"LensLowerBoundKept", [](Json& o) { o["lensK1"] = -1.5; },
                     [](const auto& f) { EXPECT_EQ(f.lensK1, -1.5); }},
        AnalysisCase{"LensUpperBoundKept", [](Json& o) { o["lensK1"] = 0.5; },
                     [](const auto& f) { EXPECT_EQ(f.lensK1, 0.5); }},
        AnalysisCase{"LensMissing", [](Json& o) { o.erase("lensK1"); }, [](const auto& f) { EXPECT_EQ(f.lensK1, 0); }},
        AnalysisCase{"CutsBelowOneDropped", [](Json& o) { o["cuts"] = {0, 3, -1, 7}; },
                     [](const auto& f) { EXPECT_EQ(f.cuts, (std::vector<std::int64_t>{3, 7})); }},
        AnalysisCase{"CutsWithFractionUnreadable", [](Json& o) { o["cuts"] = {2, 2.5}; },
                     [](const auto& f) { EXPECT_TRUE(f.cuts.empty()); }},
        AnalysisCase{"CutsNotAnArray", [](Json& o) { o["cuts"] = "3"; }, [](const auto& f) { EXPECT_TRUE(f.cuts.empty()); }},
        AnalysisCase{"FrameTimingFraction", [](Json& o) { o["frameTiming"] = 6.5; },
                     [](const auto& f) { EXPECT_EQ(f.frameTiming, 0); }},
        AnalysisCase{"FrameTimingMissing", [](Json& o) { o.erase("frameTiming"); },
                     [](const auto& f) { EXPECT_EQ(f.frameTiming, 0); }},
        AnalysisCase{"ShortDriftEmptiesTheTriple", [](Json& o) { o["driftY"] = kTwoFloats; },
                     [](const auto& f) {
                         // driftX and driftAngle were intact in the document; one short member
                         // discards its partners too.
                         EXPECT_TRUE(f.driftX.empty() && f.driftY.empty() && f.driftAngle.empty());
                         // The zoom triple is judged separately and keeps its values.
                         EXPECT_EQ(f.dZoom.size(), 3u);
                     }},
        AnalysisCase{"NonFiniteShearEmptiesTheTriple", [](Json& o) { o["dShear"] = kThreeWithNaN; },
                     [](const auto& f) {
                         EXPECT_TRUE(f.dZoom.empty() && f.dStretch.empty() && f.dShear.empty());
                         EXPECT_EQ(f.driftX.size(), 3u);
                     }},
        AnalysisCase{"MissingDriftAngle", [](Json& o) { o.erase("driftAngle"); },
                     [](const auto& f) { EXPECT_TRUE(f.driftX.empty()); }},
        AnalysisCase{"DriftNotBase64", [](Json& o) { o["driftX"] = 17; },
                     [](const auto& f) { EXPECT_TRUE(f.driftY.empty()); }},
        AnalysisCase{"ShortDxDisagrees", [](Json& o) { o["dx"] = kTwoFloats; }, nullptr,
                     "Stabilization arrays disagree"},
        AnalysisCase{"ZeroAspectDisagrees", [](Json& o) { o["aspect"] = 0; }, nullptr, "Stabilization arrays disagree"},
        AnalysisCase{"NegativeAspectDisagrees", [](Json& o) { o["aspect"] = -1.5; }, nullptr,
                     "Stabilization arrays disagree"},
        AnalysisCase{"MissingAspect", [](Json& o) { o.erase("aspect"); }, nullptr, "missing key \"aspect\""},
        AnalysisCase{"StringAspect", [](Json& o) { o["aspect"] = "1.7"; }, nullptr, "\"aspect\": expected a number"},
        AnalysisCase{"TimesNotBase64", [](Json& o) { o["times"] = "***"; }, nullptr, "\"times\": expected Base64"},
        AnalysisCase{"MissingDAngle", [](Json& o) { o.erase("dAngle"); }, nullptr, "missing key \"dAngle\""},
        AnalysisCase{"MalformedID", [](Json& o) { o["id"] = "6B29FC40"; }, nullptr, "\"id\": \"6B29FC40\" is not a UUID"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(StabilizationStateJson, WritesOnlyWhatIsSet) {
    // The strength is written even when off, because an object without one reads back as
    // recommended. The lock appears only when true, and a null analysis leaves no key.
    EXPECT_EQ((StabilizationState{StabilizationStrength::off, nullptr, true}.toJson().dump()),
              R"({"strength":"off","lockCamera":true})");
    EXPECT_EQ((StabilizationState{StabilizationStrength::maximum, nullptr, false}.toJson().dump()),
              R"({"strength":"maximum"})");
    const auto analysis = StabilizationAnalysis::make(threeFrames());
    EXPECT_EQ(keysOf(StabilizationState{StabilizationStrength::minimal, analysis, true}.toJson()),
              (std::vector<std::string>{"strength", "analysis", "lockCamera"}));
}

// Holds a bare pointer to the JSON text, so the text must outlive the tests: a literal or a
// namespace-scope string, never a temporary.
struct StateCase {
    const char* name;
    const char* json;
    StabilizationStrength strength;
    bool hasAnalysis;
    bool lock;
};

class StateRead : public testing::TestWithParam<StateCase> {};

// Adds a valid analysis with the given frameTiming to a state text, so the number alone decides
// whether the reader keeps it.
std::string withAnalysis(std::string_view state, std::int64_t frameTiming) {
    auto f = threeFrames();
    f.frameTiming = frameTiming;
    Json object = Json::parse(state);
    object["analysis"] = StabilizationAnalysis::make(f)->toJson();
    return object.dump();
}

TEST_P(StateRead, NeverFailsOnAFieldOfAnObject) {
    const StateCase& c = GetParam();
    const auto read = StabilizationState::fromJson(Json::parse(c.json));
    ASSERT_TRUE(read.has_value()) << read.error().message;
    EXPECT_EQ(read->strength, c.strength);
    // A dropped analysis shows up only as a null pointer; the read itself still succeeds.
    EXPECT_EQ(read->analysis != nullptr, c.hasAnalysis);
    EXPECT_EQ(read->lockCamera, c.lock);
}

using S = StabilizationStrength;
// A frameTiming of 6 is kept, while 5 below is dropped even though the rest of the analysis is the
// same.
const std::string kCurrent = withAnalysis(R"({"strength": "minimal"})", 6);
const std::string kOlderGeneration = withAnalysis(R"({"strength": "maximum", "lockCamera": true})", 5);
// The key is erased after writing because toJson() puts frameTiming in the document. A missing
// value reads as 0, so this analysis is dropped like an older one.
const std::string kNoGeneration = [] {
    Json o = Json::parse(withAnalysis(R"({"strength": "minimal"})", 6));
    o["analysis"].erase("frameTiming");
    return o.dump();
}();
// A numeric id makes the analysis unreadable; the strength and the lock beside it must still come
// through.
const std::string kBrokenAnalysis = R"({"strength": "off", "analysis": {"id": 3}, "lockCamera": true})";

// Each bad field falls back alone: an unknown or numeric strength gives recommended, and a lock of
// "yes" gives false while the strength next to it is kept. In the rows that drop an analysis, the
// strength and lock are read as written.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateRead,
    testing::Values(StateCase{"Empty", "{}", S::recommended, false, false},
                    StateCase{"UnknownStrength", R"({"strength": "ultra"})", S::recommended, false, false},
                    StateCase{"NumericStrength", R"({"strength": 3})", S::recommended, false, false},
                    StateCase{"UnknownKeys", R"({"strength": "off", "speed": 2})", S::off, false, false},
                    StateCase{"MalformedLock", R"({"strength": "maximum", "lockCamera": "yes"})", S::maximum, false,
                              false},
                    StateCase{"NullAnalysis", R"({"strength": "minimal", "analysis": null})", S::minimal, false, false},
                    StateCase{"CurrentAnalysis", kCurrent.c_str(), S::minimal, true, false},
                    StateCase{"OlderGenerationDropped", kOlderGeneration.c_str(), S::maximum, false, true},
                    StateCase{"NoGenerationDropped", kNoGeneration.c_str(), S::minimal, false, false},
                    StateCase{"BrokenAnalysisDropped", kBrokenAnalysis.c_str(), S::off, false, true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The leniency covers fields only; with no object at the top there is nothing to fall back on, so
// the read reports an error.
TEST(StabilizationStateJson, ANonObjectFails) {
    for (const char* text : {"[]", "\"off\"", "null", "1"}) EXPECT_FALSE(StabilizationState::fromJson(Json::parse(text)));
}

} // namespace
} // namespace tw
