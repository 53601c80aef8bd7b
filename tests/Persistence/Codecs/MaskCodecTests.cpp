/*
 * Fixes the stored form of a mask list: the exact JSON text, what survives a round trip, which
 * flaws are tolerated on reading and which end it with an error. Small helpers build the masks and
 * splice JSON fragments together, so that each case shows only the part that differs. Encoding
 * yields a result around an optional, because an empty list is stored as no bytes at all; both
 * layers have to be checked before the bytes are used. Masks are compared whole, which is why the
 * helpers give them a fixed id and the round trip clears the brush revision first.
 */
#include "Persistence/Codecs/MaskCodec.h"

#include "CodecTestBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace tw;
using test::bytesOf;
using test::textOf;

// Written in upper case because that is how the codec writes ids; a reading case below gives the
// same id in lower case and expects an equal mask.
constexpr const char* kId = "5B1F0C8E-2D43-4A9B-8F21-0C3D7E6A9B10";

// Dereferences the parse result without a check, so the text must be a valid UUID.
UUID fixedId(const char* text) { return *UUID::fromString(text); }

Mask shapeMask(MaskShape shape) {
    Mask mask(shape);
    // Replaces the id the mask was constructed with, so that the written text and the comparisons
    // are the same on each run.
    mask.id = fixedId(kId);
    return mask;
}

// A mask object with the required keys; `extra` is spliced in after them.
std::string maskObject(std::string_view extra = "", std::string_view source = R"({"brush": {"_0": []}})") {
    // The pieces are pasted in as raw JSON. `source` must be a complete value, and `extra` must be
    // one or more key-value pairs without a leading comma, since the comma is added here only when
    // there is something to follow it.
    std::string text = R"({"id": ")" + std::string(kId) + R"(", "source": )" + std::string(source);
    if (!extra.empty()) text += ", " + std::string(extra);
    return text + "}";
}

// Takes the inside of the array, so a caller can pass several elements separated by commas, or an
// element that is not an object, as the `", 7"` case does.
std::string wrapped(const std::string& maskObjects) { return R"({"version": 1, "masks": [)" + maskObjects + "]}"; }

// What a bare brush object reads as: every optional key at its reading default.
Mask bareBrush() {
    Mask mask = Mask::newBrush();
    mask.id = fixedId(kId);
    // A new brush is written with feather 0.03 in the golden text below, but a document without
    // "feather" reads as 0, so the constructed default has to be overwritten here.
    mask.feather = 0;
    return mask;
}

// Works on its own copy and returns it, which lets a table entry describe a modified mask in a
// single expression.
Mask changed(Mask mask, auto change) {
    change(mask);
    return mask;
}

TEST(MaskCodec, WritesTheDocumentInItsKeyOrder) {
    Mask radial = shapeMask(MaskShape::radial);
    // These floats must appear in the text as 0.18 and not with the extra digits they would show
    // once widened to double.
    radial.source = MaskGeometry{{0.25f, 0.75f}, {0.18f, 0.18f}, 0.5f, MaskShape::radial};
    radial.invert = true;
    radial.adjustments.exposure = 10;
    radial.adjustments.temperature = -5;
    radial.label = 3;
    radial.isEnabled = false;
    Mask brush = Mask::newBrush();
    brush.id = fixedId("00000000-0000-0000-0000-0000000000B2");
    // The last argument scales the x coordinates as the stroke is added: with 2.0, x values 0.05
    // and 0.15 are stored as 0.1 and 0.3, while y and the width 0.05 stay as given. The golden
    // text below therefore shows the scaled points.
    brush.addStroke(std::vector<Float2>{{0.05f, 0.2f}, {0.15f, 0.4f}}, false, 0.05f, 2.0f);

    const auto bytes = MaskCodec{}.encode({radial, brush});
    // The outer check is for an encoding error, the inner one for an empty list; the double
    // dereference on the next line needs both to have passed.
    ASSERT_TRUE(bytes.has_value() && bytes->has_value());
    EXPECT_EQ(textOf(**bytes), R"({
  "version": 1,
  "masks": [
    {
      "id": "5B1F0C8E-2D43-4A9B-8F21-0C3D7E6A9B10",
      "source": {
        "shape": {
          "_0": {
            "centre": [
              0.25,
              0.75
            ],
            "halfSize": [
              0.18,
              0.18
            ],
            "rotation": 0.5,
            "shape": 1
          }
        }
      },
      "feather": 0.06,
      "invert": true,
      "adjustments": {
        "exposure": 10.0,
        "shadows": 0.0,
        "highlights": 0.0,
        "whites": 0.0,
        "blacks": 0.0,
        "temperature": -5.0,
        "tint": 0.0,
        "contrast": 0.0,
        "saturation": 0.0,
        "sharpness": 0.0,
        "temperatureScale": 2
      },
      "label": 3,
      "isEnabled": false
    },
    {
      "id": "00000000-0000-0000-0000-0000000000B2",
      "source": {
        "brush": {
          "_0": [
            {
              "points": [
                [
                  0.1,
                  0.2
                ],
                [
                  0.3,
                  0.4
                ]
              ],
              "width": 0.05,
              "isEraser": false
            }
          ]
        }
      },
      "feather": 0.03,
      "invert": false,
      "adjustments": {
        "exposure": 0.0,
        "shadows": 0.0,
        "highlights": 0.0,
        "whites": 0.0,
        "blacks": 0.0,
        "temperature": 0.0,
        "tint": 0.0,
        "contrast": 0.0,
        "saturation": 0.0,
        "sharpness": 0.0,
        "temperatureScale": 2
      },
      "label": 0,
      "isEnabled": true
    }
  ]
})");
}

TEST(MaskCodec, StoresNothingForNoMasks) {
    const MaskCodec codec;
    const auto bytes = codec.encode({});
    ASSERT_TRUE(bytes.has_value());
    // Having no bytes here is a success and not an error. Reading is wider than writing: a
    // document with an empty "masks" array is also accepted, although the codec does not produce
    // one.
    EXPECT_FALSE(bytes->has_value());
    EXPECT_TRUE(codec.decode(std::nullopt).value().empty());
    EXPECT_TRUE(codec.decode(bytesOf(R"({"version": 1, "masks": []})")).value().empty());
}

TEST(MaskCodec, ReadsBackWhatItWroteWithoutTheBrushRevision) {
    constexpr float kFloatMax = std::numeric_limits<float>::max();
    constexpr double kMax = std::numeric_limits<double>::max();
    std::vector<Mask> shapes;
    // One mask for each shape, so a shape added to `allMaskShapes` is covered without touching
    // this test.
    for (MaskShape shape : allMaskShapes) shapes.push_back(shapeMask(shape));
    Mask extremes = shapeMask(MaskShape::linear);
    // The largest, smallest and a negative float go through decimal text and must come back equal,
    // which fails if too few digits are written.
    extremes.source = MaskGeometry{{-kFloatMax, kFloatMax}, {std::numeric_limits<float>::denorm_min(), 0}, -3.14159f,
                                   MaskShape::linear};
    extremes.feather = kFloatMax;
    // The smallest 64-bit label, matched by the largest one on `painted` below. Neither end may
    // pass through a double, which cannot hold 9223372036854775807 exactly.
    extremes.label = std::numeric_limits<std::int64_t>::min();
    // The negative zero is compared with `==`, under which -0.0 equals 0.0, so this test does not
    // tell whether its sign is kept.
    extremes.adjustments = {kMax, -kMax, 1e-300, 0.1, -0.0, 100, -100, 12.345678901234567, 1, 2};
    Mask painted = Mask::newBrush();
    painted.addStroke(std::vector<Float2>{{0.1f, 0.2f}, {0.9f, 0.7f}, {0.3f, 0.1f}}, true, 0.2f, 1.5f);
    painted.addStroke(std::vector<Float2>{{0.5f, 0.5f}}, false, 0.01f, 1.0f);
    painted.label = std::numeric_limits<std::int64_t>::max();
    painted.invert = true;
    Mask emptyStroke = Mask::newBrush();
    // Sets the source directly instead of calling `addStroke`, to get a stroke without any points.
    // Such a stroke must be kept on reading and not dropped.
    emptyStroke.source = BrushStrokes{BrushStroke{{}, 0.3f, false}};

    const std::vector<std::vector<Mask>> cases{shapes, {extremes}, {painted, Mask::newBrush(), emptyStroke}};
    const MaskCodec codec;
    for (const auto& masks : cases) {
        const auto bytes = codec.encode(masks);
        ASSERT_TRUE(bytes.has_value() && bytes->has_value()) << (bytes ? "" : bytes.error().message);
        const auto back = codec.decode(*bytes);
        ASSERT_TRUE(back.has_value()) << back.error().message;
        std::vector<Mask> expected = masks;
        // The revision is not part of the document, so each mask comes back with 0 whatever it
        // held when written.
        for (Mask& mask : expected) mask.brushRevision = 0;
        EXPECT_EQ(*back, expected) << textOf(**bytes);
    }
    // Adding strokes has moved the revision away from 0. The check after it shows that mask
    // equality includes the revision: without the reset in the loop above, the painted mask would
    // not match what was read.
    ASSERT_NE(painted.brushRevision, 0u);
    EXPECT_NE(codec.decode(*codec.encode({painted}).value()).value()[0], painted);
}

TEST(MaskCodec, ReadsLenientlyWhereTheDocumentAllowsIt) {
    struct Case {
        const char* what;
        std::string mask;
        Mask expected;
    };
    // Feather is the one number that is corrected rather than refused: -0.5 reads as 0, and so
    // does 1e39, which is beyond the largest float of about 3.4e38. Null counts as absent for the
    // optional keys. Temperatures on the legacy scale are converted, 100 to 58.3 and 15 to 8.9;
    // since 15 times 0.583 is only about 8.7, the conversion is not one constant factor. Tint is
    // left as it is, and so is a temperature marked with scale 2.
    const Case cases[] = {
        {"optional keys absent", maskObject(), bareBrush()},
        {"unknown keys ignored", maskObject(R"("colour": "red", "brushRevision": 7, "feather": 0.5)"),
         changed(bareBrush(), [](Mask& m) { m.feather = 0.5f; })},
        {"null optional keys", maskObject(R"("feather": null, "invert": null, "adjustments": null, "label": null, "isEnabled": null)"),
         bareBrush()},
        {"lower-case id", R"({"id": "5b1f0c8e-2d43-4a9b-8f21-0c3d7e6a9b10", "source": {"brush": {"_0": []}}})", bareBrush()},
        {"negative feather", maskObject(R"("feather": -0.5)"), bareBrush()},
        {"feather beyond float range", maskObject(R"("feather": 1e39)"), bareBrush()},
        {"stroke without isEraser",
         maskObject("", R"({"brush": {"_0": [{"points": [[0.1, 0.2]], "width": 0.05}], "extra": 1}, "other": {}})"),
         changed(bareBrush(), [](Mask& m) { m.source = BrushStrokes{{{{0.1f, 0.2f}}, 0.05f, false}}; })},
        {"shape with default reads",
         maskObject(R"("invert": true, "label": 4, "isEnabled": false)",
                    R"({"shape": {"_0": {"shape": 2, "rotation": 1, "halfSize": [0.1, 0.2], "centre": [0.3, 0.4]}}})"),
         changed(bareBrush(),
                 [](Mask& m) {
                     // The expected mask starts from the bare brush and not from `shapeMask`,
                     // because a shape without "feather" also reads as 0, not as the 0.06 that a
                     // new radial mask is written with.
                     m.source = MaskGeometry{{0.3f, 0.4f}, {0.1f, 0.2f}, 1.0f, MaskShape::linear};
                     m.invert = true;
                     m.label = 4;
                     m.isEnabled = false;
                 })},
        // Adjustments without "temperatureScale" are on the legacy temperature scale.
        {"legacy temperature", maskObject(R"("adjustments": {"temperature": 100, "tint": 5})"),
         changed(bareBrush(), [](Mask& m) { m.adjustments.temperature = 58.3, m.adjustments.tint = 5; })},
        {"legacy temperature, scale 1", maskObject(R"("adjustments": {"temperature": 15, "temperatureScale": 1})"),
         changed(bareBrush(), [](Mask& m) { m.adjustments.temperature = 8.9; })},
        {"current temperature", maskObject(R"("adjustments": {"temperature": 100, "temperatureScale": 2})"),
         changed(bareBrush(), [](Mask& m) { m.adjustments.temperature = 100; })},
        {"no adjustment keys", maskObject(R"("adjustments": {})"), bareBrush()},
    };
    for (const auto& c : cases) {
        const auto masks = MaskCodec{}.decode(bytesOf(wrapped(c.mask)));
        ASSERT_TRUE(masks.has_value()) << c.what << " -> " << masks.error().message;
        // Stops the test before the first element is accessed, in case the list came back empty.
        ASSERT_EQ(masks->size(), 1u) << c.what;
        EXPECT_EQ((*masks)[0], c.expected) << c.what;
    }
    // "version" has to be present, as a refusal case below shows, but its value is not compared: a
    // document marked 2 reads just like one marked 1.
    const auto version = MaskCodec{}.decode(bytesOf(R"({"version": 2, "masks": [)" + maskObject() + "]}"));
    EXPECT_EQ(version.value(), std::vector<Mask>{bareBrush()});
}

TEST(MaskCodec, RefusesAMalformedDocumentNamingTheKey) {
    struct Case {
        // Owns its text, unlike the HSL table's plain pointers, because most of these documents
        // are concatenated at run time and a pointer into a temporary would dangle.
        std::string document;
        JsonErrorCode code;
        const char* message;
    };
    // Valid geometry that lacks only "shape", so a failure in the cases using it can come only
    // from the shape value they add.
    const std::string geometry = R"("centre": [0.5, 0.5], "halfSize": [0.1, 0.1], "rotation": 0)";
    auto shapeSource = [&](std::string_view shape) {
        // Inserts the value unquoted, so a case can pass 3 or 1.5, or bring its own quotes to test
        // a string.
        return R"({"shape": {"_0": {)" + geometry + R"(, "shape": )" + std::string(shape) + "}}}";
    };
    // The error code tells apart three kinds of bad number. A whole number with no meaning, such
    // as shape 3, is an invalid value; 1.5 does not fit an integer and is out of range; a string
    // is a type mismatch. 4294967296 is 2 to the 32nd and would wrap to 0 if cut to 32 bits, so it
    // must be tested at full width. A source must hold exactly one of "shape" and "brush", while
    // an unrelated key beside it is tolerated, as the lenient cases show.
    const Case cases[] = {
        {wrapped(maskObject("", R"({"shape": {"_0": {}}, "brush": {"_0": []}})")), JsonErrorCode::typeMismatch,
         R"("masks": [0]: "source": Invalid number of keys found, expected one.)"},
        {wrapped(maskObject("", "{}")), JsonErrorCode::typeMismatch, "Invalid number of keys found, expected one."},
        {wrapped(maskObject("", shapeSource("3"))), JsonErrorCode::invalidValue, R"("shape": 3 is not a mask shape)"},
        {wrapped(maskObject("", shapeSource("1.5"))), JsonErrorCode::outOfRange, R"("shape": 1.5 does not fit)"},
        {wrapped(maskObject("", shapeSource("4294967296"))), JsonErrorCode::invalidValue, "is not a mask shape"},
        {wrapped(maskObject("", shapeSource(R"("radial")"))), JsonErrorCode::typeMismatch,
         R"("source": "shape": "_0": "shape": expected a 64-bit integer)"},
        {wrapped(maskObject("", R"({"shape": {"_0": {"centre": [0.5], "halfSize": [0.1, 0.1], "rotation": 0, "shape": 0}}})")),
         JsonErrorCode::invalidValue, R"("centre": expected two numbers, found 1)"},
        {wrapped(maskObject("", R"({"shape": {"_0": {"centre": [0.5, 0.5], "rotation": 0, "shape": 0}}})")),
         JsonErrorCode::missingKey, R"(missing key "halfSize")"},
        {wrapped(maskObject("", R"({"shape": {"geometry": {}}})")), JsonErrorCode::missingKey,
         R"("source": "shape": missing key "_0")"},
        {wrapped(maskObject("", R"({"brush": {"_0": [{"points": [[0.1, "0.2"]], "width": 0.05}]}})")),
         JsonErrorCode::typeMismatch, R"("brush": "_0": [0]: "points": [0]: [1]: expected a number)"},
        {wrapped(maskObject("", R"({"brush": {"_0": [{"points": []}]}})")), JsonErrorCode::missingKey,
         R"(missing key "width")"},
        {wrapped(maskObject("", R"({"brush": {"_0": [{"points": [], "width": 1, "isEraser": "no"}]}})")),
         JsonErrorCode::typeMismatch, R"("isEraser": expected a boolean)"},
        {wrapped(maskObject(R"("feather": "soft")")), JsonErrorCode::typeMismatch, R"("feather": expected a number)"},
        {wrapped(maskObject(R"("label": 1.5)")), JsonErrorCode::outOfRange, R"("label": 1.5 does not fit a 64-bit integer)"},
        {wrapped(maskObject(R"("label": 9223372036854775808)")), JsonErrorCode::outOfRange, R"("label": 9223372036854775808)"},
        {wrapped(maskObject(R"("isEnabled": 1)")), JsonErrorCode::typeMismatch, R"("isEnabled": expected a boolean)"},
        {wrapped(maskObject(R"("adjustments": {"exposure": "1"})")), JsonErrorCode::typeMismatch,
         R"("adjustments": "exposure": expected a number)"},
        {wrapped(maskObject(R"("adjustments": {"temperatureScale": 2.5})")), JsonErrorCode::outOfRange,
         R"("adjustments": "temperatureScale": 2.5 does not fit)"},
        {wrapped(R"({"source": {"brush": {"_0": []}}})"), JsonErrorCode::missingKey, R"(missing key "id")"},
        {wrapped(R"({"id": "not-a-uuid", "source": {"brush": {"_0": []}}})"), JsonErrorCode::invalidValue,
         R"("id": "not-a-uuid" is not a UUID)"},
        {wrapped(R"({"id": ")" + std::string(kId) + "\"}"), JsonErrorCode::missingKey, R"(missing key "source")"},
        {wrapped(maskObject() + ", 7"), JsonErrorCode::notAnObject, R"("masks": [1]: expected an object)"},
        {R"({"masks": []})", JsonErrorCode::missingKey, R"(missing key "version")"},
        {R"({"version": 1})", JsonErrorCode::missingKey, R"(missing key "masks")"},
        {R"({"version": 1, "masks": {}})", JsonErrorCode::typeMismatch, R"("masks": expected an array)"},
        {"[", JsonErrorCode::parseFailed, "parse error"},
    };
    for (const auto& c : cases) {
        const auto masks = MaskCodec{}.decode(bytesOf(c.document));
        ASSERT_FALSE(masks.has_value()) << c.document;
        EXPECT_EQ(masks.error().code, c.code) << c.document << " -> " << masks.error().message;
        // Looks for a fragment, so a case can check the full path to the fault or only its last
        // part.
        EXPECT_NE(masks.error().message.find(c.message), std::string::npos) << c.document << " -> " << masks.error().message;
    }
}

TEST(MaskCodec, RefusesToWriteANonFiniteNumber) {
    struct Case {
        Mask mask;
        const char* message;
    };
    // Each mask has one non-finite value and is otherwise valid, so the path in the message can
    // lead to only one place. In the rectangle case x is 0.5 and y is NaN, hence the index 1 after
    // "centre".
    const Case cases[] = {
        {changed(shapeMask(MaskShape::radial), [](Mask& m) { m.feather = std::nanf(""); }),
         R"("masks": [1]: "feather": NaN cannot be written as JSON)"},
        {changed(shapeMask(MaskShape::radial), [](Mask& m) { m.adjustments.contrast = -std::numeric_limits<double>::infinity(); }),
         R"("masks": [1]: "adjustments": "contrast": an infinite number cannot be written as JSON)"},
        {changed(shapeMask(MaskShape::rectangle),
                 [](Mask& m) { m.source = MaskGeometry{{0.5f, std::nanf("")}, {0.1f, 0.1f}, 0, MaskShape::rectangle}; }),
         R"("masks": [1]: "source": "shape": "_0": "centre": [1]: NaN cannot be written as JSON)"},
        {changed(Mask::newBrush(), [](Mask& m) { m.source = BrushStrokes{{{{0, 0}}, std::numeric_limits<float>::infinity(), false}}; }),
         R"("masks": [1]: "source": "brush": "_0": [0]: "width": an infinite number cannot be written as JSON)"},
    };
    for (const auto& c : cases) {
        // A valid mask goes first, so the bad one sits at index 1 and the test shows that the
        // reported index is really counted. One bad mask fails the whole list; no partial document
        // is returned.
        const auto bytes = MaskCodec{}.encode({shapeMask(MaskShape::linear), c.mask});
        ASSERT_FALSE(bytes.has_value());
        // Compares the entire message, unlike the decoding test, since no parser wording is
        // involved here.
        EXPECT_EQ(bytes.error().message, c.message);
    }
}

} // namespace
