/*
 * Covers the stabilization codec and the memo behind it, which remembers both encodings and
 * decodings. The document tests fix the stored text and separate flaws that fail a read from those
 * that only cost the analysis. The memo tests fix what identifies an entry, when entries are
 * dropped, and that several threads can use one memo. Because encoding also fills the decoding
 * side, a test that means to read real JSON must decode through a codec with a different memo.
 * Each test therefore creates its own codec and memo pair.
 */
#include "Persistence/Codecs/StabilizationCodec.h"

#include "CodecTestBytes.h"
#include "Platform/Foundation/Json.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace tw {
namespace {

using test::bytesOf;
using test::textOf;
using S = StabilizationStrength;
using Memo = StabilizationCodec::Memo;

// Shared by each analysis made with the default argument. The memo identifies an analysis by its
// id, so two different analyses carrying this id count as the same one within a memo.
const UUID kID = *UUID::fromString("6B29FC40-CA47-1067-B31D-00DD010662DA");

// The smallest useful analysis: two times, with two entries in each per-frame array. The values
// are sums of powers of two, which floats and doubles hold exactly, so the golden text does not
// depend on rounding.
StabilizationAnalysis::Fields twoFrames(UUID id = kID) {
    StabilizationAnalysis::Fields f;
    f.id = id;
    f.aspect = 1.5;
    f.times = {0, 0.5};
    f.dx = {0.25f, -0.5f};
    f.dy = {0, 1};
    f.dAngle = {0.125f, 0};
    f.lensK1 = -0.25;
    f.cuts = {1};
    f.driftX = {1, 2};
    f.driftY = {3, 4};
    f.driftAngle = {-1, -2};
    return f;
}

// A codec over a memo of its own, so tests neither see nor disturb the shared one.
struct IsolatedCodec {
    // Declared before the codec so that it is destroyed after it; the codec holds a plain pointer
    // to this member. The pair has to stay where it was created, since the pointer is set once in
    // the constructor.
    Memo memo;
    StabilizationCodec codec;
    IsolatedCodec() { codec.memo = &memo; }
};

// Uses EXPECT and not ASSERT because a fatal assertion can only be used in a function returning
// void. On failure the test is marked as failed and the caller goes on with empty bytes.
Bytes encoded(const StabilizationCodec& codec, const StabilizationState& state) {
    auto bytes = codec.encode(state);
    EXPECT_TRUE(bytes.has_value()) << bytes.error().message;
    EXPECT_TRUE(bytes.has_value() && bytes->has_value());
    return bytes.has_value() && bytes->has_value() ? **bytes : Bytes{};
}

// Compares the arrays themselves, so the result does not rest on how states or analyses define
// equality. Callers must first make sure that both pointers are set.
void expectSameAnalysis(const StabilizationAnalysis& a, const StabilizationAnalysis& b) {
    const auto& x = a.fields();
    const auto& y = b.fields();
    EXPECT_EQ(x.id, y.id);
    EXPECT_EQ(x.aspect, y.aspect);
    EXPECT_EQ(x.times, y.times);
    EXPECT_EQ(x.dx, y.dx);
    EXPECT_EQ(x.dy, y.dy);
    EXPECT_EQ(x.dAngle, y.dAngle);
    EXPECT_EQ(x.lensK1, y.lensK1);
    EXPECT_EQ(x.cuts, y.cuts);
    EXPECT_EQ(x.frameTiming, y.frameTiming);
    EXPECT_EQ(x.driftX, y.driftX);
    EXPECT_EQ(x.driftY, y.driftY);
    EXPECT_EQ(x.driftAngle, y.driftAngle);
    EXPECT_EQ(x.dZoom, y.dZoom);
    EXPECT_EQ(x.dStretch, y.dStretch);
    EXPECT_EQ(x.dShear, y.dShear);
}

// The per-frame and drift arrays are stored as strings, while "cuts" remains a JSON array.
// "dZoom", "dStretch" and "dShear" are not filled in by `twoFrames` and have no key at all.
// "frameTiming" is 6 although `twoFrames` does not set it, so the number comes from the default of
// the struct; a change to that default breaks this text.
constexpr const char* kGolden = R"({
  "version": 1,
  "stabilization": {
    "strength": "minimal",
    "analysis": {
      "id": "6B29FC40-CA47-1067-B31D-00DD010662DA",
      "aspect": 1.5,
      "times": "AAAAAAAAAAAAAAAAAADgPw==",
      "dx": "AACAPgAAAL8=",
      "dy": "AAAAAAAAgD8=",
      "dAngle": "AAAAPgAAAAA=",
      "lensK1": -0.25,
      "cuts": [
        1
      ],
      "frameTiming": 6,
      "driftX": "AACAPwAAAEA=",
      "driftY": "AABAQAAAgEA=",
      "driftAngle": "AACAvwAAAMA="
    },
    "lockCamera": true
  }
})";

TEST(StabilizationCodec, GoldenDocument) {
    IsolatedCodec c;
    const StabilizationState state{S::minimal, StabilizationAnalysis::make(twoFrames()), true};
    EXPECT_EQ(textOf(encoded(c.codec, state)), kGolden);

    // The first codec remembered the state while encoding, so only a second memo guarantees that
    // the text is really parsed.
    IsolatedCodec fresh;
    const auto read = fresh.codec.decode(bytesOf(kGolden));
    ASSERT_TRUE(read.has_value()) << read.error().message;
    EXPECT_EQ(*read, state);
    ASSERT_TRUE(read->analysis);
    expectSameAnalysis(*read->analysis, *state.analysis);
}

TEST(StabilizationCodec, NeutralStateIsNoBytesAndLeavesTheMemoAlone) {
    IsolatedCodec c;
    // A default state is stored as no bytes, and absent bytes read back as neutral. That differs
    // from an empty "stabilization" object, which reads as the recommended strength in the decode
    // cases below.
    const auto bytes = c.codec.encode(StabilizationState{});
    ASSERT_TRUE(bytes.has_value());
    EXPECT_FALSE(bytes->has_value());
    const auto state = c.codec.decode(std::nullopt);
    ASSERT_TRUE(state.has_value());
    EXPECT_TRUE(state->isNeutral());
    // The neutral path skips the memo on both sides, so it takes no slot from real entries.
    EXPECT_TRUE(c.memo.encodingKeys().empty());
    EXPECT_EQ(c.memo.decodingCount(), 0u);
}

TEST(StabilizationCodec, OffWithLockIsStoredWithOnlyTwoKeys) {
    IsolatedCodec c;
    // The lock alone makes a state worth storing, even at strength off. The missing analysis is
    // left out and not written as null.
    EXPECT_EQ(textOf(encoded(c.codec, StabilizationState{S::off, nullptr, true})), R"({
  "version": 1,
  "stabilization": {
    "strength": "off",
    "lockCamera": true
  }
})");
}

StabilizationState withAnalysis(S strength, bool lock, const std::function<void(StabilizationAnalysis::Fields&)>& change) {
    // A fresh random id for each state keeps the cases distinct. The change is applied before
    // `make`, so the analysis is built from the final values.
    auto f = twoFrames(UUID::random());
    change(f);
    return {strength, StabilizationAnalysis::make(std::move(f)), lock};
}

TEST(StabilizationCodec, RoundTripsThroughJson) {
    std::vector<double> manyTimes;
    // Dividing by 59.94 gives times with long binary fractions, and 2000 of them make the encoded
    // strings far longer than those in the golden document.
    for (int i = 0; i < 2000; ++i) manyTimes.push_back(i / 59.94);
    const std::vector<StabilizationState> states{
        {S::off, nullptr, true},
        {S::recommended, nullptr, false},
        {S::maximum, nullptr, true},
        withAnalysis(S::maximum, false, [](auto&) {}),
        withAnalysis(S::recommended, true,
                     [](auto& f) {
                         f.driftX.clear(), f.driftY.clear(), f.driftAngle.clear();
                         // The optional arrays take the extremes of a float: the largest of both
                         // signs, the smallest above zero, and a negative zero, whose sign the
                         // `==` comparison does not check.
                         f.dZoom = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
                         f.dStretch = {std::numeric_limits<float>::denorm_min(), 0};
                         f.dShear = {-0.0f, 1e-30f};
                         f.aspect = std::numeric_limits<double>::min();
                         f.lensK1 = -1.5;
                         // The largest 64-bit integer must be read as an integer; by way of a
                         // double it would become 9223372036854775808 and no longer fit.
                         f.cuts = {1, std::numeric_limits<std::int64_t>::max()};
                         // The decode cases show that a value of 5 drops the analysis, yet this
                         // huge one is kept, so the reader applies a lower bound and does not
                         // demand equality with the current number.
                         f.frameTiming = std::numeric_limits<std::int64_t>::max();
                     }),
        withAnalysis(S::minimal, false,
                     [&](auto& f) {
                         f.times = manyTimes;
                         f.dx.assign(manyTimes.size(), 0.001f);
                         f.dy.assign(manyTimes.size(), -0.001f);
                         f.dAngle.assign(manyTimes.size(), 3.14159f);
                         f.driftX.clear(), f.driftY.clear(), f.driftAngle.clear();
                         f.cuts.clear();
                     }),
        withAnalysis(S::maximum, false,
                     [](auto& f) {
                         // An analysis with no frames at all is still valid and must come back as
                         // an analysis, not as null.
                         f.times.clear(), f.dx.clear(), f.dy.clear(), f.dAngle.clear();
                         f.driftX.clear(), f.driftY.clear(), f.driftAngle.clear();
                         f.aspect = 1e300;
                     }),
    };
    for (const StabilizationState& state : states) {
        IsolatedCodec writer;
        IsolatedCodec reader; // a cold memo: the JSON itself is read back
        const auto read = reader.codec.decode(encoded(writer.codec, state));
        ASSERT_TRUE(read.has_value()) << read.error().message;
        EXPECT_EQ(*read, state);
        // Checks presence first, so the comparison after it does not dereference a null pointer
        // when an analysis was lost on reading.
        ASSERT_EQ(read->analysis != nullptr, state.analysis != nullptr);
        if (state.analysis) expectSameAnalysis(*read->analysis, *state.analysis);
    }
}

// The defaults describe what an empty state object reads as: recommended strength, no analysis, no
// lock. A case lists only what differs, and a failing case leaves them alone because they are not
// looked at. The name becomes part of the test's name, so it must be unique and contain only
// letters, digits or underscores.
struct DecodeCase {
    const char* name;
    std::string text;
    bool fails = false;
    S strength = S::recommended;
    bool hasAnalysis = false;
    bool lock = false;
};

std::string document(const std::function<void(Json&)>& change) {
    // Starts from a complete, valid document with maximum strength and the lock on, so that any
    // difference in the reading comes from the one change. Those two values are also what the
    // cases expect to survive when the analysis is dropped.
    Json d = StabilizationCodec::makeDocument({S::maximum, StabilizationAnalysis::make(twoFrames()), true});
    change(d);
    return d.dump();
}

class StabilizationCodecDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(StabilizationCodecDecode, StrictEnvelopeLenientState) {
    const DecodeCase& c = GetParam();
    IsolatedCodec codec;
    const auto read = codec.codec.decode(bytesOf(c.text));
    if (c.fails) {
        ASSERT_FALSE(read.has_value());
        // A failed read must leave no entry behind; otherwise the same bytes could later be
        // answered from the memo.
        EXPECT_EQ(codec.memo.decodingCount(), 0u) << "a failed read is not remembered";
        return;
    }
    ASSERT_TRUE(read.has_value()) << read.error().message;
    EXPECT_EQ(read->strength, c.strength);
    EXPECT_EQ(read->analysis != nullptr, c.hasAnalysis);
    EXPECT_EQ(read->lockCamera, c.lock);
}

// There are two levels of strictness. A "version" that is missing or not a 64-bit integer, or a
// "stabilization" that is missing or not an object, fails the read. Inside the state, a bad
// analysis is dropped while strength and lock stay, and an unknown strength reads as recommended.
// Single cuts are more lenient still: in [2, 1e19] the second is beyond the 64-bit limit of about
// 9.22e18 and is ignored without losing the analysis. 1e400 fails even under an unknown key,
// because the number itself cannot be parsed into a double.
INSTANTIATE_TEST_SUITE_P(
    Cases, StabilizationCodecDecode,
    testing::Values(
        DecodeCase{"Complete", document([](Json&) {}), false, S::maximum, true, true},
        DecodeCase{"EmptyState", R"({"version": 1, "stabilization": {}})", false, S::recommended},
        DecodeCase{"VersionNeverCompared", R"({"version": 9, "stabilization": {"strength": "off", "lockCamera": true}})",
                   false, S::off, false, true},
        DecodeCase{"UnknownKeys", document([](Json& d) { d["extra"] = 1, d["stabilization"]["analysis"]["x"] = "y"; }),
                   false, S::maximum, true, true},
        DecodeCase{"UnknownStrength", R"({"version": 1, "stabilization": {"strength": "ultra"}})", false,
                   S::recommended},
        DecodeCase{"ShortDxDropsTheAnalysis",
                   document([](Json& d) { d["stabilization"]["analysis"]["dx"] = "AACAPg=="; }), false, S::maximum,
                   false, true},
        DecodeCase{"OlderGenerationDropsTheAnalysis",
                   document([](Json& d) { d["stabilization"]["analysis"]["frameTiming"] = 5; }), false, S::maximum,
                   false, true},
        DecodeCase{"FractionalFrameTimingDropsTheAnalysis",
                   document([](Json& d) { d["stabilization"]["analysis"]["frameTiming"] = 6.5; }), false, S::maximum,
                   false, true},
        DecodeCase{"StringAspectDropsTheAnalysis",
                   document([](Json& d) { d["stabilization"]["analysis"]["aspect"] = "1.5"; }), false, S::maximum,
                   false, true},
        // Frames that no time would find: found by fuzzing.
        DecodeCase{"TimesOutOfOrderDropTheAnalysis",
                   document([](Json& d) { d["stabilization"]["analysis"]["times"] = "AAAAAAAA4D8AAAAAAAAAAA=="; }),
                   false, S::maximum, false, true},
        DecodeCase{"NaNTimeDropsTheAnalysis",
                   document([](Json& d) { d["stabilization"]["analysis"]["times"] = "AAAAAAAAAAAAAAAAAAD4fw=="; }),
                   false, S::maximum, false, true},
        DecodeCase{"CutBeyondInt64IsIgnored",
                   document([](Json& d) { d["stabilization"]["analysis"]["cuts"] = Json::parse("[2, 1e19]"); }),
                   false, S::maximum, true, true},
        DecodeCase{"MissingVersion", R"({"stabilization": {}})", true},
        DecodeCase{"FractionalVersion", R"({"version": 1.5, "stabilization": {}})", true},
        DecodeCase{"StringVersion", R"({"version": "1", "stabilization": {}})", true},
        DecodeCase{"VersionBeyondInt64", R"({"version": 9223372036854775808, "stabilization": {}})", true},
        DecodeCase{"MissingState", R"({"version": 1})", true},
        DecodeCase{"StateNotAnObject", R"({"version": 1, "stabilization": "maximum"})", true},
        DecodeCase{"NumberTooLargeForADouble", R"({"version": 1, "stabilization": {"x": 1e400}})", true},
        DecodeCase{"NotJson", "{\"version\": 1", true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(StabilizationCodec, NonFiniteNumbersFailTheEncodeAndAreNotRemembered) {
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        IsolatedCodec c;
        auto f = twoFrames();
        f.aspect = bad;
        // `make` accepts the non-finite value; the refusal comes from the encoder, and its message
        // must begin with the path to the field.
        auto result = c.codec.encode({S::maximum, StabilizationAnalysis::make(f), false});
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().message.find("\"stabilization\": \"analysis\": \"aspect\": "), 0u)
            << result.error().message;
        // Starts again from clean fields, so that only the lens value is bad this time. Id,
        // strength and lock match the first attempt, so a remembered first attempt would also have
        // answered this one.
        f = twoFrames();
        f.lensK1 = -bad;
        result = c.codec.encode({S::maximum, StabilizationAnalysis::make(f), false});
        ASSERT_FALSE(result.has_value());
        EXPECT_NE(result.error().message.find("\"lensK1\""), std::string::npos) << result.error().message;
        EXPECT_TRUE(c.memo.encodingKeys().empty());
        EXPECT_EQ(c.memo.decodingCount(), 0u);
    }
}

TEST(StabilizationCodec, EncodingIsRememberedByAnalysisIdStrengthAndLock) {
    IsolatedCodec c;
    const auto analysis = StabilizationAnalysis::make(twoFrames());
    auto otherData = twoFrames();
    // Same id but different arrays. The memo does not look at the arrays, so this analysis
    // receives the bytes of the first one; changed data therefore needs a new id.
    otherData.dx = {9, 9};
    const auto sameId = StabilizationAnalysis::make(otherData);

    const Bytes first = encoded(c.codec, {S::maximum, analysis, false});
    EXPECT_EQ(encoded(c.codec, {S::maximum, sameId, false}), first) << "the id stands for the arrays";
    EXPECT_NE(encoded(c.codec, {S::maximum, analysis, true}), first);
    EXPECT_NE(encoded(c.codec, {S::minimal, analysis, false}), first);
    // Four encodings leave three keys: the one with the other arrays matched an existing key,
    // while the changed lock and the changed strength each added one.
    EXPECT_EQ(c.memo.encodingKeys().size(), 3u);

    // What the memo holds is what is given: nothing is written again.
    c.memo.storeEncoding(Memo::Key::of({S::maximum, analysis, false}), bytesOf("remembered"), {});
    // The planted text is not JSON, so getting it back proves that the encoder was not run again
    // for this key.
    EXPECT_EQ(textOf(encoded(c.codec, {S::maximum, analysis, false})), "remembered");
    EXPECT_EQ(c.memo.encodingKeys().size(), 3u) << "an equal key replaces its entry";
}

TEST(StabilizationCodec, EncodedBytesDecodeFromTheMemo) {
    IsolatedCodec c;
    const StabilizationState state{S::recommended, StabilizationAnalysis::make(twoFrames()), true};
    const Bytes bytes = encoded(c.codec, state);
    const auto read = c.codec.decode(bytes);
    ASSERT_TRUE(read.has_value());
    // Compares addresses, because equal contents would also result from parsing. The decoding
    // entry was made by the encode call above.
    EXPECT_EQ(read->analysis.get(), state.analysis.get()) << "the same instance: no JSON was read";

    // Plants a state under bytes that cannot be parsed; a successful read can then only come from
    // the memo.
    c.memo.storeDecoding(bytesOf("not JSON at all"), state);
    const auto remembered = c.codec.decode(bytesOf("not JSON at all"));
    ASSERT_TRUE(remembered.has_value());
    EXPECT_EQ(*remembered, state);
}

TEST(StabilizationCodec, KeepsTheLastEightEncodings) {
    IsolatedCodec c;
    std::vector<StabilizationState> states;
    // Random ids give nine different keys, one more than the limit. With the default id they would
    // all share a single entry.
    for (int i = 0; i < 9; ++i) states.push_back({S::maximum, StabilizationAnalysis::make(twoFrames(UUID::random())), false});
    for (const auto& state : states) encoded(c.codec, state);

    auto keys = c.memo.encodingKeys();
    ASSERT_EQ(keys.size(), Memo::kEncodingLimit);
    // After nine encodings, state 0 has been pushed out and the keys run from state 1, the oldest,
    // to state 8.
    EXPECT_EQ(keys.front(), Memo::Key::of(states[1]));
    EXPECT_EQ(keys.back(), Memo::Key::of(states[8]));

    // A look-up does not refresh an entry; the first state is encoded afresh and stored last.
    encoded(c.codec, states[2]);
    // State 0 is no longer held, so it is stored anew and pushes out state 1. State 2 is then at
    // the front although it was just used, which shows that age alone decides what goes.
    encoded(c.codec, states[0]);
    keys = c.memo.encodingKeys();
    ASSERT_EQ(keys.size(), Memo::kEncodingLimit);
    EXPECT_EQ(keys.front(), Memo::Key::of(states[2]));
    EXPECT_EQ(keys.back(), Memo::Key::of(states[0]));
}

TEST(StabilizationCodec, DecodeCacheIsEmptiedWhenFull) {
    IsolatedCodec c;
    for (std::size_t i = 0; i < Memo::kDecodingLimit; ++i) {
        // The memo looks entries up by their bytes, so the changing version number makes each
        // document a separate entry even though they all read as the same state.
        const std::string text = R"({"version": )" + std::to_string(i) + R"(, "stabilization": {}})";
        ASSERT_TRUE(c.codec.decode(bytesOf(text)).has_value());
    }
    EXPECT_EQ(c.memo.decodingCount(), Memo::kDecodingLimit);
    // This document must differ from all those stored before; an equal one would be a hit and
    // leave the count unchanged. As a new one it finds the memo full, which empties it, and then
    // becomes the only entry.
    ASSERT_TRUE(c.codec.decode(bytesOf(R"({"version": 1, "stabilization": {"lockCamera": true}})")).has_value());
    EXPECT_EQ(c.memo.decodingCount(), 1u);
}

TEST(StabilizationCodec, SharedMemoServesManyThreads) {
    IsolatedCodec c;
    std::vector<StabilizationState> states;
    // Twelve states compete for eight encoding slots, so entries keep being pushed out and written
    // again while the threads run.
    for (int i = 0; i < 12; ++i)
        states.push_back({i % 2 ? S::maximum : S::minimal, StabilizationAnalysis::make(twoFrames(UUID::random())),
                          i % 3 == 0});
    // Atomic because all threads add to it; the worker code only counts, and the assertions wait
    // until the threads have ended.
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // The thread number is captured by value, since the loop changes it while earlier threads
        // are still running. The rest is captured by reference and outlives the threads because
        // they are joined below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) {
                // The step of 7 makes the eight threads start at states 0, 7, 2, 9, 4, 11, 6 and
                // 1, so they begin on different entries. Each thread's 300 rounds go through the
                // twelve states 25 times.
                const StabilizationState& state = states[static_cast<std::size_t>(t * 7 + i) % states.size()];
                const auto bytes = c.codec.encode(state);
                if (!bytes || !*bytes) {
                    ++failures;
                    continue;
                }
                const auto read = c.codec.decode(**bytes);
                if (!read || !(*read == state)) ++failures;
            }
        });
    }
    // Must come before the counter and the memo are examined, and before the vector of threads is
    // destroyed, since destroying a joinable thread ends the program.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    const auto keys = c.memo.encodingKeys();
    EXPECT_LE(keys.size(), Memo::kEncodingLimit);
    // Two threads can miss the same state at the same moment and both store it. The second must
    // replace the first and not add a duplicate, so the keys are compared pair by pair.
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j) EXPECT_FALSE(keys[i] == keys[j]);
    EXPECT_LE(c.memo.decodingCount(), Memo::kDecodingLimit);
}

} // namespace
} // namespace tw
