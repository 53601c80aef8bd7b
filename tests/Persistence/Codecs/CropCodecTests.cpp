/*
 * Checks CropCodec, which stores a crop as a versioned JSON document or as nothing at all.
 * Encoding has three outcomes: an error, no bytes for a crop that changes nothing, or the
 * document. Absent bytes are read as the identity crop, so the two directions fit together,
 * although small details of an unstored crop are lost. The tests give states as edits to a default
 * CropState and wrap handwritten crop objects in the version envelope.
 */
#include "Persistence/Codecs/CropCodec.h"

#include "CodecTestBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace tw;
using test::bytesOf;
using test::textOf;

// Takes any callable that edits a CropState, so a case lists only the fields that differ from the
// default.
CropState crop(auto change) {
    CropState state;
    change(state);
    return state;
}

// The text is pasted in as it is, which lets a case pass an array or another wrong value in place
// of the crop object.
std::string wrapped(std::string_view cropObject) { return R"({"version": 1, "crop": )" + std::string(cropObject) + "}"; }

TEST(CropCodec, WritesTheDocumentInItsKeyOrder) {
    const CropState state = crop([](CropState& s) {
        s.quarterTurns = 1;
        s.flipH = true;
        s.tilt = 2.5f;
        s.rect = {0.1, 0.2, 0.5, 0.25};
        s.aspect = CropAspect::wide169;
        s.showsGuides = true;
    });
    const auto bytes = CropCodec{}.encode(state);
    // The outer value says whether encoding worked and the inner one whether there is anything to
    // store. Both must be present before the double dereference below.
    ASSERT_TRUE(bytes.has_value() && bytes->has_value());
    // The rect is written as two pairs, origin and then size, so {0.1, 0.2, 0.5, 0.25} becomes
    // [[0.1, 0.2], [0.5, 0.25]].
    EXPECT_EQ(textOf(**bytes), R"({
  "version": 1,
  "crop": {
    "quarterTurns": 1,
    "flipH": true,
    "flipV": false,
    "tilt": 2.5,
    "rect": [
      [
        0.1,
        0.2
      ],
      [
        0.5,
        0.25
      ]
    ],
    "aspect": "wide169",
    "isAspectSwapped": false,
    "showsGuides": true
  }
})");
}

TEST(CropCodec, StoresNothingForAnIdentityCropWithoutAnAspect) {
    struct Case {
        const char* what;
        CropState state;
        bool stored;
    };
    // Turns count modulo 4, so 4 is the same as none while -2 is half a turn and is stored. The
    // rect has a tolerance, so an offset of 5e-7 is ignored, but the tilt has none: 1e-7 is
    // stored, and -0 is not because it equals 0. The guides and the swap flag alone are not worth
    // a document.
    const Case cases[] = {
        {"identity", CropState::identity(), false},
        {"four quarter turns", crop([](CropState& s) { s.quarterTurns = 4; }), false},
        {"guides and swap flag only", crop([](CropState& s) { s.showsGuides = s.isAspectSwapped = true; }), false},
        {"rect within 1e-6", crop([](CropState& s) { s.rect = {5e-7, -5e-7, 1 + 5e-7, 1}; }), false},
        {"tilt -0", crop([](CropState& s) { s.tilt = -0.0f; }), false},
        {"square aspect", crop([](CropState& s) { s.aspect = CropAspect::square; }), true},
        {"tilt 1e-7", crop([](CropState& s) { s.tilt = 1e-7f; }), true},
        {"one flip", crop([](CropState& s) { s.flipV = true; }), true},
        {"two quarter turns", crop([](CropState& s) { s.quarterTurns = -2; }), true},
    };
    const CropCodec codec;
    for (const auto& c : cases) {
        const auto bytes = codec.encode(c.state);
        ASSERT_TRUE(bytes.has_value()) << c.what;
        EXPECT_EQ(bytes->has_value(), c.stored) << c.what;
        if (!c.stored) {
            // An unstored crop comes back as plain identity, so four turns return as 0 and a
            // guides flag returns as off.
            EXPECT_EQ(codec.decode(*bytes).value(), CropState::identity()) << c.what;
        }
    }
}

TEST(CropCodec, ReadsBackWhatItWrote) {
    constexpr double kMax = std::numeric_limits<double>::max();
    std::vector<CropState> cases;
    // Covers each aspect, the free one included. Without the three turns, the free case would be
    // an identity crop and give no bytes to read back.
    for (CropAspect aspect : allCropAspects())
        cases.push_back(crop([&](CropState& s) {
            s.aspect = aspect;
            s.isAspectSwapped = true;
            s.quarterTurns = 3; // stored even with the free aspect
        }));
    // The largest 64-bit integer leaves 3 when divided by 4, so these turns alone would be enough
    // to have the crop stored. The rect values show that neither huge nor negative numbers are
    // clamped.
    cases.push_back(crop([](CropState& s) {
        s.quarterTurns = std::numeric_limits<std::int64_t>::max();
        s.flipH = s.flipV = true;
        s.tilt = -45;
        s.rect = {-kMax, kMax, -0.5, std::numeric_limits<double>::denorm_min()};
    }));
    // The smallest 64-bit integer is a multiple of 4 and counts as no turn; it is the tilt and the
    // rect that get this crop stored. The turns must still come back exactly and not reduced to 0.
    cases.push_back(crop([](CropState& s) {
        s.quarterTurns = std::numeric_limits<std::int64_t>::min();
        s.tilt = std::numeric_limits<float>::max();
        s.rect = {0.123456789012345, 0.3, 0.1, 0.7};
        s.showsGuides = true;
    }));
    cases.push_back(crop([](CropState& s) {
        s.quarterTurns = 2147483648; // beyond 32 bits
        // The smallest float that is not zero: it must not be rounded to 0 on its way through the
        // text.
        s.tilt = -std::numeric_limits<float>::denorm_min();
    }));
    const CropCodec codec;
    for (const CropState& state : cases) {
        const auto bytes = codec.encode(state);
        ASSERT_TRUE(bytes.has_value() && bytes->has_value()) << (bytes ? "" : bytes.error().message);
        const auto back = codec.decode(*bytes);
        ASSERT_TRUE(back.has_value()) << back.error().message;
        EXPECT_EQ(*back, state) << textOf(**bytes);
    }
}

TEST(CropCodec, ReadsLenientlyWhereTheDocumentAllowsIt) {
    struct Case {
        std::string document;
        CropState expected;
    };
    // Any key inside the crop may be missing or null and then keeps its identity value. The aspect
    // is the most tolerant: an unknown name, a different case or even a number gives free, whereas
    // a wrong type for another key is an error, as the next test shows. Version 2 is accepted as
    // well.
    const Case cases[] = {
        {wrapped("{}"), CropState::identity()},
        // An aspect that names no choice, or is not a name at all, gives free.
        {wrapped(R"({"aspect": "portrait", "flipH": true})"), crop([](CropState& s) { s.flipH = true; })},
        {wrapped(R"({"aspect": 5})"), CropState::identity()},
        {wrapped(R"({"aspect": "Square"})"), CropState::identity()},
        {wrapped(R"({"aspect": null, "tilt": null})"), CropState::identity()},
        {wrapped(R"({"aspect": "reel", "zoom": 2, "rect": [[0, 0.5], [2, -1]]})"), crop([](CropState& s) {
             s.aspect = CropAspect::reel;
             s.rect = {0, 0.5, 2, -1};
         })},
        // Neither normalised nor clamped.
        {wrapped(R"({"quarterTurns": 7, "tilt": 90})"), crop([](CropState& s) {
             s.quarterTurns = 7;
             s.tilt = 90;
         })},
        {R"({"crop": {"showsGuides": true}, "version": 2, "extra": []})", crop([](CropState& s) { s.showsGuides = true; })},
    };
    for (const auto& c : cases) {
        const auto read = CropCodec{}.decode(bytesOf(c.document));
        ASSERT_TRUE(read.has_value()) << c.document << " -> " << read.error().message;
        EXPECT_EQ(*read, c.expected) << c.document;
    }
    EXPECT_EQ(CropCodec{}.decode(std::nullopt).value(), CropState::identity());
}

TEST(CropCodec, RefusesAMalformedDocumentNamingTheKey) {
    struct Case {
        std::string document;
        JsonErrorCode code;
        const char* message;
    };
    // 1e39 is above the float maximum of about 3.4e38, so it is refused and not turned into
    // infinity. A flag must be a real boolean; 1 will not do. A rect of the wrong shape gives
    // invalidValue, but the right shape holding a string gives typeMismatch with the position,
    // here [1] and [1] for the height.
    const Case cases[] = {
        {wrapped(R"({"tilt": "x"})"), JsonErrorCode::typeMismatch, R"("crop": "tilt": expected a number, found "x")"},
        {wrapped(R"({"tilt": 1e39})"), JsonErrorCode::outOfRange, R"("crop": "tilt": 1e+39 does not fit a 32-bit float)"},
        {wrapped(R"({"quarterTurns": 1.5})"), JsonErrorCode::outOfRange, R"("quarterTurns": 1.5 does not fit a 64-bit integer)"},
        {wrapped(R"({"quarterTurns": 9223372036854775808})"), JsonErrorCode::outOfRange, R"("quarterTurns": 9223372036854775808)"},
        {wrapped(R"({"quarterTurns": "1"})"), JsonErrorCode::typeMismatch, R"("quarterTurns": expected a 64-bit integer)"},
        {wrapped(R"({"flipV": 1})"), JsonErrorCode::typeMismatch, R"("flipV": expected a boolean)"},
        {wrapped(R"({"rect": [0, 0, 1, 1]})"), JsonErrorCode::invalidValue, R"("rect": expected [[x, y], [width, height]])"},
        {wrapped(R"({"rect": [[0, 0], [1]]})"), JsonErrorCode::invalidValue, R"("rect": expected [[x, y], [width, height]])"},
        {wrapped(R"({"rect": [[0, 0], [1, "1"]]})"), JsonErrorCode::typeMismatch, R"("rect": [1]: [1]: expected a number)"},
        {wrapped(R"({"rect": {"x": 0}})"), JsonErrorCode::typeMismatch, R"("rect": expected an array)"},
        {wrapped("[]"), JsonErrorCode::notAnObject, R"("crop": expected an object)"},
        {R"({"crop": {}})", JsonErrorCode::missingKey, R"(missing key "version")"},
        {R"({"version": 1.5, "crop": {}})", JsonErrorCode::outOfRange, R"("version": 1.5)"},
        {R"({"version": 1})", JsonErrorCode::missingKey, R"(missing key "crop")"},
        {"{", JsonErrorCode::parseFailed, "parse error"},
    };
    for (const auto& c : cases) {
        const auto read = CropCodec{}.decode(bytesOf(c.document));
        ASSERT_FALSE(read.has_value()) << c.document;
        EXPECT_EQ(read.error().code, c.code) << c.document << " -> " << read.error().message;
        EXPECT_NE(read.error().message.find(c.message), std::string::npos) << c.document << " -> " << read.error().message;
    }
}

TEST(CropCodec, RefusesToWriteANonFiniteNumber) {
    struct Case {
        CropState state;
        const char* message;
    };
    // The height is the second number of the second pair, hence [1]: [1] in the message. The tilt
    // is a float and the rect holds doubles, so both number types are covered.
    const Case cases[] = {
        {crop([](CropState& s) { s.tilt = std::nanf(""); }), R"("crop": "tilt": NaN cannot be written as JSON)"},
        {crop([](CropState& s) { s.rect.height = std::numeric_limits<double>::infinity(); }),
         R"("crop": "rect": [1]: [1]: an infinite number cannot be written as JSON)"},
    };
    for (const auto& c : cases) {
        const auto bytes = CropCodec{}.encode(c.state);
        ASSERT_FALSE(bytes.has_value());
        EXPECT_EQ(bytes.error().message, c.message);
    }
}

} // namespace
