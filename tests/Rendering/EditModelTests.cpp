/*
 * Pins the names, numbers and lists of the editing model: tools and their slider scaling, blur
 * modes, log profiles, edit lookup, filter identity and the JSON form of a colour cube. Lookups by
 * name or raw value give an empty result for unknown input, so the tests go both ways: tools and
 * logs must come back from their own text, and near misses must not. Counts and list positions are
 * fixed as well, so adding or moving a case means updating the expectations with it.
 */
#include "Platform/Foundation/AssetCatalog.h"
#include "Platform/Foundation/Json.h"
#include "Rendering/BlurMode.h"
#include "Rendering/CubeData.h"
#include "Rendering/CurrentBaseLog.h"
#include "Rendering/EditCollection.h"
#include "Rendering/EditOption.h"
#include "Rendering/FilterData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace tw {
namespace {

TEST(EditOption, FixedNamesIdentifyToolsExactly) {
    ASSERT_EQ(allEditOptionCases().size(), 25u);
    for (EditOption option : allEditOptionCases()) EXPECT_EQ(editOptionFromName(name(option)), option);
    // Lookup is an exact match on the stored text. "Hightlights" is the stored name and resolves,
    // while another spelling, a lower-case first letter or a trailing space finds nothing.
    EXPECT_EQ(editOptionFromName("Hightlights"), EditOption::highlight);
    EXPECT_FALSE(editOptionFromName("Highlights"));
    EXPECT_FALSE(editOptionFromName("exposure"));
    EXPECT_FALSE(editOptionFromName("HSL "));
}

TEST(EditOption, SliderAndValueConvertLinearlyBothWays) {
    EXPECT_DOUBLE_EQ(valueFromSlider(EditOption::exposure, 50), 0.9);
    // The scale is 45 per slider step around 6500: 6500 - 45 * 100 = 2000 and 6500 + 45 * 100 =
    // 11000.
    EXPECT_DOUBLE_EQ(valueFromSlider(EditOption::temperatureComp, -100), 2000);
    EXPECT_DOUBLE_EQ(valueFromSlider(EditOption::temperatureComp, 0), 6500);
    EXPECT_DOUBLE_EQ(valueFromSlider(EditOption::temperatureComp, 100), 11000);
    EXPECT_EQ(valueFromSlider(EditOption::hue, 100), 1.5707963267948966);
    EXPECT_DOUBLE_EQ(displayValue(EditOption::contrast, 1.25), 100);
    EXPECT_DOUBLE_EQ(displayValue(EditOption::bloom, 0.35), 50);
    EXPECT_DOUBLE_EQ(valueFromSlider(EditOption::saturation, 150), 2.5); // no clamping
    for (EditOption option : allEditOptionCases()) {
        // The default is the value at the slider's neutral position 0.
        EXPECT_DOUBLE_EQ(valueFromSlider(option, 0), defaultValue(option)) << name(option);
        for (double x : {-100.0, -37.5, 0.0, 42.0, 100.0}) {
            // A tool whose slider starts above -100 is not tested at positions it does not have.
            if (x < sliderMinimum(option)) continue;
            EXPECT_NEAR(displayValue(option, valueFromSlider(option, x)), x, 1e-9) << name(option);
        }
    }
}

TEST(EditOption, ListsHoldEveryToolButTheLogCompensations) {
    EXPECT_EQ(adjustmentOptions().size(), 17u);
    EXPECT_EQ(effectOptions().size(), 6u);
    // The 17 adjustments come first and the 6 effects follow, so index 16 is the last adjustment
    // and index 17 the first effect. The 25 cases less the two compensations leave 23.
    ASSERT_EQ(allEditOptions().size(), 23u);
    EXPECT_EQ(allEditOptions().front(), EditOption::source);
    EXPECT_EQ(allEditOptions()[16], EditOption::colorCurves);
    EXPECT_EQ(allEditOptions()[17], EditOption::bloom);
    // A set drops duplicates, so 23 members here prove that no tool is listed twice.
    const std::set<EditOption> listed(allEditOptions().begin(), allEditOptions().end());
    EXPECT_EQ(listed.size(), 23u);
    EXPECT_FALSE(listed.contains(EditOption::exposureComp));
    EXPECT_FALSE(listed.contains(EditOption::temperatureComp));
}

TEST(EditOption, SystemSymbolsFallBackToCheckCircle) {
    EXPECT_EQ(symbol(EditOption::tint).kind, SymbolKind::systemSymbol);
    EXPECT_EQ(symbol(EditOption::exposure).name, "Plus, Minus");
    EXPECT_EQ(localizationKey(EditOption::motion), "edit.option.blur");
}

TEST(AssetCatalog, TheShippedAssetsCoverEveryEditOptionSymbol) {
    const AssetCatalog catalog(std::filesystem::path(TINTWELL_SOURCE_RESOURCES) / "Assets");
    for (EditOption option : allEditOptionCases()) {
        const EditOptionSymbol s = symbol(option);
        // A system symbol is looked up as CheckCircle, so that asset has to ship along with the
        // tools' own images.
        const std::string_view asset = s.kind == SymbolKind::assetImage ? s.name : "CheckCircle";
        const auto file = catalog.imagePath(asset);
        ASSERT_TRUE(file) << asset;
        EXPECT_EQ(file->filename(), AssetCatalog::fileStem(asset) + ".svg");
    }
    // The comma and the space after it become one underscore, not two.
    EXPECT_EQ(AssetCatalog::fileStem("Plus, Minus"), "Plus_Minus");
    EXPECT_FALSE(catalog.imagePath("No Such Asset"));
    // Followed as a relative path, this would lead back to the shipped CheckCircle image. The
    // empty result shows that a name is not resolved that way.
    EXPECT_FALSE(catalog.imagePath("../Assets/CheckCircle"));
}

TEST(BlurMode, RawValuesInBothDirections) {
    ASSERT_EQ(allBlurModes().size(), 3u);
    // List order differs from raw-value order: spin stands first but has raw value 2, so a list
    // index cannot serve as a raw value.
    EXPECT_EQ(allBlurModes()[0], BlurMode::spin);
    EXPECT_EQ(rawValue(BlurMode::spin), 2);
    EXPECT_EQ(blurModeFromRawValue(0), BlurMode::motion);
    EXPECT_EQ(blurModeFromRawValue(1), BlurMode::zoom);
    EXPECT_FALSE(blurModeFromRawValue(3));
    EXPECT_FALSE(blurModeFromRawValue(-1));
}

TEST(EditCollection, EntryTakesTheFirstOfItsTool) {
    const std::vector<EditCollection> edits{{.option = EditOption::exposure, .intensity = 10},
                                            {.option = EditOption::grain, .intensity = 20},
                                            {.option = EditOption::grain, .intensity = 30}};
    // Both grain entries match, and the earlier one wins with 20, so list order decides which
    // setting is found.
    EXPECT_EQ(EditCollection::entry(EditOption::grain, edits)->intensity, 20);
    EXPECT_FALSE(EditCollection::entry(EditOption::grain, {}));
    EXPECT_FALSE(EditCollection::entry(EditOption::hsl, edits));
    EditCollection changed = edits[1];
    // Equality looks at the settings too, so one changed field is enough to make two edits of the
    // same tool differ.
    changed.blurRadius = 0.3f;
    EXPECT_NE(changed, edits[1]);
    EXPECT_EQ(edits[1].id(), "Grain");
}

TEST(FilterData, EqualByIdAlone) {
    const UUID id = UUID::random();
    // A renamed filter still counts as the same one, so comparing two filters cannot reveal an
    // edit to their other fields.
    EXPECT_EQ((FilterData{.id = id, .name = "A"}), (FilterData{.id = id, .name = "B"}));
    EXPECT_NE((FilterData{.id = id, .name = "A"}), (FilterData{.id = UUID::random(), .name = "A"}));
}

TEST(CurrentBaseLog, RawValuesAreExact) {
    ASSERT_EQ(allCurrentBaseLogs().size(), 11u);
    EXPECT_EQ(allCurrentBaseLogs().front(), CurrentBaseLog::regular);
    EXPECT_EQ(allCurrentBaseLogs().back(), CurrentBaseLog::sonySLog3Cine);
    for (CurrentBaseLog log : allCurrentBaseLogs()) EXPECT_EQ(currentBaseLogFromRawValue(rawValue(log)), log);
    EXPECT_EQ(currentBaseLogFromRawValue("Apple LOG2"), CurrentBaseLog::appleLog2);
    // Letter case counts, and the enumerator's own name is not a raw value.
    EXPECT_FALSE(currentBaseLogFromRawValue("Apple Log2"));
    EXPECT_FALSE(currentBaseLogFromRawValue("regular"));
    EXPECT_EQ(title(CurrentBaseLog::dLogM), "D-Log M");
}

TEST(CubeData, JsonKeepsKeyOrderAndRoundTrips) {
    // NaN never equals itself as a float, and decoding builds a new vector. The final comparison
    // therefore holds only if equality looks past the shared pointer and accepts a NaN sample as
    // matching.
    const CubeData cube{"Warm", std::make_shared<const std::vector<float>>(std::vector<float>{0.5f, -1.0f, NAN, 1.0f}),
                        2};
    const auto coded = encodeCubeData(cube);
    EXPECT_EQ(coded.dump(), R"({"name":"Warm","data":"AAAAPwAAgL8AAMB/AACAPw==","dimension":2})");
    const auto decoded = decodeCubeData(Json::parse(coded.dump()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, cube);
}

TEST(CubeData, DecodingRequiresAllThreeKeysAndWholeFloats) {
    EXPECT_EQ(decodeCubeData(Json::parse(R"({"name":"A","data":""})")).error().code, CubeDataDecodeError::missingKey);
    EXPECT_EQ(decodeCubeData(Json::parse(R"({"data":"","dimension":2})")).error().code,
              CubeDataDecodeError::missingKey);
    EXPECT_EQ(decodeCubeData(Json::parse(R"({"name":"A","data":"!!!!","dimension":2})")).error().code,
              CubeDataDecodeError::invalidBase64);
    // Four Base64 characters decode to three bytes, which is less than one four-byte float. This
    // reports the same error as text that is not Base64 at all.
    EXPECT_EQ(decodeCubeData(Json::parse(R"({"name":"A","data":"AAAA","dimension":2})")).error().code,
              CubeDataDecodeError::invalidBase64); // three bytes
    // A number written as a string is rejected, not converted.
    EXPECT_EQ(decodeCubeData(Json::parse(R"({"name":"A","data":"","dimension":"2"})")).error().code,
              CubeDataDecodeError::typeMismatch);
    EXPECT_EQ(decodeCubeData(Json::parse("[]")).error().code, CubeDataDecodeError::notAnObject);
}

} // namespace
} // namespace tw
