/*
 * Pins down how HSL band adjustments become JSON bytes and how those bytes are read back. The
 * tests fix the exact text, the round trip, the leniency allowed on reading, and the refusals in
 * both directions. Encoding and decoding both return a result that holds either a value or an
 * error, so each test checks which one it has before using it. Expected values are built through
 * one small helper, and a band left out of the dictionary counts as inert.
 */
#include "Persistence/Codecs/HSLCodec.h"

#include "CodecTestBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace tw;
using test::bytesOf;
using test::textOf;

HSLAdjustments bands(HSLBandDictionary dictionary) { return HSLAdjustments{std::move(dictionary)}; }

TEST(HSLCodec, WritesTheDocumentInBandOrder) {
    // The bands are given as magenta, red, blue but come out as Red, then Magenta, so the output
    // follows the band order and not the order of insertion. Blue is left out because 0.005 is
    // inert, while Magenta's 0.01 is just enough to be written. A band is kept whole: Red's zero
    // luminance is still written.
    const auto adjustments = bands({{HSLBand::magenta, {0, 0, 0.01}}, {HSLBand::red, {10, -20.5, 0}},
                                    {HSLBand::blue, {0.005, 0, 0}}});
    EXPECT_EQ(textOf(*HSLCodec{}.encode(adjustments)), R"({
  "bands": [
    {
      "band": "Red",
      "hue": 10.0,
      "saturation": -20.5,
      "luminance": 0.0
    },
    {
      "band": "Magenta",
      "hue": 0.0,
      "saturation": 0.0,
      "luminance": 0.01
    }
  ]
})");
    // Neutral adjustments still produce a document with an empty array, unlike the mask codec,
    // which stores nothing for an empty list.
    EXPECT_EQ(textOf(*HSLCodec{}.encode(HSLAdjustments::neutral())), "{\n  \"bands\": []\n}");
}

TEST(HSLCodec, ReadsBackWhatItWroteLessTheInertBands) {
    constexpr double kMax = std::numeric_limits<double>::max();
    HSLBandDictionary everyBand;
    double step = 1;
    // Gives each band its own three values, so that swapped bands or swapped components would show
    // up: the first gets 1, -2 and 1/3, the next 7, -14 and 7/3. The thirds have no short decimal
    // form and so test that doubles survive the text exactly.
    for (HSLBand band : allHSLBands()) everyBand[band] = {step, -step * 2, step / 3}, step *= 7;
    struct Case {
        HSLAdjustments written;
        HSLAdjustments read;
    };
    const Case cases[] = {
        {HSLAdjustments::neutral(), HSLAdjustments::neutral()},
        {bands(everyBand), bands(everyBand)},
        {bands({{HSLBand::aqua, {kMax, -kMax, std::numeric_limits<double>::denorm_min()}}}),
         bands({{HSLBand::aqua, {kMax, -kMax, std::numeric_limits<double>::denorm_min()}}})},
        {bands({{HSLBand::yellow, {-0.01, 0, 0}}}), bands({{HSLBand::yellow, {-0.01, 0, 0}}})},
        // Inert bands hold no values worth keeping.
        {bands({{HSLBand::green, {0.005, -0.009, 0}}, {HSLBand::orange, {0, 0, 0}}}), HSLAdjustments::neutral()},
    };
    const HSLCodec codec;
    for (const auto& c : cases) {
        const auto bytes = codec.encode(c.written);
        ASSERT_TRUE(bytes.has_value()) << bytes.error().message;
        const auto back = codec.decode(*bytes);
        ASSERT_TRUE(back.has_value()) << back.error().message;
        EXPECT_EQ(*back, c.read) << textOf(*bytes);
    }
    // No stored bytes at all is a valid input and means neutral, not an error.
    EXPECT_EQ(codec.decode(std::nullopt).value(), HSLAdjustments::neutral());
}

TEST(HSLCodec, ReadsLenientlyWhereTheDocumentAllowsIt) {
    struct Case {
        const char* document;
        HSLAdjustments expected;
    };
    // Band names must match exactly, so "Teal" and "red" are skipped without failing the read and
    // only "Purple" is kept. Key order, extra keys and a "version" key make no difference. When a
    // band appears twice the later object wins, so hue 5 followed by -8 reads as -8.
    const Case cases[] = {
        {R"({"bands": []})", HSLAdjustments::neutral()},
        {R"({"bands": [{"band": "Teal", "hue": 5, "saturation": 5, "luminance": 5},
                       {"band": "red", "hue": 5, "saturation": 5, "luminance": 5},
                       {"band": "Purple", "hue": 5, "saturation": 6, "luminance": 7}]})",
         bands({{HSLBand::purple, {5, 6, 7}}})},
        {R"({"version": 1, "bands": [{"luminance": 3, "band": "Aqua", "extra": "x", "saturation": 2, "hue": 1}]})",
         bands({{HSLBand::aqua, {1, 2, 3}}})},
        // An inert object met later removes what an earlier one set.
        {R"({"bands": [{"band": "Red", "hue": 5, "saturation": 0, "luminance": 0},
                       {"band": "Red", "hue": 0.005, "saturation": 0, "luminance": 0}]})",
         HSLAdjustments::neutral()},
        {R"({"bands": [{"band": "Red", "hue": 5, "saturation": 0, "luminance": 0},
                       {"band": "Red", "hue": -8, "saturation": 0, "luminance": 0}]})",
         bands({{HSLBand::red, {-8, 0, 0}}})},
    };
    for (const auto& c : cases) {
        const auto adjustments = HSLCodec{}.decode(bytesOf(c.document));
        ASSERT_TRUE(adjustments.has_value()) << c.document << " -> " << adjustments.error().message;
        EXPECT_EQ(*adjustments, c.expected) << c.document;
    }
}

TEST(HSLCodec, RefusesAMalformedDocumentNamingTheKey) {
    struct Case {
        const char* document;
        JsonErrorCode code;
        const char* message;
    };
    // Skipping an unknown band does not excuse its contents: the "Teal" object still fails,
    // because its null saturation counts as a missing key. A number in quotes is a type mismatch
    // and is not converted.
    const Case cases[] = {
        {R"({})", JsonErrorCode::missingKey, R"(missing key "bands")"},
        {R"({"bands": [{"band": "Red", "hue": 1, "saturation": 2}]})", JsonErrorCode::missingKey,
         R"("bands": [0]: missing key "luminance")"},
        {R"({"bands": [{"band": "Red", "hue": "1", "saturation": 2, "luminance": 3}]})", JsonErrorCode::typeMismatch,
         R"("bands": [0]: "hue": expected a number)"},
        {R"({"bands": [{"hue": 1, "saturation": 2, "luminance": 3}]})", JsonErrorCode::missingKey, R"(missing key "band")"},
        {R"({"bands": [{"band": "Teal", "hue": 1, "saturation": null, "luminance": 3}]})", JsonErrorCode::missingKey,
         R"(missing key "saturation")"},
        {R"({"bands": ["Red"]})", JsonErrorCode::notAnObject, "[0]: expected an object"},
        {"nope", JsonErrorCode::parseFailed, "parse error"},
    };
    for (const auto& c : cases) {
        const auto adjustments = HSLCodec{}.decode(bytesOf(c.document));
        ASSERT_FALSE(adjustments.has_value()) << c.document;
        EXPECT_EQ(adjustments.error().code, c.code) << c.document << " -> " << adjustments.error().message;
        // Matches only part of the message, so a case may leave out the path in front or the
        // parser's own wording after "parse error".
        EXPECT_NE(adjustments.error().message.find(c.message), std::string::npos)
            << c.document << " -> " << adjustments.error().message;
    }
}

TEST(HSLCodec, RefusesToWriteANonFiniteNumber) {
    // NaN is not below the inert threshold, so the band is written and refused rather than dropped.
    const auto bytes = HSLCodec{}.encode(bands({{HSLBand::orange, {std::nan(""), 0, 0}}}));
    ASSERT_FALSE(bytes.has_value());
    EXPECT_EQ(bytes.error().message, R"("bands": [0]: "hue": NaN cannot be written as JSON)");
    // Hue 1 and saturation 2 are finite, so the path in the message has to name the third
    // component.
    const auto infinite = HSLCodec{}.encode(bands({{HSLBand::blue, {1, 2, std::numeric_limits<double>::infinity()}}}));
    ASSERT_FALSE(infinite.has_value());
    EXPECT_EQ(infinite.error().message, R"("bands": [0]: "luminance": an infinite number cannot be written as JSON)");
}

} // namespace
