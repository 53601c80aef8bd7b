/*
 * Checks EditCollectionCodec, which stores a list of edits as a JSON array, and the rules that
 * bring older documents up to date while reading. Current entries carry a temperatureScale of 2; a
 * temperature entry without it, or with a lower one, is moved onto the present scale. Entries
 * without a usable blur mode get one worked out from their tool and intensity. Entries with
 * unknown tool names are dropped but must still be well formed, and any error fails the whole list
 * with the index and key in its message.
 */
#include "Persistence/Codecs/EditCollectionCodec.h"

#include "CodecTestBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace tw;
using test::bytesOf;
using test::documentOf;
using test::textOf;

// The other fields keep their in-memory defaults. These are not quite what the decoder fills in: a
// default entry is written with blurMode 0, while an Exposure read without a blur mode gets spin.
EditCollection entry(EditOption option, double intensity) {
    EditCollection edit;
    edit.option = option;
    edit.intensity = intensity;
    return edit;
}

// An entry object with every required key; `extra` is spliced in after them.
std::string element(std::string_view name, std::string_view intensity, std::string_view extra = "") {
    // The intensity is pasted in without quotes, so a case can pass a number, null or a quoted
    // string to provoke a type error.
    std::string text = R"({"optionRawValue": ")" + std::string(name) + R"(", "intensity": )" + std::string(intensity) +
                       R"(, "glow": 0, "threshold": 0, "roughness": 0, "size": 0, "direction": 0)";
    // The comma is added only when something follows, as a trailing one would make the JSON
    // invalid.
    if (!extra.empty()) text += ", " + std::string(extra);
    return text + "}";
}

// Uses EXPECT because the ASSERT macros need a function that returns void. On a failed decode the
// test is marked as failed and the caller goes on with an empty list.
std::vector<EditCollection> decoded(const std::string& text) {
    auto edits = EditCollectionCodec{}.decode(bytesOf(text));
    EXPECT_TRUE(edits.has_value()) << text << " -> " << (edits ? "" : edits.error().message);
    return edits.value_or(std::vector<EditCollection>{});
}

TEST(EditCollectionCodec, WritesTheDocumentInItsKeyOrder) {
    // Sets some of the optional fields and leaves the rest, so the expected text shows both chosen
    // values and defaults.
    EditCollection temperature = entry(EditOption::temperature, 12.5);
    temperature.glow = 0.2f;
    temperature.size = 1.5f;
    temperature.direction = -90;
    temperature.blurMode = BlurMode::zoom;
    temperature.blurCenterY = 0.25f;
    const auto bytes = EditCollectionCodec{}.encode({temperature, entry(EditOption::highlight, -3)});
    ASSERT_TRUE(bytes.has_value());
    // Floats are written in their short form: 0.2f gives 0.2 and not the longer digits of its
    // value as a double. The scale marker is written for each entry here, also for the one that is
    // not a temperature. "Hightlights" is the stored spelling; correcting it would make existing
    // entries unreadable, since the decoder drops "Highlights".
    EXPECT_EQ(textOf(*bytes), R"([
  {
    "optionRawValue": "Temperature",
    "intensity": 12.5,
    "glow": 0.2,
    "threshold": 0.0,
    "roughness": 0.0,
    "size": 1.5,
    "direction": -90.0,
    "blurMode": 1,
    "blurCenterX": 0.5,
    "blurCenterY": 0.25,
    "blurRadius": 0.25,
    "temperatureScale": 2
  },
  {
    "optionRawValue": "Hightlights",
    "intensity": -3.0,
    "glow": 0.0,
    "threshold": 0.0,
    "roughness": 0.0,
    "size": 0.0,
    "direction": 0.0,
    "blurMode": 0,
    "blurCenterX": 0.5,
    "blurCenterY": 0.5,
    "blurRadius": 0.25,
    "temperatureScale": 2
  }
])");
    EXPECT_EQ(textOf(*EditCollectionCodec{}.encode({})), "[]");
}

TEST(EditCollectionCodec, EveryFiniteCollectionReadsBackAsWritten) {
    constexpr float kFloatMax = std::numeric_limits<float>::max();
    std::vector<EditCollection> everyTool;
    // Goes through every tool so that a new one whose stored name cannot be read back is noticed
    // here.
    for (EditOption option : allEditOptionCases()) everyTool.push_back(entry(option, 37.25));
    // Puts the float and double fields at their limits, including the smallest values above zero
    // and a negative zero, to show that no digits are lost in the text.
    EditCollection extremes = entry(EditOption::motion, std::numeric_limits<double>::max());
    extremes.glow = kFloatMax;
    extremes.threshold = -kFloatMax;
    extremes.roughness = std::numeric_limits<float>::denorm_min();
    extremes.size = std::numeric_limits<float>::min();
    extremes.direction = 0.1f;
    extremes.blurMode = BlurMode::spin;
    extremes.blurCenterX = -0.0f;
    extremes.blurCenterY = 1e-30f;
    extremes.blurRadius = 123456.789f;
    EditCollection smallest = entry(EditOption::temperature, -std::numeric_limits<double>::denorm_min());
    smallest.blurMode = BlurMode::zoom;
    // A temperature written today keeps its value even where the legacy table would move it.
    EditCollection temperature = entry(EditOption::temperature, 50);

    // The last list holds the same tool twice: entries are not merged, and both come back in
    // order.
    const std::vector<std::vector<EditCollection>> cases{
        {}, everyTool, {extremes}, {smallest, temperature}, {entry(EditOption::source, -100), entry(EditOption::source, 100)},
    };
    const EditCollectionCodec codec;
    for (const auto& edits : cases) {
        const auto bytes = codec.encode(edits);
        ASSERT_TRUE(bytes.has_value()) << bytes.error().message;
        const auto back = codec.decode(*bytes);
        ASSERT_TRUE(back.has_value()) << back.error().message;
        EXPECT_EQ(*back, edits) << textOf(*bytes);
    }
}

TEST(EditCollectionCodec, AbsentBytesAndTheEmptyArrayGiveNoEntries) {
    const EditCollectionCodec codec;
    EXPECT_EQ(codec.decode(std::nullopt).value(), std::vector<EditCollection>{});
    EXPECT_EQ(codec.decode(bytesOf("[]")).value(), std::vector<EditCollection>{});
}

TEST(EditCollectionCodec, ReadsLenientlyWhereTheDocumentAllowsIt) {
    struct Case {
        const char* what;
        std::string document;
        std::vector<EditCollection> expected;
    };
    // An Exposure without a stored blur mode is read as spin, so the expected value has to set it
    // explicitly.
    EditCollection defaults = entry(EditOption::exposure, 5);
    defaults.blurMode = BlurMode::spin;
    EditCollection zoom = entry(EditOption::exposure, 5);
    zoom.blurMode = BlurMode::zoom;
    // Names match by exact case and spelling, so of the four entries in the first case
    // "Highlights" and "exposure" are dropped. A blur mode of 7 is a valid integer that names no
    // mode, so it is treated like a missing one and not as an error.
    const Case cases[] = {
        {"unknown names are dropped, their neighbours kept in order",
         "[" + element("Exposure", "5") + ", " + element("Highlights", "9") + ", " + element("exposure", "9") + ", " +
             element("Hightlights", "7") + "]",
         {defaults, [] {
              auto e = entry(EditOption::highlight, 7);
              e.blurMode = BlurMode::spin;
              return e;
          }()}},
        {"unknown keys are ignored", "[" + element("Exposure", "5", R"("blurMode": 1, "sparkle": [1, {}])") + "]", {zoom}},
        {"absent blur settings take their defaults", "[" + element("Exposure", "5") + "]", {defaults}},
        {"null counts as absent for an optional key",
         "[" + element("Exposure", "5", R"("blurMode": null, "blurRadius": null, "temperatureScale": null)") + "]",
         {defaults}},
        {"an unknown blur mode takes the default rule", "[" + element("Exposure", "5", R"("blurMode": 7)") + "]", {defaults}},
        {"keys in any order",
         R"([{"direction": 0, "blurMode": 1, "size": 0, "roughness": 0, "threshold": 0, "glow": 0, "intensity": 5, "optionRawValue": "Exposure"}])",
         {zoom}},
    };
    for (const auto& c : cases) EXPECT_EQ(decoded(c.document), c.expected) << c.what;
}

TEST(EditCollectionCodec, RefusesAMalformedDocumentNamingTheKey) {
    struct Case {
        std::string document;
        JsonErrorCode code;
        std::string message; // a part of the error's text
    };
    // The first case is written out by hand because element() puts in every required key. Null is
    // no help for a required key: a null intensity counts as missing. The index in a message is
    // the position in the document, so a fault in the second entry is reported as [1] even though
    // the first one was fine.
    const Case cases[] = {
        {R"([{"optionRawValue": "Exposure", "intensity": 5, "threshold": 0, "roughness": 0, "size": 0, "direction": 0}])",
         JsonErrorCode::missingKey, R"([0]: missing key "glow")"},
        {"[" + element("Exposure", R"("5")") + "]", JsonErrorCode::typeMismatch, R"([0]: "intensity": expected a number)"},
        {"[" + element("Exposure", "null") + "]", JsonErrorCode::missingKey, R"(missing key "intensity")"},
        {"[" + element("Exposure", "5") + ", " + element("Motion", "5", R"("blurMode": 1.5)") + "]",
         JsonErrorCode::outOfRange, R"([1]: "blurMode": 1.5 does not fit a 64-bit integer)"},
        {"[" + element("Temperature", "5", R"("temperatureScale": 9223372036854775808)") + "]", JsonErrorCode::outOfRange,
         R"("temperatureScale": 9223372036854775808 does not fit)"},
        {"[" + element("Exposure", "5", R"("blurCenterX": "middle")") + "]", JsonErrorCode::typeMismatch, R"("blurCenterX")"},
        {R"([{"optionRawValue": "Exposure", "intensity": 5, "glow": 1e39, "threshold": 0, "roughness": 0, "size": 0, "direction": 0}])",
         JsonErrorCode::outOfRange, R"("glow": 1e+39 does not fit a 32-bit float)"},
        // An element naming no tool must still be a well-formed entry.
        {R"([{"optionRawValue": "Sparkle", "intensity": 5}])", JsonErrorCode::missingKey, R"(missing key "glow")"},
        {"[" + element("Exposure", "5") + ", 3]", JsonErrorCode::notAnObject, "[1]: expected an object"},
        {R"({"edits": []})", JsonErrorCode::typeMismatch, "expected an array"},
        {"", JsonErrorCode::parseFailed, "parse error"},
        {"[1,", JsonErrorCode::parseFailed, "parse error"},
    };
    for (const auto& c : cases) {
        const auto edits = EditCollectionCodec{}.decode(bytesOf(c.document));
        ASSERT_FALSE(edits.has_value()) << c.document;
        EXPECT_EQ(edits.error().code, c.code) << c.document << " -> " << edits.error().message;
        EXPECT_NE(edits.error().message.find(c.message), std::string::npos) << c.document << " -> " << edits.error().message;
    }
}

TEST(EditCollectionCodec, MapsALegacyTemperatureOntoTodaysScale) {
    struct Case {
        std::string intensity;
        std::string scale; // empty: no "temperatureScale" key
        double expected;
    };
    // Without a marker, or with one below 2, the intensity is remapped: 50 becomes 20.2. A marker
    // of 2 or more leaves it at 50. Inputs outside the old range stop at the ends, so 150 gives
    // the same 30.1 as 100, and -1e308 gives -100, which -75 already reaches.
    const Case cases[] = {
        {"50", "", 20.2},    {"52", "", 20.7},    {"-100", "", -100.0}, {"150", "", 30.1}, {"-1e308", "", -100.0},
        {"0", "", 0.0},      {"-72.5", "", -99.3}, {"100", "", 30.1},   {"-75", "", -100},
        {"50", "2", 50.0},   {"50", "3", 50.0},   {"50", "1", 20.2},    {"50", "0", 20.2}, {"50", "-3", 20.2},
    };
    for (const auto& c : cases) {
        // An empty scale must leave the key out altogether, as a missing marker is a case of its
        // own.
        const std::string extra = c.scale.empty() ? "" : R"("temperatureScale": )" + c.scale;
        const auto edits = decoded("[" + element("Temperature", c.intensity, extra) + "]");
        ASSERT_EQ(edits.size(), 1u);
        // The remapped value is computed, so it is compared with a small rounding tolerance and
        // not bit for bit.
        EXPECT_DOUBLE_EQ(edits[0].intensity, c.expected) << c.intensity << " scale " << c.scale;
    }
}

TEST(EditCollectionCodec, RemapsOnlyTheTemperatureToolAndOnlyOnce) {
    // Surrounds the temperature with two tools at the same intensity. "TemperatureComp" begins
    // with the same word, so it would be moved too if the name were matched by its beginning.
    const auto legacy = decoded("[" + element("TemperatureComp", "50") + ", " + element("Temperature", "50") + ", " +
                                element("Tint", "50") + "]");
    ASSERT_EQ(legacy.size(), 3u);
    EXPECT_EQ(legacy[0].intensity, 50);
    EXPECT_DOUBLE_EQ(legacy[1].intensity, 20.2);
    EXPECT_EQ(legacy[2].intensity, 50);

    const EditCollectionCodec codec;
    // Encoding marks the entries with scale 2, so 20.2 is kept on the second read. Without the
    // marker it would be taken for an old value and moved again with each save and load.
    const auto again = codec.decode(*codec.encode(legacy));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, legacy);
}

TEST(EditCollectionCodec, GivesOldEntriesABlurModeFromTheirTool) {
    struct Case {
        const char* name;
        const char* intensity;
        BlurMode expected;
    };
    // Only a Motion entry with an intensity above zero gets the motion mode; at 0 or below it gets
    // spin, and so do the other tools tried here, whatever their intensity.
    const Case cases[] = {
        {"Motion", "0.4", BlurMode::motion}, {"Motion", "0", BlurMode::spin},   {"Motion", "-3", BlurMode::spin},
        {"Exposure", "0.4", BlurMode::spin}, {"Glitch", "50", BlurMode::spin},
    };
    for (const auto& c : cases) {
        // No key, a number that is too high and a negative one must all lead to the same rule.
        for (const char* stored : {"", R"("blurMode": 7)", R"("blurMode": -1)"}) {
            const auto edits = decoded("[" + element(c.name, c.intensity, stored) + "]");
            ASSERT_EQ(edits.size(), 1u);
            EXPECT_EQ(edits[0].blurMode, c.expected) << c.name << " " << c.intensity << " " << stored;
            EXPECT_EQ(edits[0].blurCenterX, 0.5f);
            EXPECT_EQ(edits[0].blurCenterY, 0.5f);
            EXPECT_EQ(edits[0].blurRadius, 0.25f);
        }
    }
    // A stored mode that is known beats the rule: 2 is spin, although a Motion entry at 0.4 would
    // otherwise be given motion.
    EXPECT_EQ(decoded("[" + element("Motion", "0.4", R"("blurMode": 2)") + "]")[0].blurMode, BlurMode::spin);
}

TEST(EditCollectionCodec, RefusesToWriteANonFiniteNumber) {
    EditCollection nanIntensity = entry(EditOption::exposure, std::nan(""));
    EditCollection infiniteGlow = entry(EditOption::bloom, 10);
    // The infinity is negative, but the message just speaks of an infinite number and does not
    // give the sign.
    infiniteGlow.glow = -std::numeric_limits<float>::infinity();
    struct Case {
        std::vector<EditCollection> edits;
        std::string message;
    };
    // In the second case the first entry is fine and the list is still refused as a whole, so a
    // caller gets either the complete document or none.
    const Case cases[] = {
        {{nanIntensity}, R"([0]: "intensity": NaN cannot be written as JSON)"},
        {{entry(EditOption::exposure, 1), infiniteGlow}, R"([1]: "glow": an infinite number cannot be written as JSON)"},
    };
    for (const auto& c : cases) {
        const auto bytes = EditCollectionCodec{}.encode(c.edits);
        ASSERT_FALSE(bytes.has_value());
        EXPECT_EQ(bytes.error().code, JsonErrorCode::invalidValue);
        EXPECT_EQ(bytes.error().message, c.message);
    }
}

} // namespace
