/*
 * Checks ColorWheelsCodec in both directions. Encoding leaves out wheels that would have no
 * effect, so a round trip can lose a hue that was set without strength or luminance. Decoding
 * starts from neutral wheels and applies the objects in document order, skipping unknown band
 * names but still requiring their keys. Errors are compared by code and by a part of their
 * message, which names the key.
 */
#include "Persistence/Codecs/ColorWheelsCodec.h"

#include "CodecTestBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace tw;
using test::bytesOf;
using test::textOf;

// Changes one wheel and leaves the others neutral, which is also how a document naming a single
// band is read.
ColorWheelsAdjustments wheels(ColorWheelBand band, ColorWheelValues values) {
    ColorWheelsAdjustments out = ColorWheelsAdjustments::neutral();
    out[band] = values;
    return out;
}

TEST(ColorWheelsCodec, WritesTheDocumentInWheelOrder) {
    // The values are hue, strength and luminance. Global has no strength but is still written
    // because of its luminance of -0.5. It is set first and comes out last, as the order is that
    // of the wheels and not of the assignments.
    ColorWheelsAdjustments adjustments = wheels(ColorWheelBand::global, {200, 0, -0.5});
    adjustments.shadows = {40, 0, 0}; // a hue without strength does nothing
    adjustments.midtones = {12.5, 30, 0};
    EXPECT_EQ(textOf(*ColorWheelsCodec{}.encode(adjustments)), R"({
  "version": 1,
  "bands": [
    {
      "band": "midtones",
      "hue": 12.5,
      "strength": 30.0,
      "luminance": 0.0
    },
    {
      "band": "global",
      "hue": 200.0,
      "strength": 0.0,
      "luminance": -0.5
    }
  ]
})");
    EXPECT_EQ(textOf(*ColorWheelsCodec{}.encode(ColorWheelsAdjustments::neutral())),
              "{\n  \"version\": 1,\n  \"bands\": []\n}");
}

TEST(ColorWheelsCodec, ReadsBackWhatItWroteLessTheInertWheels) {
    constexpr double kMax = std::numeric_limits<double>::max();
    // Each wheel sits at an edge: a strength or a luminance of exactly 0.01 is enough to be kept,
    // and huge values and negative zero must survive the text form.
    const ColorWheelsAdjustments all{{0, 100, -100}, {359.99, 0.01, 0}, {180, 0, 0.01}, {-kMax, kMax, -0.0}};
    struct Case {
        ColorWheelsAdjustments written;
        ColorWheelsAdjustments read;
    };
    // The limit applies to the size, not the sign: -0.01 is kept, while 0.009 and -0.009 together
    // count as inert. In that last case the hue of 40 is lost too, since the whole wheel is left
    // out.
    const Case cases[] = {
        {ColorWheelsAdjustments::neutral(), ColorWheelsAdjustments::neutral()},
        {all, all},
        {wheels(ColorWheelBand::highlights, {std::numeric_limits<double>::denorm_min(), -0.01, 0}),
         wheels(ColorWheelBand::highlights, {std::numeric_limits<double>::denorm_min(), -0.01, 0})},
        {wheels(ColorWheelBand::shadows, {40, 0, 0}), ColorWheelsAdjustments::neutral()},
        {wheels(ColorWheelBand::midtones, {40, 0.009, -0.009}), ColorWheelsAdjustments::neutral()},
    };
    const ColorWheelsCodec codec;
    for (const auto& c : cases) {
        const auto bytes = codec.encode(c.written);
        ASSERT_TRUE(bytes.has_value()) << bytes.error().message;
        const auto back = codec.decode(*bytes);
        ASSERT_TRUE(back.has_value()) << back.error().message;
        EXPECT_EQ(*back, c.read) << textOf(*bytes);
    }
    EXPECT_EQ(codec.decode(std::nullopt).value(), ColorWheelsAdjustments::neutral());
}

TEST(ColorWheelsCodec, ReadsLenientlyWhereTheDocumentAllowsIt) {
    struct Case {
        const char* document;
        ColorWheelsAdjustments expected;
    };
    // The version has to be an integer but may be any 64-bit one, and 1.0 passes as it has no
    // fraction. "Shadows" and "lift" are skipped because names match by exact case. The last case
    // keeps hue 9 with no strength: the rule for inert wheels applies when writing, not when
    // reading.
    const Case cases[] = {
        {R"({"version": 1, "bands": []})", ColorWheelsAdjustments::neutral()},
        // The version is read, never compared.
        {R"({"version": 7, "bands": [{"band": "global", "hue": 1, "strength": 2, "luminance": 3}]})",
         wheels(ColorWheelBand::global, {1, 2, 3})},
        {R"({"version": -9223372036854775808, "bands": [], "shadows": {}})", ColorWheelsAdjustments::neutral()},
        {R"({"bands": [{"band": "Shadows", "hue": 1, "strength": 2, "luminance": 3},
                       {"band": "lift", "hue": 1, "strength": 2, "luminance": 3},
                       {"luminance": 6, "strength": 5, "hue": 4, "band": "shadows", "note": null}], "version": 1.0})",
         wheels(ColorWheelBand::shadows, {4, 5, 6})},
        // A later object for the same wheel wins, even an inert one.
        {R"({"version": 1, "bands": [{"band": "midtones", "hue": 1, "strength": 2, "luminance": 3},
                                     {"band": "midtones", "hue": 9, "strength": 0, "luminance": 0}]})",
         wheels(ColorWheelBand::midtones, {9, 0, 0})},
    };
    for (const auto& c : cases) {
        const auto read = ColorWheelsCodec{}.decode(bytesOf(c.document));
        ASSERT_TRUE(read.has_value()) << c.document << " -> " << read.error().message;
        EXPECT_EQ(*read, c.expected) << c.document;
    }
}

TEST(ColorWheelsCodec, RefusesAMalformedDocumentNamingTheKey) {
    struct Case {
        const char* document;
        JsonErrorCode code;
        const char* message;
    };
    // A null version counts as missing. 1.5 fails for its fraction, and 9223372036854775808 is one
    // more than the largest signed 64-bit integer. The unknown band "lift" still fails without its
    // strength, so skipping a name does not skip the checks.
    const Case cases[] = {
        {R"({"bands": []})", JsonErrorCode::missingKey, R"(missing key "version")"},
        {R"({"version": null, "bands": []})", JsonErrorCode::missingKey, R"(missing key "version")"},
        {R"({"version": "1", "bands": []})", JsonErrorCode::typeMismatch, R"("version": expected a 64-bit integer)"},
        {R"({"version": 1.5, "bands": []})", JsonErrorCode::outOfRange, R"("version": 1.5 does not fit a 64-bit integer)"},
        {R"({"version": 9223372036854775808, "bands": []})", JsonErrorCode::outOfRange, R"("version": 9223372036854775808)"},
        {R"({"version": 1})", JsonErrorCode::missingKey, R"(missing key "bands")"},
        {R"({"version": 1, "bands": [{"band": "global", "hue": 1, "strength": "2", "luminance": 3}]})",
         JsonErrorCode::typeMismatch, R"("bands": [0]: "strength": expected a number)"},
        {R"({"version": 1, "bands": [{"band": "lift", "hue": 1, "luminance": 3}]})", JsonErrorCode::missingKey,
         R"(missing key "strength")"},
        {"", JsonErrorCode::parseFailed, "parse error"},
    };
    for (const auto& c : cases) {
        const auto read = ColorWheelsCodec{}.decode(bytesOf(c.document));
        ASSERT_FALSE(read.has_value()) << c.document;
        EXPECT_EQ(read.error().code, c.code) << c.document << " -> " << read.error().message;
        // The document and the full message are printed on failure, since all cases share this one
        // line.
        EXPECT_NE(read.error().message.find(c.message), std::string::npos) << c.document << " -> " << read.error().message;
    }
}

TEST(ColorWheelsCodec, RefusesToWriteANonFiniteNumber) {
    // Highlights gets index [0] because the neutral wheels before it are not written; the index
    // counts array entries, not wheels.
    const auto bytes = ColorWheelsCodec{}.encode(wheels(ColorWheelBand::highlights, {std::nan(""), 10, 0}));
    ASSERT_FALSE(bytes.has_value());
    EXPECT_EQ(bytes.error().message, R"("bands": [0]: "hue": NaN cannot be written as JSON)");
    // With luminance 0 the NaN strength is all that sets this wheel apart. It must end in an error
    // and not be taken for an inert wheel, which would silently drop the bad value.
    const auto strength = ColorWheelsCodec{}.encode(wheels(ColorWheelBand::global, {0, std::nan(""), 0}));
    ASSERT_FALSE(strength.has_value());
    EXPECT_EQ(strength.error().message, R"("bands": [0]: "strength": NaN cannot be written as JSON)");
}

} // namespace
