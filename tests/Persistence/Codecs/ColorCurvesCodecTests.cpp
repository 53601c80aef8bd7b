/*
 * Checks how ColorCurvesCodec turns curves into a JSON document and back. The tests encode curves
 * built by the small helpers, or decode handwritten documents, and compare the outcome by value,
 * because each decode gives its points new ids. Channels that a document does not name are filled
 * from the shared default curves, which is why most expected values start from those. Malformed
 * input and numbers JSON cannot hold must come back as errors that give the path to the bad value.
 */
#include "Persistence/Codecs/ColorCurvesCodec.h"

#include "CodecTestBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace tw;
using test::bytesOf;
using test::textOf;

// Each call builds new points, and ids are not part of what is compared, so results are checked
// with curvePointsByChannelEqual.
std::vector<CurvePoint> points(std::initializer_list<std::pair<double, double>> xy) {
    std::vector<CurvePoint> out;
    for (auto [x, y] : xy) out.emplace_back(x, y);
    return out;
}

// Starts from the defaults because decoding does the same: a document that names one channel
// leaves the other curves at their default.
CurvePointsByChannel withChannel(CurveChannel channel, std::vector<CurvePoint> list) {
    CurvePointsByChannel curves = defaultCurves();
    curves[channel] = std::move(list);
    return curves;
}

// Dereferences the result without a check, so pass only curves whose numbers are finite.
std::string describe(const CurvePointsByChannel& curves) { return textOf(*ColorCurvesCodec{}.encode(curves)); }

TEST(ColorCurvesCodec, WritesTheDocumentInItsKeyOrder) {
    // Two channels are present, one of them without points. Channels missing from the map are not
    // written, while an empty point list is written as an empty array.
    const CurvePointsByChannel curves{{CurveChannel::red, points({{0, 0}, {0.5, 0.625}, {1, 1}})},
                                      {CurveChannel::blue, {}}};
    EXPECT_EQ(textOf(*ColorCurvesCodec{}.encode(curves)), R"({
  "channels": [
    {
      "channel": "Red",
      "points": [
        {
          "x": 0.0,
          "y": 0.0
        },
        {
          "x": 0.5,
          "y": 0.625
        },
        {
          "x": 1.0,
          "y": 1.0
        }
      ]
    },
    {
      "channel": "Blues",
      "points": []
    }
  ]
})");
    EXPECT_EQ(textOf(*ColorCurvesCodec{}.encode({})), "{\n  \"channels\": []\n}");
}

TEST(ColorCurvesCodec, ReadsBackWhatItWrote) {
    constexpr double kMax = std::numeric_limits<double>::max();
    // The two sides are kept apart because an absent channel does not come back absent: an empty
    // map is read as the four default curves.
    struct Case {
        CurvePointsByChannel written;
        CurvePointsByChannel read;
    };
    const Case cases[] = {
        {defaultCurves(), defaultCurves()},
        // Channels not written come back as the default identity.
        {{}, defaultCurves()},
        {{{CurveChannel::green, points({{0.25, 0.75}})}}, withChannel(CurveChannel::green, points({{0.25, 0.75}}))},
        {withChannel(CurveChannel::rgb, {}), withChannel(CurveChannel::rgb, {})},
        // Neither sorted nor clamped.
        {withChannel(CurveChannel::blue, points({{1, 0}, {kMax, -kMax}, {std::numeric_limits<double>::denorm_min(), -0.0}, {0.1, 0.2}})),
         withChannel(CurveChannel::blue, points({{1, 0}, {kMax, -kMax}, {std::numeric_limits<double>::denorm_min(), -0.0}, {0.1, 0.2}}))},
    };
    const ColorCurvesCodec codec;
    for (const auto& c : cases) {
        const auto back = codec.decode(*codec.encode(c.written));
        ASSERT_TRUE(back.has_value()) << back.error().message;
        EXPECT_TRUE(curvePointsByChannelEqual(*back, c.read)) << describe(c.written) << "\nread as\n" << describe(*back);
    }
}

TEST(ColorCurvesCodec, AbsentBytesGiveTheSharedDefault) {
    const auto curves = ColorCurvesCodec{}.decode(std::nullopt);
    ASSERT_TRUE(curves.has_value());
    EXPECT_TRUE(curvePointsByChannelEqual(*curves, defaultCurves()));
    // Matching ids show that the defaults themselves are handed out, not a rebuilt copy with new
    // ids.
    EXPECT_EQ(curves->at(CurveChannel::red)[0].id, defaultCurves().at(CurveChannel::red)[0].id);
}

TEST(ColorCurvesCodec, ReadPointsGetFreshIdsAndUnnamedChannelsKeepTheDefaults) {
    const auto bytes = bytesOf(R"({"channels": [{"channel": "Red", "points": [{"x": 0.1, "y": 0.2}]}]})");
    const ColorCurvesCodec codec;
    const auto first = codec.decode(bytes).value();
    // The same bytes are decoded twice: the curves are equal by value, yet the red point has
    // another id each time. Code that tracks points by id must not expect ids to survive a reload.
    const auto second = codec.decode(bytes).value();
    EXPECT_TRUE(curvePointsByChannelEqual(first, second));
    EXPECT_NE(first.at(CurveChannel::red)[0].id, second.at(CurveChannel::red)[0].id);
    // Green is not in the document, so it keeps the default points along with their ids.
    EXPECT_EQ(first.at(CurveChannel::green)[1].id, defaultCurves().at(CurveChannel::green)[1].id);
}

TEST(ColorCurvesCodec, ReadsLenientlyWhereTheDocumentAllowsIt) {
    struct Case {
        const char* document;
        CurvePointsByChannel expected;
    };
    // Names match by exact case, so "red" is skipped just like the unknown "Luma". When a channel
    // appears twice the later one wins, even if its list is empty. Unknown keys, key order and
    // whole numbers without a decimal point make no difference.
    const Case cases[] = {
        {R"({"channels": []})", defaultCurves()},
        // "Blue" is not a channel name; the blue channel is stored as "Blues".
        {R"({"channels": [{"channel": "Blue", "points": []}, {"channel": "Blues", "points": [{"x": 0.5, "y": 0.5}]}]})",
         withChannel(CurveChannel::blue, points({{0.5, 0.5}}))},
        {R"({"channels": [{"channel": "red", "points": []}, {"channel": "Luma", "points": []}]})", defaultCurves()},
        {R"({"channels": [{"channel": "Red", "points": [{"x": 1, "y": 1}]}, {"channel": "Red", "points": []}]})",
         withChannel(CurveChannel::red, {})},
        {R"({"version": 4, "channels": [{"points": [{"y": 0.3, "x": 0.4, "id": "A"}], "channel": "Green", "tint": 1}]})",
         withChannel(CurveChannel::green, points({{0.4, 0.3}}))},
    };
    for (const auto& c : cases) {
        const auto curves = ColorCurvesCodec{}.decode(bytesOf(c.document));
        ASSERT_TRUE(curves.has_value()) << c.document << " -> " << curves.error().message;
        EXPECT_TRUE(curvePointsByChannelEqual(*curves, c.expected)) << c.document;
    }
}

TEST(ColorCurvesCodec, RefusesAMalformedDocumentNamingTheKey) {
    struct Case {
        const char* document;
        JsonErrorCode code;
        const char* message;
    };
    // The messages are fragments, usually the tail of the path. In the fourth case it leads
    // through channel 0 and point 0 to "x", and also quotes the value that was found.
    const Case cases[] = {
        {R"({})", JsonErrorCode::missingKey, R"(missing key "channels")"},
        {R"({"channels": {}})", JsonErrorCode::typeMismatch, "expected an array"},
        {R"({"channels": [{"channel": "Red"}]})", JsonErrorCode::missingKey, R"("channels": [0]: missing key "points")"},
        {R"({"channels": [{"channel": "Red", "points": [{"x": "0", "y": 0}]}]})", JsonErrorCode::typeMismatch,
         R"("channels": [0]: "points": [0]: "x": expected a number, found "0")"},
        {R"({"channels": [{"channel": 1, "points": []}]})", JsonErrorCode::typeMismatch, R"("channel": expected a string)"},
        // Skipped by name, yet still read whole.
        {R"({"channels": [{"channel": "Luma", "points": [{"x": 0}]}]})", JsonErrorCode::missingKey, R"(missing key "y")"},
        {R"([])", JsonErrorCode::notAnObject, "expected an object"},
        {"{\"channels\": [", JsonErrorCode::parseFailed, "parse error"},
    };
    for (const auto& c : cases) {
        const auto curves = ColorCurvesCodec{}.decode(bytesOf(c.document));
        ASSERT_FALSE(curves.has_value()) << c.document;
        EXPECT_EQ(curves.error().code, c.code) << c.document << " -> " << curves.error().message;
        // Looks for the fragment anywhere in the text, so the wording around it may change; the
        // code above must match exactly.
        EXPECT_NE(curves.error().message.find(c.message), std::string::npos) << c.document << " -> " << curves.error().message;
    }
}

TEST(ColorCurvesCodec, RefusesToWriteANonFiniteNumber) {
    // Green is the third channel written and the NaN sits in its second point, hence indexes [2]
    // and [1] in the message. One bad number fails the whole encode, so no partial document comes
    // out.
    const auto bytes = ColorCurvesCodec{}.encode(withChannel(CurveChannel::green, points({{0, 0}, {0.5, std::nan("")}})));
    ASSERT_FALSE(bytes.has_value());
    EXPECT_EQ(bytes.error().message, R"("channels": [2]: "points": [1]: "y": NaN cannot be written as JSON)");
}

} // namespace
